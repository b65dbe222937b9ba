#include "settings/settings_model.h"

#include "settings/whole_number.h"

#include <algorithm>

namespace settings {

namespace {

// Keys of "Controls.cfg", in the order they are written.
const std::string kFpsKey = "fpsch_on";
const std::string kClockKey = "clock_on";
const std::string kMouseKey = "mouse_on";
const std::string kMusicOnKey = "music_on";
const std::string kSoundOnKey = "sound_on";
const std::string kMusicVolumeKey = "music_vo";
const std::string kSoundVolumeKey = "sound_vo";
const std::string kSpeedModeKey = "speed_mo";

// Keys of "ControlsAdj.cfg": each name has one blank before its dot.
const std::string kMusicPositionKey = "TrackBar_Volume_Music .Position";
const std::string kSoundPositionKey = "TrackBar_Volume_SoundFX .Position";
const std::string kNoMusicKey = "CheckBox_NoMusic .Checked/UnChecked";
const std::string kNoSoundKey = "CheckBox_NoSoundFX .Checked/UnChecked";
const std::string kExitMouseKey = "CheckBox_ExitMouse .Checked/UnChecked";
const std::string kShowFpsKey = "CheckBox_FPS .Checked/UnChecked";
const std::string kShowTimeKey = "CheckBox_Time .Checked/UnChecked";
const std::string kSpeedPercentKey = "glProgressBar_Volume_SceneSpeed .Percent";

constexpr int kDefaultPosition = 65;
constexpr int kPercentSlow = 1;
constexpr int kPercentNormal = 55;
constexpr int kPercentFast = 100;

// The engine's volume scale is 10..99; the slider's top end is the loudest.
int EngineVolume(int position) {
    return std::clamp(kVolumeSliderMax - position, 10, 99);
}

} // namespace

ConfigWriteError::ConfigWriteError(const std::string& fullPath)
    : std::runtime_error("Unable to write to " + fullPath) {}

int SaveLoadConfig::ReadInteger(const std::string& key, int defaultValue) {
    const auto text = store_.ReadString(files_.adjustmentPath, kAdjustmentSection, key);
    if (!text) {
        return defaultValue;
    }
    return ParseWholeNumber(*text).value_or(defaultValue);
}

void SaveLoadConfig::WriteInteger(const std::string& file, const std::string& section, const std::string& key,
                                  int value) {
    if (!store_.WriteString(file, section, key, std::to_string(value))) {
        throw ConfigWriteError(file);
    }
}

void SaveLoadConfig::LoadConfig() {
    AdjustmentControls& c = controls_;
    // The track bars keep their positions inside their range.
    c.musicVolumePosition =
        std::clamp(ReadInteger(kMusicPositionKey, kDefaultPosition), kVolumeSliderMin, kVolumeSliderMax);
    c.soundFxVolumePosition =
        std::clamp(ReadInteger(kSoundPositionKey, kDefaultPosition), kVolumeSliderMin, kVolumeSliderMax);
    c.musicVolumeReadout = std::to_string(kVolumeSliderMax - c.musicVolumePosition);
    c.soundFxVolumeReadout = std::to_string(kVolumeSliderMax - c.soundFxVolumePosition);
    c.muteMusic = ReadInteger(kNoMusicKey, 0) != 0;
    c.muteSoundFx = ReadInteger(kNoSoundKey, 0) != 0;
    c.exitOnMouseMove = ReadInteger(kExitMouseKey, 0) != 0;
    c.showFps = ReadInteger(kShowFpsKey, 0) != 0;
    c.showClock = ReadInteger(kShowTimeKey, 1) != 0;

    // Only the three saved speeds are known; anything else leaves the speed controls as they are.
    struct Speed {
        int percent;
        int arrows;
        const std::string& caption;
    };
    const Speed speeds[] = {{kPercentSlow, 0, kCaptionSlow},
                            {kPercentNormal, 50, kCaptionNormal},
                            {kPercentFast, 100, kCaptionFast}};
    const int stored = ReadInteger(kSpeedPercentKey, kPercentNormal);
    for (const Speed& s : speeds) {
        if (stored == s.percent) {
            c.cameraSpeedPercent = static_cast<std::uint8_t>(s.percent);
            c.cameraSpeedArrows = s.arrows;
            c.cameraSpeedCaption = s.caption;
        }
    }
}

void SaveLoadConfig::SaveConfig() {
    const AdjustmentControls& c = controls_;
    const SpeedBand band = BandOf(c.cameraSpeedPercent);

    const std::string& engine = files_.controlsPath;
    WriteInteger(engine, kControlsSection, kFpsKey, c.showFps ? 1 : 0);
    WriteInteger(engine, kControlsSection, kClockKey, c.showClock ? 1 : 0);
    WriteInteger(engine, kControlsSection, kMouseKey, c.exitOnMouseMove ? 1 : 0);
    WriteInteger(engine, kControlsSection, kMusicOnKey, c.muteMusic ? 0 : 1);
    WriteInteger(engine, kControlsSection, kSoundOnKey, c.muteSoundFx ? 0 : 1);
    WriteInteger(engine, kControlsSection, kMusicVolumeKey, EngineVolume(c.musicVolumePosition));
    WriteInteger(engine, kControlsSection, kSoundVolumeKey, EngineVolume(c.soundFxVolumePosition));
    if (band != SpeedBand::None) {
        const int mode = band == SpeedBand::Slow ? 0 : band == SpeedBand::Normal ? 1 : 2;
        WriteInteger(engine, kControlsSection, kSpeedModeKey, mode);
    }

    const std::string& dialog = files_.adjustmentPath;
    WriteInteger(dialog, kAdjustmentSection, kMusicPositionKey, c.musicVolumePosition);
    WriteInteger(dialog, kAdjustmentSection, kSoundPositionKey, c.soundFxVolumePosition);
    WriteInteger(dialog, kAdjustmentSection, kNoMusicKey, c.muteMusic ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, kNoSoundKey, c.muteSoundFx ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, kExitMouseKey, c.exitOnMouseMove ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, kShowFpsKey, c.showFps ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, kShowTimeKey, c.showClock ? 1 : 0);
    if (band != SpeedBand::None) {
        const int percent = band == SpeedBand::Slow     ? kPercentSlow
                            : band == SpeedBand::Normal ? kPercentNormal
                                                        : kPercentFast;
        WriteInteger(dialog, kAdjustmentSection, kSpeedPercentKey, percent);
    }
}

void SaveLoadConfig::EraseConfig() {
    if (!store_.EraseSection(files_.controlsPath, kControlsSection)) {
        throw ConfigWriteError(files_.controlsPath);
    }
    if (!store_.EraseSection(files_.adjustmentPath, kAdjustmentSection)) {
        throw ConfigWriteError(files_.adjustmentPath);
    }
}

void SaveLoadConfig::ApplySettings() {
    store_.RemoveFile(files_.controlsPath);
    store_.RemoveFile(files_.adjustmentPath);
    SaveConfig();
}

} // namespace settings
