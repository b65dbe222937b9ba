/*
 * Loads, saves, erases and reapplies the settings through a key-value store addressed by file,
 * section and key. The engine's values live in one file and the dialog's values in another.
 * Loading reads only the dialog's file and feeds the values into the controls through their
 * setters, so the change hooks update the view. Saving writes both files from the same controls.
 * Any failed write or section erase throws ConfigWriteError naming the file.
 */
#include "settings_model.h"

#include <algorithm>
#include <limits>

namespace saver {

namespace {

// Keys of "Controls.cfg", in the order they are written.
const std::string keyFps = "fpsch_on";
const std::string keyClock = "clock_on";
const std::string keyMouse = "mouse_on";
const std::string keyMusicOn = "music_on";
const std::string keySoundOn = "sound_on";
const std::string keyMusicVolume = "music_vo";
const std::string keySoundVolume = "sound_vo";
const std::string keySpeedMode = "speed_mo";

// Keys of "ControlsAdj.cfg": each name has one blank before its dot.
const std::string keyMusicPosition = "TrackBar_Volume_Music .Position";
const std::string keySoundPosition = "TrackBar_Volume_SoundFX .Position";
const std::string keyNoMusic = "CheckBox_NoMusic .Checked/UnChecked";
const std::string keyNoSound = "CheckBox_NoSoundFX .Checked/UnChecked";
const std::string keyExitMouse = "CheckBox_ExitMouse .Checked/UnChecked";
const std::string keyShowFps = "CheckBox_FPS .Checked/UnChecked";
const std::string keyShowTime = "CheckBox_Time .Checked/UnChecked";
const std::string keySpeedPercent = "glProgressBar_Volume_SceneSpeed .Percent";

// Bar position used when a volume key is missing or unreadable; the readout then shows 100 - 65 =
// 35.
constexpr int kDefaultPosition = 65;
constexpr int kPercentSlow = 1;
constexpr int kPercentNormal = 55;
constexpr int kPercentFast = 100;

// The engine's volume scale is 10..99; the bar's top end is the loudest.
int EngineVolume(const TrackBar& bar) {
    // Inverts the bar and clamps the result to the engine range: position 50 gives 50, position 0
    // gives 99, and position 95 gives 10.
    return std::clamp(TrackBar::kMax - bar.Position(), 10, 99);
}

int DigitValue(char c) {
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

ConfigWriteError::ConfigWriteError(const std::string& fullPath)
    : std::runtime_error("Unable to write to " + fullPath) {}

// Reads an optional sign, an optional 0x prefix and at least one digit. Any other character, an
// empty digit run or a value past the limit gives nothing.
std::optional<std::int32_t> ParseProfileInteger(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix needs a digit after it, so "0x" alone is read as decimal and fails at the x.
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
    // The decimal limit is one higher when negative, so "-2147483648" is accepted while
    // "2147483648" is rejected.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    if (base == 16) {
        // Reinterprets the 32-bit pattern, so "0xFFFFFFFF" becomes -1. A leading minus then
        // negates it, giving 1 for "-0xFFFFFFFF".
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

int SaveLoadConfig::ReadInteger(const std::string& key, int defaultValue) {
    // A missing key or unparsable text yields defaultValue.
    const auto text = store_.ReadString(files_.adjustmentPath, kAdjustmentSection, key);
    if (!text) {
        return defaultValue;
    }
    return ParseProfileInteger(*text).value_or(defaultValue);
}

void SaveLoadConfig::WriteInteger(const std::string& file, const std::string& section, const std::string& key,
                                  int value) {
    // A failed write throws, so keys already written earlier in the same save remain in the file.
    if (!store_.WriteString(file, section, key, std::to_string(value))) {
        throw ConfigWriteError(file);
    }
}

void SaveLoadConfig::LoadConfig() {
    AdjustmentControls& c = controls_;
    c.musicVolumeSlider.SetPosition(ReadInteger(keyMusicPosition, kDefaultPosition));
    c.soundFxVolumeSlider.SetPosition(ReadInteger(keySoundPosition, kDefaultPosition));
    // Readouts are set after the positions because they show the inverted position. Repaint
    // follows because OnChange fires only when the position moved.
    c.musicVolumeReadout.SetCaption(std::to_string(TrackBar::kMax - c.musicVolumeSlider.Position()));
    c.musicVolumeSlider.Repaint();
    c.soundFxVolumeReadout.SetCaption(std::to_string(TrackBar::kMax - c.soundFxVolumeSlider.Position()));
    c.soundFxVolumeSlider.Repaint();
    c.muteMusicBox.SetChecked(ReadInteger(keyNoMusic, 0) != 0);
    c.muteSoundFxBox.SetChecked(ReadInteger(keyNoSound, 0) != 0);
    c.exitOnMouseMoveBox.SetChecked(ReadInteger(keyExitMouse, 0) != 0);
    c.showFpsBox.SetChecked(ReadInteger(keyShowFps, 0) != 0);
    c.showClockBox.SetChecked(ReadInteger(keyShowTime, 1) != 0);

    // Only the three saved speeds are known; anything else leaves the speed controls as they are.
    struct Speed {
        int percent;
        int upDown;
        const std::string& caption;
    };
    const Speed speeds[] = {{kPercentSlow, 0, kCaptionSlow},
                            {kPercentNormal, 50, kCaptionNormal},
                            {kPercentFast, 100, kCaptionFast}};
    // Only exact matches apply. A stored 55 sets percent 55, arrows 50 and the Normal caption, and
    // a missing key falls back to 55. A stored 50 leaves all three speed controls unchanged.
    const int stored = ReadInteger(keySpeedPercent, kPercentNormal);
    for (const Speed& s : speeds) {
        if (stored == s.percent) {
            c.cameraSpeedIndicator.SetPercent(static_cast<std::uint8_t>(s.percent));
            c.cameraSpeedArrows.SetPosition(s.upDown);
            c.cameraSpeedIndicator.SetCaption(s.caption);
        }
    }
}

void SaveLoadConfig::SaveConfig() {
    const AdjustmentControls& c = controls_;
    // A percent inside a band is saved as that band's fixed value, so 45 is written as 55. Outside
    // every band, both speed keys are skipped.
    const SpeedBand band = BandOf(c.cameraSpeedIndicator.Percent());

    const std::string& engine = files_.controlsPath;
    WriteInteger(engine, kControlsSection, keyFps, c.showFpsBox.Checked() ? 1 : 0);
    WriteInteger(engine, kControlsSection, keyClock, c.showClockBox.Checked() ? 1 : 0);
    WriteInteger(engine, kControlsSection, keyMouse, c.exitOnMouseMoveBox.Checked() ? 1 : 0);
    // The engine keys say whether sound is on, so the mute boxes are written inverted.
    WriteInteger(engine, kControlsSection, keyMusicOn, c.muteMusicBox.Checked() ? 0 : 1);
    WriteInteger(engine, kControlsSection, keySoundOn, c.muteSoundFxBox.Checked() ? 0 : 1);
    WriteInteger(engine, kControlsSection, keyMusicVolume, EngineVolume(c.musicVolumeSlider));
    WriteInteger(engine, kControlsSection, keySoundVolume, EngineVolume(c.soundFxVolumeSlider));
    if (band != SpeedBand::None) {
        const int mode = band == SpeedBand::Slow ? 0 : band == SpeedBand::Normal ? 1 : 2;
        WriteInteger(engine, kControlsSection, keySpeedMode, mode);
    }

    const std::string& dialog = files_.adjustmentPath;
    WriteInteger(dialog, kAdjustmentSection, keyMusicPosition, c.musicVolumeSlider.Position());
    WriteInteger(dialog, kAdjustmentSection, keySoundPosition, c.soundFxVolumeSlider.Position());
    WriteInteger(dialog, kAdjustmentSection, keyNoMusic, c.muteMusicBox.Checked() ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, keyNoSound, c.muteSoundFxBox.Checked() ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, keyExitMouse, c.exitOnMouseMoveBox.Checked() ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, keyShowFps, c.showFpsBox.Checked() ? 1 : 0);
    WriteInteger(dialog, kAdjustmentSection, keyShowTime, c.showClockBox.Checked() ? 1 : 0);
    if (band != SpeedBand::None) {
        const int percent = band == SpeedBand::Slow     ? kPercentSlow
                            : band == SpeedBand::Normal ? kPercentNormal
                                                        : kPercentFast;
        WriteInteger(dialog, kAdjustmentSection, keySpeedPercent, percent);
    }
}

void SaveLoadConfig::EraseConfig() {
    // The engine's section is erased first; if that fails, the dialog's section is left untouched.
    if (!store_.EraseSection(files_.controlsPath, kControlsSection)) {
        throw ConfigWriteError(files_.controlsPath);
    }
    if (!store_.EraseSection(files_.adjustmentPath, kAdjustmentSection)) {
        throw ConfigWriteError(files_.adjustmentPath);
    }
}

void SaveLoadConfig::ApplySettings() {
    // Both files are removed first, so afterwards they hold only what SaveConfig writes. A speed
    // outside every band therefore leaves no speed key at all.
    store_.RemoveFile(files_.controlsPath);
    store_.RemoveFile(files_.adjustmentPath);
    SaveConfig();
}

} // namespace saver
