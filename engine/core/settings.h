// The engine's view of "Controls.cfg", read through the settings files' table (settings/settings_table.h):
// missing or malformed values read as the table's defaults, which are what the dialog writes at its own.
#pragma once

#include "settings/camera_speed.h"
#include "settings/settings_table.h"

#include <string_view>

namespace engine {

struct EngineSettings {
    bool showFps = settings::controls_file::kShowFps.defaultValue != 0;
    bool showClock = settings::controls_file::kShowClock.defaultValue != 0;
    bool quitOnMouse = settings::controls_file::kQuitOnMouse.defaultValue != 0;
    bool music = settings::controls_file::kMusicOn.defaultValue != 0;
    bool sound = settings::controls_file::kSoundOn.defaultValue != 0;
    int musicVolume = settings::controls_file::kMusicVolume.defaultValue; // 0..100
    int soundVolume = settings::controls_file::kSoundVolume.defaultValue; // 0..100
    // Unknown modes read as the default.
    settings::CameraSpeed speed =
        settings::RowOfMode(settings::controls_file::kSpeedMode.defaultValue)->speed;
};

EngineSettings ParseControls(std::string_view fileText);

} // namespace engine
