// Both settings files as tables: their sections and, for each key, the value a missing or malformed entry
// reads as and the range of values written. The saver writes both files from here, the dialog reads
// "ControlsAdj.cfg" back through here, and the engine reads "Controls.cfg" through here.
#pragma once

#include "settings/camera_speed.h"
#include "settings/controls.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace settings {

struct SettingKey {
    const char* name;
    int defaultValue;
    int min, max;
};

// A value read from a file: a whole number by the files' rule; missing text or anything else reads as the
// key's default. Ranges are the reader's to apply.
int ReadSetting(const SettingKey& key, const std::optional<std::string_view>& text);

// "ControlsAdj.cfg": the dialog's terms. Each key name has one blank before its dot.
namespace adjustment_file {
inline constexpr char kSection[] = "Adjustment Form Control Panel Settings";
inline constexpr SettingKey kMusicPosition{"TrackBar_Volume_Music .Position", 65, kVolumeSliderMin,
                                           kVolumeSliderMax};
inline constexpr SettingKey kSoundPosition{"TrackBar_Volume_SoundFX .Position", 65, kVolumeSliderMin,
                                           kVolumeSliderMax};
inline constexpr SettingKey kNoMusic{"CheckBox_NoMusic .Checked/UnChecked", 0, 0, 1};
inline constexpr SettingKey kNoSound{"CheckBox_NoSoundFX .Checked/UnChecked", 0, 0, 1};
inline constexpr SettingKey kExitMouse{"CheckBox_ExitMouse .Checked/UnChecked", 0, 0, 1};
inline constexpr SettingKey kShowFps{"CheckBox_FPS .Checked/UnChecked", 0, 0, 1};
inline constexpr SettingKey kShowTime{"CheckBox_Time .Checked/UnChecked", 1, 0, 1};
inline constexpr SettingKey kSpeedPercent{"glProgressBar_Volume_SceneSpeed .Percent",
                                          RowOf(CameraSpeed::Normal).savedPercent, 0, 100};
} // namespace adjustment_file

// The engine's volume scale; the slider's top end is the loudest.
inline constexpr int kEngineVolumeMin = 10;
inline constexpr int kEngineVolumeMax = 99;
constexpr int EngineVolume(int sliderPosition) {
    return std::clamp(kVolumeSliderMax - sliderPosition, kEngineVolumeMin, kEngineVolumeMax);
}

// "Controls.cfg": the engine's terms. A missing key reads as what the dialog writes at its own defaults.
namespace controls_file {
inline constexpr char kSection[] = "FullScreen behaviour Control";
inline constexpr SettingKey kShowFps{"fpsch_on", adjustment_file::kShowFps.defaultValue, 0, 1};
inline constexpr SettingKey kShowClock{"clock_on", adjustment_file::kShowTime.defaultValue, 0, 1};
inline constexpr SettingKey kQuitOnMouse{"mouse_on", adjustment_file::kExitMouse.defaultValue, 0, 1};
inline constexpr SettingKey kMusicOn{"music_on", 1 - adjustment_file::kNoMusic.defaultValue, 0, 1};
inline constexpr SettingKey kSoundOn{"sound_on", 1 - adjustment_file::kNoSound.defaultValue, 0, 1};
inline constexpr SettingKey kMusicVolume{"music_vo",
                                         EngineVolume(adjustment_file::kMusicPosition.defaultValue),
                                         kEngineVolumeMin, kEngineVolumeMax};
inline constexpr SettingKey kSoundVolume{"sound_vo",
                                         EngineVolume(adjustment_file::kSoundPosition.defaultValue),
                                         kEngineVolumeMin, kEngineVolumeMax};
inline constexpr SettingKey kSpeedMode{
    "speed_mo", static_cast<int>(RowSavedAs(adjustment_file::kSpeedPercent.defaultValue)->speed),
    static_cast<int>(CameraSpeed::Slow), static_cast<int>(CameraSpeed::Fast)};
} // namespace controls_file

// Every default is a value the key can hold.
constexpr bool DefaultsInRange(std::initializer_list<SettingKey> keys) {
    for (const SettingKey& key : keys) {
        if (key.defaultValue < key.min || key.defaultValue > key.max) {
            return false;
        }
    }
    return true;
}
static_assert(DefaultsInRange({adjustment_file::kMusicPosition, adjustment_file::kSoundPosition,
                               adjustment_file::kNoMusic, adjustment_file::kNoSound,
                               adjustment_file::kExitMouse, adjustment_file::kShowFps,
                               adjustment_file::kShowTime, adjustment_file::kSpeedPercent}));
static_assert(DefaultsInRange({controls_file::kShowFps, controls_file::kShowClock,
                               controls_file::kQuitOnMouse, controls_file::kMusicOn, controls_file::kSoundOn,
                               controls_file::kMusicVolume, controls_file::kSoundVolume,
                               controls_file::kSpeedMode}));

} // namespace settings
