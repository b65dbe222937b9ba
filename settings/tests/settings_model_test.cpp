/*
 * Drives SaveLoadConfig against a MemoryProfileStore and checks both the two settings files it
 * writes and the AdjustmentControls it fills. Every test in the fixture shares one store, one set
 * of controls and one config, so a LoadConfig or ApplySettings inside a loop sees whatever the
 * previous pass left. ApplySettings writes the engine file first and the dialog file second.
 * LoadConfig fills the controls from dialog-file keys, and EraseConfig takes the saved settings
 * away. Expected bytes come from Text, which lays sections and keys out in insertion order with
 * CRLF line ends.
 */
#include "settings/tests/support/memory_profile_store.h"
#include "settings/settings_model.h"
#include "settings/tests/support/settings_texts.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

using namespace settings::testing;

class SettingsFiles : public ::testing::Test {
  protected:
    // A missing key reads as "(absent)", so one EXPECT_EQ checks both a value and its absence.
    std::string EngineValue(const std::string& key) {
        return store.ReadString(kEngineFile, controls_file::kSection, key).value_or("(absent)");
    }
    std::string DialogValue(const std::string& key) {
        return store.ReadString(kDialogFile, adjustment_file::kSection, key).value_or("(absent)");
    }
    void PutDialog(const std::string& key, const std::string& value) {
        store.Put(kDialogFile, adjustment_file::kSection, key, value);
    }

    MemoryProfileStore store;
    AdjustmentControls controls;
    // Members are initialised in declaration order, so store and controls exist before config is
    // built from them; the braces list the engine file before the dialog file.
    SaveLoadConfig config{store, {kEngineFile, kDialogFile}, controls};
};

TEST_F(SettingsFiles, FirstStartShowsDefaultsAndApplyWritesThemInOrder) {
    // The store is empty, so every value is a default; the readout is 100 minus the position, so
    // position 65 shows "35".
    config.LoadConfig();
    EXPECT_EQ(controls.musicVolumePosition, 65);
    EXPECT_EQ(controls.soundFxVolumePosition, 65);
    EXPECT_EQ(controls.musicVolumeReadout, "35");
    EXPECT_EQ(controls.soundFxVolumeReadout, "35");
    EXPECT_FALSE(controls.muteMusic);
    EXPECT_FALSE(controls.muteSoundFx);
    EXPECT_FALSE(controls.exitOnMouseMove);
    EXPECT_FALSE(controls.showFps);
    EXPECT_TRUE(controls.showClock);
    EXPECT_EQ(controls.cameraSpeedPercent, 55);
    // Captions are compared byte for byte, trailing blanks included.
    EXPECT_EQ(controls.cameraSpeedCaption, "Normal      ");
    EXPECT_EQ(controls.cameraSpeedArrows, 50);

    // Stale content is gone: Apply deletes both files before writing.
    store.Put(kEngineFile, "Other", "x", "1");
    store.Put(kDialogFile, adjustment_file::kSection, "Stale", "1");
    config.ApplySettings();
    // Comparing the whole text also pins the order of the keys and the CRLF line ends.
    EXPECT_EQ(store.Text(kEngineFile), kDefaultEngineText);
    EXPECT_EQ(store.Text(kDialogFile), kDefaultDialogText);
}

TEST_F(SettingsFiles, SavedValuesComeFromTheControls) {
    controls.showFps = true;
    controls.showClock = false;
    controls.exitOnMouseMove = true;
    controls.muteMusic = true;
    controls.muteSoundFx = true;
    controls.musicVolumePosition = 0;
    controls.soundFxVolumePosition = 100;
    controls.cameraSpeedPercent = 100;
    config.ApplySettings();
    // Engine volume runs against the slider: position 0 writes 99 and position 100 writes 10; the
    // mute boxes turn into music_on=0 and sound_on=0, and percent 100 gives speed_mo=2.
    EXPECT_EQ(store.Text(kEngineFile),
              "[FullScreen behaviour Control]\r\n"
              "fpsch_on=1\r\nclock_on=0\r\nmouse_on=1\r\nmusic_on=0\r\nsound_on=0\r\n"
              "music_vo=99\r\nsound_vo=10\r\nspeed_mo=2\r\n");
    EXPECT_EQ(DialogValue("TrackBar_Volume_Music .Position"), "0");
    EXPECT_EQ(DialogValue("TrackBar_Volume_SoundFX .Position"), "100");
    EXPECT_EQ(DialogValue("CheckBox_Time .Checked/UnChecked"), "0");
    EXPECT_EQ(DialogValue("glProgressBar_Volume_SceneSpeed .Percent"), "100");

    // A second start shows what was saved.
    AdjustmentControls reloaded;
    // A second config on the same store reads what the first one wrote.
    SaveLoadConfig again{store, {kEngineFile, kDialogFile}, reloaded};
    again.LoadConfig();
    EXPECT_EQ(reloaded.musicVolumePosition, 0);
    // The readout is 100 minus the saved position 0.
    EXPECT_EQ(reloaded.musicVolumeReadout, "100");
    EXPECT_EQ(reloaded.soundFxVolumePosition, 100);
    EXPECT_TRUE(reloaded.muteMusic);
    EXPECT_FALSE(reloaded.showClock);
    EXPECT_EQ(reloaded.cameraSpeedCaption, "Fast    ");
    EXPECT_EQ(reloaded.cameraSpeedArrows, 100);
}

TEST_F(SettingsFiles, EngineVolumeIsLimitedTo10Through99) {
    // Volume is 100 minus the position, held to 10..99: positions 0 and 1 both give 99, 89 gives
    // 11, and anything from 90 to 100 gives 10. The dialog file keeps the raw position.
    const std::pair<int, const char*> cases[] = {{0, "99"},  {1, "99"},  {2, "98"},  {50, "50"},
                                                 {89, "11"}, {90, "10"}, {95, "10"}, {100, "10"}};
    // Each pass applies over the files of the previous pass, so only the last Apply decides what
    // is checked.
    for (const auto& [position, volume] : cases) {
        controls.musicVolumePosition = position;
        config.ApplySettings();
        EXPECT_EQ(EngineValue("music_vo"), volume) << position;
        EXPECT_EQ(DialogValue("TrackBar_Volume_Music .Position"), std::to_string(position));
    }
}

TEST_F(SettingsFiles, SpeedIsWrittenOnlyInsideABand) {
    // There are three bands. Percent 0..10 writes mode 0 and saves 1; 40..60 writes 1 and saves
    // 55; 90..100 writes 2 and saves 100. Any other percent, 101 included, writes neither key.
    const std::tuple<int, const char*, const char*> cases[] = {{0, "0", "1"},
                                                               {2, "0", "1"},
                                                               {10, "0", "1"},
                                                               {11, "(absent)", "(absent)"},
                                                               {30, "(absent)", "(absent)"},
                                                               {39, "(absent)", "(absent)"},
                                                               {40, "1", "55"},
                                                               {52, "1", "55"},
                                                               {60, "1", "55"},
                                                               {61, "(absent)", "(absent)"},
                                                               {89, "(absent)", "(absent)"},
                                                               {90, "2", "100"},
                                                               {100, "2", "100"},
                                                               {101, "(absent)", "(absent)"}};
    for (const auto& [percent, mode, saved] : cases) {
        // 101 still fits in uint8_t, so the case past 100 is not wrapped.
        controls.cameraSpeedPercent = static_cast<std::uint8_t>(percent);
        config.ApplySettings();
        // An absent key proves that Apply rebuilds the files, since a key left over from the
        // previous pass would otherwise still be read.
        EXPECT_EQ(EngineValue("speed_mo"), mode) << percent;
        EXPECT_EQ(DialogValue("glProgressBar_Volume_SceneSpeed .Percent"), saved) << percent;
    }
    // Saved between bands: the next start shows Normal.
    controls.cameraSpeedPercent = 30;
    config.ApplySettings();
    AdjustmentControls reloaded;
    // No percent was saved, so the load falls back to 55, Normal.
    SaveLoadConfig{store, {kEngineFile, kDialogFile}, reloaded}.LoadConfig();
    EXPECT_EQ(reloaded.cameraSpeedPercent, 55);
    EXPECT_EQ(reloaded.cameraSpeedCaption, "Normal      ");
}

TEST_F(SettingsFiles, StoredValueFormsAndLimits) {
    struct Case {
        const char* stored;
        int position; // read through the music position key (default 65)
        bool fps;     // read through a check-box key (default clear)
    };
    // Each row stores one text under both keys. The position is clamped to 0..100 and falls back
    // to 65 when the text is no whole number, while any nonzero number checks the box.
    // "0xFFFFFFFF" parses as -1, giving position 0 and a checked box. "99999999999" overflows 32
    // bits and counts as no number.
    const Case cases[] = {
        {"40", 40, true},        {"150", 100, true}, {"-5", 0, true},    {"2", 2, true},
        {"-1", 0, true},         {"0", 0, false},    {"0x20", 32, true}, {"0X1f", 31, true},
        {"0x0", 0, false},       {"0x", 65, false},  {"abc", 65, false}, {"", 65, false},
        {"12a", 65, false},      {"1.5", 65, false}, {"+7", 7, true},    {"99999999999", 65, false},
        {"0xFFFFFFFF", 0, true},
    };
    // The store is shared across passes, so each pass overwrites both keys and then loads them
    // into fresh controls.
    for (const Case& c : cases) {
        AdjustmentControls fresh;
        SaveLoadConfig loader{store, {kEngineFile, kDialogFile}, fresh};
        PutDialog("TrackBar_Volume_Music .Position", c.stored);
        PutDialog("checkbox_fps .checked/unchecked", c.stored); // names match without regard to case
        loader.LoadConfig();
        EXPECT_EQ(fresh.musicVolumePosition, c.position) << c.stored;
        EXPECT_EQ(fresh.showFps, c.fps) << c.stored;
    }
}

TEST_F(SettingsFiles, SpeedLoadKnowsOnlyTheThreeSavedPercents) {
    // Only 1, 55 and 100 are recognised, and each one sets the percent, the arrow value (0, 50 or
    // 100) and the caption.
    const std::tuple<const char*, int, int, std::string> cases[] = {
        {"1", 1, 0, "Slow      "}, {"55", 55, 50, "Normal      "}, {"100", 100, 100, "Fast    "}};
    for (const auto& [stored, percent, upDown, caption] : cases) {
        PutDialog("glProgressBar_Volume_SceneSpeed .Percent", stored);
        config.LoadConfig();
        EXPECT_EQ(controls.cameraSpeedPercent, percent);
        EXPECT_EQ(controls.cameraSpeedArrows, upDown);
        EXPECT_EQ(controls.cameraSpeedCaption, caption);
    }
    // Unknown values leave the last state alone (Fast, from the loop above).
    for (const char* stored : {"0", "2", "50", "99"}) {
        PutDialog("glProgressBar_Volume_SceneSpeed .Percent", stored);
        config.LoadConfig();
        EXPECT_EQ(controls.cameraSpeedPercent, 100) << stored;
        EXPECT_EQ(controls.cameraSpeedArrows, 100) << stored;
        EXPECT_EQ(controls.cameraSpeedCaption, "Fast    ") << stored;
    }
    // A value that is no number reads as the default, Normal.
    PutDialog("glProgressBar_Volume_SceneSpeed .Percent", "junk");
    // "junk" is no number, so the default 55 replaces the Fast state left over from the loops.
    config.LoadConfig();
    EXPECT_EQ(controls.cameraSpeedPercent, 55);
    EXPECT_EQ(controls.cameraSpeedArrows, 50);
}

TEST_F(SettingsFiles, LoadWritesEveryReadoutAndLoadingTheSameFileAgainChangesNothing) {
    // Saved music position equals the design position 50: the readout is still written from it.
    PutDialog("TrackBar_Volume_Music .Position", "50");
    PutDialog("CheckBox_NoMusic .Checked/UnChecked", "1");
    config.LoadConfig();
    EXPECT_EQ(controls.musicVolumePosition, 50);
    EXPECT_EQ(controls.musicVolumeReadout, "50");
    EXPECT_EQ(controls.soundFxVolumePosition, 65); // 50 -> 65
    EXPECT_EQ(controls.soundFxVolumeReadout, "35");
    EXPECT_TRUE(controls.showClock); // stays checked
    EXPECT_TRUE(controls.muteMusic);

    // The copy is compared with operator== after a second load from the unchanged store.
    const AdjustmentControls loaded = controls;
    config.LoadConfig(); // same values again: nothing changes
    EXPECT_EQ(controls, loaded);
}

TEST_F(SettingsFiles, RefusedWriteStopsAtThatKeyAndKeepsEarlierKeys) {
    // A section header costs no write, so fpsch_on, clock_on and mouse_on are stored and music_on
    // is refused.
    store.LimitWrites(3); // the fourth key of "Controls.cfg" is refused
    try {
        config.ApplySettings();
        FAIL() << "no error";
    } catch (const ConfigWriteError& e) {
        // The message names the file whose write failed.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + kEngineFile);
    }
    EXPECT_EQ(store.Text(kEngineFile),
              "[FullScreen behaviour Control]\r\nfpsch_on=0\r\nclock_on=1\r\nmouse_on=0\r\n");
    // Text gives "" because the dialog file was never created.
    EXPECT_EQ(store.Text(kDialogFile), ""); // never reached

    // A refused dialog file: the engine file is complete, the dialog file keeps its old content.
    store.LimitWrites(-1);
    // Put goes through WriteString, which also honours refusals, so the old key has to be stored
    // before the file is refused.
    PutDialog("Old", "1");
    store.RefuseWrites(kDialogFile);
    EXPECT_THROW(config.ApplySettings(), ConfigWriteError);
    EXPECT_EQ(EngineValue("sound_vo"), "50");
    EXPECT_EQ(EngineValue("speed_mo"), "1");
    // The store skips both writes and removal for a refused file, so the old key survives the
    // failed Apply.
    EXPECT_EQ(DialogValue("Old"), "1");
}

TEST_F(SettingsFiles, EraseGivesDefaultsAndTheNextApplyWritesCompleteFiles) {
    controls.showFps = true;
    controls.musicVolumePosition = 10;
    config.ApplySettings();
    store.Put(kEngineFile, "Other", "keep", "1");

    config.EraseConfig();
    // Erase drops the settings section, not the file, so the foreign section stays.
    EXPECT_EQ(store.Text(kEngineFile), "[Other]\r\nkeep=1\r\n"); // the file and its other sections stay
    EXPECT_EQ(store.Text(kDialogFile), "");
    config.LoadConfig();
    EXPECT_FALSE(controls.showFps);
    EXPECT_EQ(controls.musicVolumePosition, 65);
    // Apply rebuilds both files, so the Other section that Erase kept is gone again.
    config.ApplySettings();
    EXPECT_EQ(store.Text(kEngineFile), kDefaultEngineText);
    EXPECT_EQ(store.Text(kDialogFile), kDefaultDialogText);

    store.RefuseWrites(kDialogFile);
    try {
        config.EraseConfig();
        FAIL() << "no error";
    } catch (const ConfigWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + kDialogFile);
    }
    // Erase cleared the only section of the engine file before the dialog file refused.
    EXPECT_EQ(store.Text(kEngineFile), ""); // "Controls.cfg" goes first
}

} // namespace
} // namespace settings
