// The engine's view of "Controls.cfg", section "FullScreen behaviour Control". Missing or malformed values
// read as the dialog's defaults.
#pragma once

#include <string_view>

namespace engine {

enum class CameraSpeed { Slow = 0, Normal = 1, Fast = 2 };

struct EngineSettings {
    bool showFps = false;                    // "fpsch_on"
    bool showClock = true;                   // "clock_on"
    bool quitOnMouse = false;                // "mouse_on"
    bool music = true;                       // "music_on"
    bool sound = true;                       // "sound_on"
    int musicVolume = 35;                    // "music_vo", 0..100
    int soundVolume = 35;                    // "sound_vo", 0..100
    CameraSpeed speed = CameraSpeed::Normal; // "speed_mo"; absent or unknown values mean Normal
};

EngineSettings ParseControls(std::string_view fileText);

// How far the camera travels per second relative to Normal.
double SpeedFactor(CameraSpeed speed);

} // namespace engine
