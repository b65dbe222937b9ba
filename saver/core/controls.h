// Portable model of the settings dialog's controls that the settings files read and write.
//
// Each control holds its value and one change hook. A setter runs the hook only when the value really
// changes, the way a track bar fires its change event or a check box its click event: the dialog plugs its
// handlers (and its widget updates) into these hooks. Initial values are the controls' design state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace saver {

using Change_Hook = std::function<void()>;

// A vertical track bar 0..100; the top end (position 0) is the loudest.
class Track_Bar {
  public:
    static constexpr int Min = 0;
    static constexpr int Max = 100;

    explicit Track_Bar(int position) : position_(position) {}
    int Position() const { return position_; }
    // Limits to Min..Max, then runs OnChange when the position moved.
    void Set_Position(int position);
    // Asks the view to redraw the bar (no state changes).
    void Repaint() const;

    Change_Hook OnChange;
    Change_Hook OnRepaint;

  private:
    int position_;
};

class Check_Box {
  public:
    explicit Check_Box(bool checked) : checked_(checked) {}
    bool Checked() const { return checked_; }
    // Runs OnClick when the state flips.
    void Set_Checked(bool checked);

    Change_Hook OnClick;

  private:
    bool checked_;
};

class Label {
  public:
    explicit Label(std::string caption) : caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void Set_Caption(const std::string& caption);

    Change_Hook OnChange;

  private:
    std::string caption_;
};

// The gradient indicator with a byte percent and a caption.
class Progress_Bar {
  public:
    Progress_Bar(std::uint8_t percent, std::string caption)
        : percent_(percent), caption_(std::move(caption)) {}
    std::uint8_t Percent() const { return percent_; }
    const std::string& Caption() const { return caption_; }
    void Set_Percent(std::uint8_t percent);
    void Set_Caption(const std::string& caption);

    Change_Hook OnChange; // percent or caption changed: redraw

  private:
    std::uint8_t percent_;
    std::string caption_;
};

// The camera-speed arrows: 0..100 in steps of 50, no wrap.
class Up_Down {
  public:
    static constexpr int Min = 0;
    static constexpr int Max = 100;
    static constexpr int Increment = 50;

    explicit Up_Down(int position) : position_(position) {}
    int Position() const { return position_; }
    // Limits to Min..Max; runs OnChange when the position moved (a redraw, not the arrow-click event).
    void Set_Position(int position);

    Change_Hook OnChange;

  private:
    int position_;
};

inline const std::string Caption_Slow = "Slow      ";
inline const std::string Caption_Normal = "Normal      ";
inline const std::string Caption_Fast = "Fast    ";

// The settings controls of the dialog, in their design state.
struct Adjustment_Controls {
    Track_Bar TrackBar_Volume_Music{50};
    Track_Bar TrackBar_Volume_SoundFX{50};
    Label Label35{"0"}; // music volume readout
    Label Label4{"0"};  // sound volume readout
    Check_Box CheckBox_NoMusic{false};
    Check_Box CheckBox_NoSoundFX{false};
    Check_Box CheckBox_ExitMouse{false};
    Check_Box CheckBox_FPS{false};
    Check_Box CheckBox_Time{true};
    Progress_Bar glProgressBar_Volume_SceneSpeed{50, Caption_Normal};
    Up_Down UpDown1{50};
};

enum class Speed_Band { None, Slow, Normal, Fast };

// Band of the camera-speed percent: 0..10 Slow, 40..60 Normal, 90..100 Fast, else none.
Speed_Band Band_Of(int percent);

} // namespace saver
