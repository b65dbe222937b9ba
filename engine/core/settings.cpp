#include "engine/core/settings.h"

#include "engine/core/ini_text.h"

#include <algorithm>

namespace engine {

EngineSettings ParseControls(std::string_view fileText) {
    const IniText ini(fileText);
    constexpr std::string_view kSection = "FullScreen behaviour Control";
    EngineSettings s;
    s.showFps = ini.Int(kSection, "fpsch_on", 0) != 0;
    s.showClock = ini.Int(kSection, "clock_on", 1) != 0;
    s.quitOnMouse = ini.Int(kSection, "mouse_on", 0) != 0;
    s.music = ini.Int(kSection, "music_on", 1) != 0;
    s.sound = ini.Int(kSection, "sound_on", 1) != 0;
    s.musicVolume = std::clamp(ini.Int(kSection, "music_vo", 35), 0, 100);
    s.soundVolume = std::clamp(ini.Int(kSection, "sound_vo", 35), 0, 100);
    switch (ini.Int(kSection, "speed_mo", 1)) {
    case 0:
        s.speed = CameraSpeed::Slow;
        break;
    case 2:
        s.speed = CameraSpeed::Fast;
        break;
    default:
        s.speed = CameraSpeed::Normal;
        break;
    }
    return s;
}

double SpeedFactor(CameraSpeed speed) {
    switch (speed) {
    case CameraSpeed::Slow:
        return 0.5;
    case CameraSpeed::Fast:
        return 2.0;
    default:
        return 1.0;
    }
}

} // namespace engine
