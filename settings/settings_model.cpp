/*
 * Moves the controls' values between the two settings files through a ProfileStore. LoadConfig
 * reads only "ControlsAdj.cfg"; SaveConfig writes both files, each key in turn; ApplySettings
 * deletes both files first so only current keys remain. Any refused write throws ConfigWriteError
 * naming that file, and nothing after it is written.
 */
#include "settings/settings_model.h"

#include <algorithm>

namespace settings {

ConfigWriteError::ConfigWriteError(const std::string& fullPath)
    : std::runtime_error("Unable to write to " + fullPath) {}

// A missing key and a value that is no whole number both read as the key's default.
int SaveLoadConfig::Read(const SettingKey& key) {
    const auto text = store_.ReadString(files_.adjustmentPath, adjustment_file::kSection, key.name);
    return ReadSetting(key, text ? std::optional<std::string_view>(*text) : std::nullopt);
}

// The value is written as decimal text.
void SaveLoadConfig::Write(const std::string& file, const char* section, const SettingKey& key, int value) {
    if (!store_.WriteString(file, section, key.name, std::to_string(value))) {
        throw ConfigWriteError(file);
    }
}

void SaveLoadConfig::LoadConfig() {
    namespace keys = adjustment_file;
    AdjustmentControls& c = controls_;
    // The track bars keep their positions inside their range.
    c.musicVolumePosition =
        std::clamp(Read(keys::kMusicPosition), keys::kMusicPosition.min, keys::kMusicPosition.max);
    c.soundFxVolumePosition =
        std::clamp(Read(keys::kSoundPosition), keys::kSoundPosition.min, keys::kSoundPosition.max);
    // The readout shows 100 minus the position: position 65 shows "35".
    c.musicVolumeReadout = std::to_string(kVolumeSliderMax - c.musicVolumePosition);
    c.soundFxVolumeReadout = std::to_string(kVolumeSliderMax - c.soundFxVolumePosition);
    // Any nonzero number counts as checked, for example 2.
    c.muteMusic = Read(keys::kNoMusic) != 0;
    c.muteSoundFx = Read(keys::kNoSound) != 0;
    c.exitOnMouseMove = Read(keys::kExitMouse) != 0;
    c.showFps = Read(keys::kShowFps) != 0;
    c.showClock = Read(keys::kShowTime) != 0;

    // Only the saved speeds are known; anything else leaves the speed controls as they are.
    if (const CameraSpeedRow* speed = RowSavedAs(Read(keys::kSpeedPercent))) {
        // The indicator takes the saved percent, not the arrows' target: Normal loads as 55, while
        // the design state is 50.
        c.cameraSpeedPercent = static_cast<std::uint8_t>(speed->savedPercent);
        c.cameraSpeedArrows = speed->arrows;
        c.cameraSpeedCaption = speed->caption;
    }
}

void SaveLoadConfig::SaveConfig() {
    const AdjustmentControls& c = controls_;
    // Between the bands (the indicator still moving) neither file gets a speed.
    const CameraSpeedRow* speed = BandOf(c.cameraSpeedPercent);

    {
        namespace keys = controls_file;
        const std::string& file = files_.controlsPath;
        Write(file, keys::kSection, keys::kShowFps, c.showFps ? 1 : 0);
        Write(file, keys::kSection, keys::kShowClock, c.showClock ? 1 : 0);
        Write(file, keys::kSection, keys::kQuitOnMouse, c.exitOnMouseMove ? 1 : 0);
        // Inverted: a muted track is written as off (0).
        Write(file, keys::kSection, keys::kMusicOn, c.muteMusic ? 0 : 1);
        Write(file, keys::kSection, keys::kSoundOn, c.muteSoundFx ? 0 : 1);
        // Example: position 65 gives 35; position 0 gives 100, clamped to 99; position 95 gives 5,
        // raised to 10.
        Write(file, keys::kSection, keys::kMusicVolume, EngineVolume(c.musicVolumePosition));
        Write(file, keys::kSection, keys::kSoundVolume, EngineVolume(c.soundFxVolumePosition));
        if (speed != nullptr) {
            Write(file, keys::kSection, keys::kSpeedMode, static_cast<int>(speed->speed));
        }
    }
    {
        namespace keys = adjustment_file;
        const std::string& file = files_.adjustmentPath;
        Write(file, keys::kSection, keys::kMusicPosition, c.musicVolumePosition);
        Write(file, keys::kSection, keys::kSoundPosition, c.soundFxVolumePosition);
        Write(file, keys::kSection, keys::kNoMusic, c.muteMusic ? 1 : 0);
        Write(file, keys::kSection, keys::kNoSound, c.muteSoundFx ? 1 : 0);
        Write(file, keys::kSection, keys::kExitMouse, c.exitOnMouseMove ? 1 : 0);
        Write(file, keys::kSection, keys::kShowFps, c.showFps ? 1 : 0);
        Write(file, keys::kSection, keys::kShowTime, c.showClock ? 1 : 0);
        if (speed != nullptr) {
            // The row's saved percent is written, not the indicator's: 50 is written as 55.
            Write(file, keys::kSection, keys::kSpeedPercent, speed->savedPercent);
        }
    }
}

void SaveLoadConfig::EraseConfig() {
    // The first refusal throws, leaving "ControlsAdj.cfg" unerased.
    if (!store_.EraseSection(files_.controlsPath, controls_file::kSection)) {
        throw ConfigWriteError(files_.controlsPath);
    }
    if (!store_.EraseSection(files_.adjustmentPath, adjustment_file::kSection)) {
        throw ConfigWriteError(files_.adjustmentPath);
    }
}

void SaveLoadConfig::ApplySettings() {
    // Deletion failures are ignored; SaveConfig then recreates both files.
    store_.RemoveFile(files_.controlsPath);
    store_.RemoveFile(files_.adjustmentPath);
    SaveConfig();
}

} // namespace settings
