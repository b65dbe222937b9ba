/*
 * Runs Save_Load_Config against an in-memory profile store and checks the text of both files and
 * the state of the controls. The fixture's config holds references to its store and controls, so
 * every test acts on one shared pair. The tests cover first-start defaults, saving from the
 * controls, the volume and speed mappings, the parsing of stored values, change handling on load,
 * refused writes and erasing.
 */
#include "memory_profile_store.h"
#include "settings_model.h"
#include "settings_texts.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

using namespace saver::testing;

class SettingsFiles : public ::testing::Test {
  protected:
    // "(absent)" tells a missing key apart from a key with an empty value.
    std::string Engine_Value(const std::string& key) {
        return store.Read_String(Engine_File, Controls_Section, key).value_or("(absent)");
    }
    std::string Dialog_Value(const std::string& key) {
        return store.Read_String(Dialog_File, Adjustment_Section, key).value_or("(absent)");
    }
    // Seeds the dialog file directly, the way an earlier run would have left it.
    void Put_Dialog(const std::string& key, const std::string& value) {
        store.Put(Dialog_File, Adjustment_Section, key, value);
    }

    Memory_Profile_Store store;
    Adjustment_Controls controls;
    // This member is declared after store and controls, so both exist before config binds to them.
    Save_Load_Config config{store, {Engine_File, Dialog_File}, controls};
};

// With nothing stored, each volume position reads 65, and its label shows 100 - 65 = 35. The speed
// reads Normal at 55 percent, with the up-down control at 50.
TEST_F(SettingsFiles, FirstStartShowsDefaultsAndApplyWritesThemInOrder) {
    config.Load_Config();
    EXPECT_EQ(controls.TrackBar_Volume_Music.Position(), 65);
    EXPECT_EQ(controls.TrackBar_Volume_SoundFX.Position(), 65);
    EXPECT_EQ(controls.Label35.Caption(), "35");
    EXPECT_EQ(controls.Label4.Caption(), "35");
    EXPECT_FALSE(controls.CheckBox_NoMusic.Checked());
    EXPECT_FALSE(controls.CheckBox_NoSoundFX.Checked());
    EXPECT_FALSE(controls.CheckBox_ExitMouse.Checked());
    EXPECT_FALSE(controls.CheckBox_FPS.Checked());
    EXPECT_TRUE(controls.CheckBox_Time.Checked());
    EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Percent(), 55);
    EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Caption(), "Normal      ");
    EXPECT_EQ(controls.UpDown1.Position(), 50);

    // Stale content is gone: Apply deletes both files before writing.
    store.Put(Engine_File, "Other", "x", "1");
    store.Put(Dialog_File, Adjustment_Section, "Stale", "1");
    config.Apply_Settings();
    EXPECT_EQ(store.Text(Engine_File), Default_Engine_Text);
    EXPECT_EQ(store.Text(Dialog_File), Default_Dialog_Text);
}

// The engine file uses inverted terms: music position 0 gives music_vo=99 and SoundFX position 100
// gives sound_vo=10. A checked mute box gives music_on=0, and speed 100 gives speed_mo=2.
TEST_F(SettingsFiles, SavedValuesComeFromTheControls) {
    controls.CheckBox_FPS.Set_Checked(true);
    controls.CheckBox_Time.Set_Checked(false);
    controls.CheckBox_ExitMouse.Set_Checked(true);
    controls.CheckBox_NoMusic.Set_Checked(true);
    controls.CheckBox_NoSoundFX.Set_Checked(true);
    controls.TrackBar_Volume_Music.Set_Position(0);
    controls.TrackBar_Volume_SoundFX.Set_Position(100);
    controls.glProgressBar_Volume_SceneSpeed.Set_Percent(100);
    config.Apply_Settings();
    EXPECT_EQ(store.Text(Engine_File),
              "[FullScreen behaviour Control]\r\n"
              "fpsch_on=1\r\nclock_on=0\r\nmouse_on=1\r\nmusic_on=0\r\nsound_on=0\r\n"
              "music_vo=99\r\nsound_vo=10\r\nspeed_mo=2\r\n");
    EXPECT_EQ(Dialog_Value("TrackBar_Volume_Music .Position"), "0");
    EXPECT_EQ(Dialog_Value("TrackBar_Volume_SoundFX .Position"), "100");
    EXPECT_EQ(Dialog_Value("CheckBox_Time .Checked/UnChecked"), "0");
    EXPECT_EQ(Dialog_Value("glProgressBar_Volume_SceneSpeed .Percent"), "100");

    // A second start shows what was saved.
    Adjustment_Controls reloaded;
    Save_Load_Config again{store, {Engine_File, Dialog_File}, reloaded};
    again.Load_Config();
    EXPECT_EQ(reloaded.TrackBar_Volume_Music.Position(), 0);
    EXPECT_EQ(reloaded.Label35.Caption(), "100");
    EXPECT_EQ(reloaded.TrackBar_Volume_SoundFX.Position(), 100);
    EXPECT_TRUE(reloaded.CheckBox_NoMusic.Checked());
    EXPECT_FALSE(reloaded.CheckBox_Time.Checked());
    EXPECT_EQ(reloaded.glProgressBar_Volume_SceneSpeed.Caption(), "Fast    ");
    EXPECT_EQ(reloaded.UpDown1.Position(), 100);
}

// Each case is consistent with the engine volume being 100 - position, held to 10..99. Position 0
// gives 100, held to 99; 2 gives 98; 89 gives 11; 95 gives 5, held to 10. The dialog file keeps
// the raw position.
TEST_F(SettingsFiles, EngineVolumeIsLimitedTo10Through99) {
    const std::pair<int, const char*> cases[] = {{0, "99"},  {1, "99"},  {2, "98"},  {50, "50"},
                                                 {89, "11"}, {90, "10"}, {95, "10"}, {100, "10"}};
    for (const auto& [position, volume] : cases) {
        controls.TrackBar_Volume_Music.Set_Position(position);
        config.Apply_Settings();
        EXPECT_EQ(Engine_Value("music_vo"), volume) << position;
        EXPECT_EQ(Dialog_Value("TrackBar_Volume_Music .Position"), std::to_string(position));
    }
}

// The bands are 0..10, giving mode 0 and a saved 1; 40..60, giving mode 1 and a saved 55; and
// 90..100, giving mode 2 and a saved 100. Outside the bands neither key is written. 101 can be
// set, since the percent is an 8-bit value.
TEST_F(SettingsFiles, SpeedIsWrittenOnlyInsideABand) {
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
        controls.glProgressBar_Volume_SceneSpeed.Set_Percent(static_cast<std::uint8_t>(percent));
        config.Apply_Settings();
        EXPECT_EQ(Engine_Value("speed_mo"), mode) << percent;
        EXPECT_EQ(Dialog_Value("glProgressBar_Volume_SceneSpeed .Percent"), saved) << percent;
    }
    // Saved between bands: the next start shows Normal.
    controls.glProgressBar_Volume_SceneSpeed.Set_Percent(30);
    config.Apply_Settings();
    Adjustment_Controls reloaded;
    Save_Load_Config{store, {Engine_File, Dialog_File}, reloaded}.Load_Config();
    EXPECT_EQ(reloaded.glProgressBar_Volume_SceneSpeed.Percent(), 55);
    EXPECT_EQ(reloaded.glProgressBar_Volume_SceneSpeed.Caption(), "Normal      ");
}

// Positions are held to 0..100, so 150 gives 100 and -5 gives 0. A check box is set by any
// non-zero value, and "+7" and hex after 0x are accepted. "0x" alone, a fraction, trailing letters
// or an overflow read as the default. "0xFFFFFFFF" is -1 as a signed 32-bit value, so it gives
// position 0 and a checked box.
TEST_F(SettingsFiles, StoredValueFormsAndLimits) {
    struct Case {
        const char* stored;
        int position; // read through the music position key (default 65)
        bool fps;     // read through a check-box key (default clear)
    };
    const Case cases[] = {
        {"40", 40, true},        {"150", 100, true}, {"-5", 0, true},    {"2", 2, true},
        {"-1", 0, true},         {"0", 0, false},    {"0x20", 32, true}, {"0X1f", 31, true},
        {"0x0", 0, false},       {"0x", 65, false},  {"abc", 65, false}, {"", 65, false},
        {"12a", 65, false},      {"1.5", 65, false}, {"+7", 7, true},    {"99999999999", 65, false},
        {"0xFFFFFFFF", 0, true},
    };
    for (const Case& c : cases) {
        Adjustment_Controls fresh;
        Save_Load_Config loader{store, {Engine_File, Dialog_File}, fresh};
        Put_Dialog("TrackBar_Volume_Music .Position", c.stored);
        // The lower-case spelling still finds the key, since names match in any case.
        Put_Dialog("checkbox_fps .checked/unchecked", c.stored); // names match without regard to case
        loader.Load_Config();
        EXPECT_EQ(fresh.TrackBar_Volume_Music.Position(), c.position) << c.stored;
        EXPECT_EQ(fresh.CheckBox_FPS.Checked(), c.fps) << c.stored;
    }
}

TEST_F(SettingsFiles, SpeedLoadKnowsOnlyTheThreeSavedPercents) {
    const std::tuple<const char*, int, int, std::string> cases[] = {
        {"1", 1, 0, "Slow      "}, {"55", 55, 50, "Normal      "}, {"100", 100, 100, "Fast    "}};
    for (const auto& [stored, percent, up_down, caption] : cases) {
        Put_Dialog("glProgressBar_Volume_SceneSpeed .Percent", stored);
        // The same config and controls are reused, so each iteration starts from the previous
        // one's state.
        config.Load_Config();
        EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Percent(), percent);
        EXPECT_EQ(controls.UpDown1.Position(), up_down);
        EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Caption(), caption);
    }
    // Unknown values leave the last state alone (Fast, from the loop above).
    for (const char* stored : {"0", "2", "50", "99"}) {
        Put_Dialog("glProgressBar_Volume_SceneSpeed .Percent", stored);
        config.Load_Config();
        EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Percent(), 100) << stored;
        EXPECT_EQ(controls.UpDown1.Position(), 100) << stored;
        EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Caption(), "Fast    ") << stored;
    }
    // A value that is no number reads as the default, Normal.
    Put_Dialog("glProgressBar_Volume_SceneSpeed .Percent", "junk");
    config.Load_Config();
    EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Percent(), 55);
    EXPECT_EQ(controls.UpDown1.Position(), 50);
}

// Change and click handlers fire only when a setter changes the value. The music track bar's
// repaint fires on every Load.
TEST_F(SettingsFiles, LoadRunsChangeHandlingOnlyForValuesThatChange) {
    int music_changes = 0, sound_changes = 0, music_repaints = 0, time_clicks = 0, mute_clicks = 0;
    controls.TrackBar_Volume_Music.OnChange = [&] { ++music_changes; };
    controls.TrackBar_Volume_SoundFX.OnChange = [&] { ++sound_changes; };
    controls.TrackBar_Volume_Music.OnRepaint = [&] { ++music_repaints; };
    controls.CheckBox_Time.OnClick = [&] { ++time_clicks; };
    controls.CheckBox_NoMusic.OnClick = [&] { ++mute_clicks; };

    // Saved music position equals the design position 50: no change handling, yet the readout is written.
    Put_Dialog("TrackBar_Volume_Music .Position", "50");
    Put_Dialog("CheckBox_NoMusic .Checked/UnChecked", "1");
    config.Load_Config();
    EXPECT_EQ(music_changes, 0);
    EXPECT_EQ(controls.Label35.Caption(), "50");
    EXPECT_EQ(music_repaints, 1);
    // SoundFX has no stored key, so it reads the default 65, a change from the design value 50.
    EXPECT_EQ(sound_changes, 1); // 50 -> 65
    EXPECT_EQ(time_clicks, 0);   // stays checked
    EXPECT_EQ(mute_clicks, 1);

    config.Load_Config(); // same values again: nothing changes
    EXPECT_EQ(sound_changes, 1);
    EXPECT_EQ(mute_clicks, 1);
    // The repaint count rises even though no value changed.
    EXPECT_EQ(music_repaints, 2);
}

TEST_F(SettingsFiles, RefusedWriteStopsAtThatKeyAndKeepsEarlierKeys) {
    // Three keys succeed. The fourth fails and stops the save there, and the error names the
    // engine file.
    store.Limit_Writes(3); // the fourth key of "Controls.cfg" is refused
    try {
        config.Apply_Settings();
        FAIL() << "no error";
    } catch (const Config_Write_Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + Engine_File);
    }
    EXPECT_EQ(store.Text(Engine_File),
              "[FullScreen behaviour Control]\r\nfpsch_on=0\r\nclock_on=1\r\nmouse_on=0\r\n");
    // The dialog file is untouched because the engine file is written first.
    EXPECT_EQ(store.Text(Dialog_File), ""); // never reached

    // A refused dialog file: the engine file is complete, the dialog file keeps its old content.
    store.Limit_Writes(-1);
    Put_Dialog("Old", "1");
    store.Refuse_Writes(Dialog_File);
    EXPECT_THROW(config.Apply_Settings(), Config_Write_Error);
    EXPECT_EQ(Engine_Value("sound_vo"), "50");
    EXPECT_EQ(Engine_Value("speed_mo"), "1");
    // "Old" survives, so the refused dialog file was neither deleted nor written, while the engine
    // file before it was written in full.
    EXPECT_EQ(Dialog_Value("Old"), "1");
}

TEST_F(SettingsFiles, EraseGivesDefaultsAndTheNextApplyWritesCompleteFiles) {
    controls.CheckBox_FPS.Set_Checked(true);
    controls.TrackBar_Volume_Music.Set_Position(10);
    config.Apply_Settings();
    store.Put(Engine_File, "Other", "keep", "1");

    config.Erase_Config();
    // Erase removes only its own section. The file and its other sections stay.
    EXPECT_EQ(store.Text(Engine_File), "[Other]\r\nkeep=1\r\n"); // the file and its other sections stay
    EXPECT_EQ(store.Text(Dialog_File), "");
    config.Load_Config();
    EXPECT_FALSE(controls.CheckBox_FPS.Checked());
    EXPECT_EQ(controls.TrackBar_Volume_Music.Position(), 65);
    config.Apply_Settings();
    EXPECT_EQ(store.Text(Engine_File), Default_Engine_Text);
    EXPECT_EQ(store.Text(Dialog_File), Default_Dialog_Text);

    store.Refuse_Writes(Dialog_File);
    try {
        config.Erase_Config();
        FAIL() << "no error";
    } catch (const Config_Write_Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + Dialog_File);
    }
    // The engine file's section, the only one left after the last Apply, was erased before the
    // refused dialog write threw.
    EXPECT_EQ(store.Text(Engine_File), ""); // "Controls.cfg" goes first
}

} // namespace
} // namespace saver
