#include "settings_model.h"

#include <algorithm>
#include <limits>

namespace saver {

namespace {

// Keys of "Controls.cfg", in the order they are written.
const std::string Key_Fps = "fpsch_on";
const std::string Key_Clock = "clock_on";
const std::string Key_Mouse = "mouse_on";
const std::string Key_Music_On = "music_on";
const std::string Key_Sound_On = "sound_on";
const std::string Key_Music_Volume = "music_vo";
const std::string Key_Sound_Volume = "sound_vo";
const std::string Key_Speed_Mode = "speed_mo";

// Keys of "ControlsAdj.cfg": each name has one blank before its dot.
const std::string Key_Music_Position = "TrackBar_Volume_Music .Position";
const std::string Key_Sound_Position = "TrackBar_Volume_SoundFX .Position";
const std::string Key_No_Music = "CheckBox_NoMusic .Checked/UnChecked";
const std::string Key_No_Sound = "CheckBox_NoSoundFX .Checked/UnChecked";
const std::string Key_Exit_Mouse = "CheckBox_ExitMouse .Checked/UnChecked";
const std::string Key_Show_Fps = "CheckBox_FPS .Checked/UnChecked";
const std::string Key_Show_Time = "CheckBox_Time .Checked/UnChecked";
const std::string Key_Speed_Percent = "glProgressBar_Volume_SceneSpeed .Percent";

constexpr int Default_Position = 65;
constexpr int Percent_Slow = 1;
constexpr int Percent_Normal = 55;
constexpr int Percent_Fast = 100;

// The engine's volume scale is 10..99; the bar's top end is the loudest.
int Engine_Volume(const Track_Bar& bar) {
    return std::clamp(Track_Bar::Max - bar.Position(), 10, 99);
}

int Digit_Value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

Config_Write_Error::Config_Write_Error(const std::string& full_path)
    : std::runtime_error("Unable to write to " + full_path) {}

std::optional<std::int32_t> Parse_Profile_Integer(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Hexadecimal covers the full 32-bit pattern (0xFFFFFFFF is -1); decimal the signed range.
    const std::int64_t limit = base == 16 ? std::numeric_limits<std::uint32_t>::max()
                                          : std::int64_t{std::numeric_limits<std::int32_t>::max()} + negative;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = Digit_Value(text[i]);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    if (base == 16) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

int Save_Load_Config::Read_Integer(const std::string& key, int default_value) {
    const auto text = store_.Read_String(files_.Adjustment_Path, Adjustment_Section, key);
    if (!text) {
        return default_value;
    }
    return Parse_Profile_Integer(*text).value_or(default_value);
}

void Save_Load_Config::Write_Integer(const std::string& file, const std::string& section,
                                     const std::string& key, int value) {
    if (!store_.Write_String(file, section, key, std::to_string(value))) {
        throw Config_Write_Error(file);
    }
}

void Save_Load_Config::Load_Config() {
    Adjustment_Controls& c = controls_;
    c.TrackBar_Volume_Music.Set_Position(Read_Integer(Key_Music_Position, Default_Position));
    c.TrackBar_Volume_SoundFX.Set_Position(Read_Integer(Key_Sound_Position, Default_Position));
    c.Label35.Set_Caption(std::to_string(Track_Bar::Max - c.TrackBar_Volume_Music.Position()));
    c.TrackBar_Volume_Music.Repaint();
    c.Label4.Set_Caption(std::to_string(Track_Bar::Max - c.TrackBar_Volume_SoundFX.Position()));
    c.TrackBar_Volume_SoundFX.Repaint();
    c.CheckBox_NoMusic.Set_Checked(Read_Integer(Key_No_Music, 0) != 0);
    c.CheckBox_NoSoundFX.Set_Checked(Read_Integer(Key_No_Sound, 0) != 0);
    c.CheckBox_ExitMouse.Set_Checked(Read_Integer(Key_Exit_Mouse, 0) != 0);
    c.CheckBox_FPS.Set_Checked(Read_Integer(Key_Show_Fps, 0) != 0);
    c.CheckBox_Time.Set_Checked(Read_Integer(Key_Show_Time, 1) != 0);

    // Only the three saved speeds are known; anything else leaves the speed controls as they are.
    struct Speed {
        int percent;
        int up_down;
        const std::string& caption;
    };
    const Speed speeds[] = {{Percent_Slow, 0, Caption_Slow},
                            {Percent_Normal, 50, Caption_Normal},
                            {Percent_Fast, 100, Caption_Fast}};
    const int stored = Read_Integer(Key_Speed_Percent, Percent_Normal);
    for (const Speed& s : speeds) {
        if (stored == s.percent) {
            c.glProgressBar_Volume_SceneSpeed.Set_Percent(static_cast<std::uint8_t>(s.percent));
            c.UpDown1.Set_Position(s.up_down);
            c.glProgressBar_Volume_SceneSpeed.Set_Caption(s.caption);
        }
    }
}

void Save_Load_Config::Save_Config() {
    const Adjustment_Controls& c = controls_;
    const Speed_Band band = Band_Of(c.glProgressBar_Volume_SceneSpeed.Percent());

    const std::string& engine = files_.Controls_Path;
    Write_Integer(engine, Controls_Section, Key_Fps, c.CheckBox_FPS.Checked() ? 1 : 0);
    Write_Integer(engine, Controls_Section, Key_Clock, c.CheckBox_Time.Checked() ? 1 : 0);
    Write_Integer(engine, Controls_Section, Key_Mouse, c.CheckBox_ExitMouse.Checked() ? 1 : 0);
    Write_Integer(engine, Controls_Section, Key_Music_On, c.CheckBox_NoMusic.Checked() ? 0 : 1);
    Write_Integer(engine, Controls_Section, Key_Sound_On, c.CheckBox_NoSoundFX.Checked() ? 0 : 1);
    Write_Integer(engine, Controls_Section, Key_Music_Volume, Engine_Volume(c.TrackBar_Volume_Music));
    Write_Integer(engine, Controls_Section, Key_Sound_Volume, Engine_Volume(c.TrackBar_Volume_SoundFX));
    if (band != Speed_Band::None) {
        const int mode = band == Speed_Band::Slow ? 0 : band == Speed_Band::Normal ? 1 : 2;
        Write_Integer(engine, Controls_Section, Key_Speed_Mode, mode);
    }

    const std::string& dialog = files_.Adjustment_Path;
    Write_Integer(dialog, Adjustment_Section, Key_Music_Position, c.TrackBar_Volume_Music.Position());
    Write_Integer(dialog, Adjustment_Section, Key_Sound_Position, c.TrackBar_Volume_SoundFX.Position());
    Write_Integer(dialog, Adjustment_Section, Key_No_Music, c.CheckBox_NoMusic.Checked() ? 1 : 0);
    Write_Integer(dialog, Adjustment_Section, Key_No_Sound, c.CheckBox_NoSoundFX.Checked() ? 1 : 0);
    Write_Integer(dialog, Adjustment_Section, Key_Exit_Mouse, c.CheckBox_ExitMouse.Checked() ? 1 : 0);
    Write_Integer(dialog, Adjustment_Section, Key_Show_Fps, c.CheckBox_FPS.Checked() ? 1 : 0);
    Write_Integer(dialog, Adjustment_Section, Key_Show_Time, c.CheckBox_Time.Checked() ? 1 : 0);
    if (band != Speed_Band::None) {
        const int percent = band == Speed_Band::Slow     ? Percent_Slow
                            : band == Speed_Band::Normal ? Percent_Normal
                                                         : Percent_Fast;
        Write_Integer(dialog, Adjustment_Section, Key_Speed_Percent, percent);
    }
}

void Save_Load_Config::Erase_Config() {
    if (!store_.Erase_Section(files_.Controls_Path, Controls_Section)) {
        throw Config_Write_Error(files_.Controls_Path);
    }
    if (!store_.Erase_Section(files_.Adjustment_Path, Adjustment_Section)) {
        throw Config_Write_Error(files_.Adjustment_Path);
    }
}

void Save_Load_Config::Apply_Settings() {
    store_.Delete_File(files_.Controls_Path);
    store_.Delete_File(files_.Adjustment_Path);
    Save_Config();
}

} // namespace saver
