/*
 * Turns the text of Controls.cfg into EngineSettings. Each key of the controls section goes
 * through settings::ReadSetting with its table entry, and the result is narrowed to a flag, a
 * percent or a speed row.
 */
#include "engine/core/settings.h"

#include "engine/core/ini_text.h"

#include <algorithm>

namespace engine {

namespace controls = settings::controls_file;

EngineSettings ParseControls(std::string_view fileText) {
    const IniText ini(fileText);
    // An absent key is passed on as nullopt rather than as empty text, so ReadSetting can tell a
    // missing key from a present one.
    const auto read = [&ini](const settings::SettingKey& key) {
        const auto text = ini.Value(controls::kSection, key.name);
        return settings::ReadSetting(key, text ? std::optional<std::string_view>(*text) : std::nullopt);
    };
    EngineSettings s;
    s.showFps = read(controls::kShowFps) != 0;
    s.showClock = read(controls::kShowClock) != 0;
    s.quitOnMouse = read(controls::kQuitOnMouse) != 0;
    s.music = read(controls::kMusicOn) != 0;
    s.sound = read(controls::kSoundOn) != 0;
    // A hand-edited volume is taken anywhere on the mixer's percent scale, beyond what the dialog writes.
    s.musicVolume = std::clamp(read(controls::kMusicVolume), 0, 100);
    s.soundVolume = std::clamp(read(controls::kSoundVolume), 0, 100);
    // A mode with no row gives a null pointer, and speed then keeps its default.
    if (const settings::CameraSpeedRow* row = settings::RowOfMode(read(controls::kSpeedMode))) {
        s.speed = row->speed;
    }
    return s;
}

} // namespace engine
