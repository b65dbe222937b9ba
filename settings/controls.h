// Portable model of the settings dialog's controls that the settings files read and write.
//
// Each control holds its value and one change hook. A setter runs the hook only when the value really
// changes, the way a track bar fires its change event or a check box its click event: the dialog plugs its
// handlers (and its widget updates) into these hooks. Initial values are the controls' design state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace settings {

using ChangeHook = std::function<void()>;

// A vertical track bar 0..100; the top end (position 0) is the loudest.
class TrackBar {
  public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;

    explicit TrackBar(int position) : position_(position) {}
    int Position() const { return position_; }
    // Limits to kMin..kMax, then runs onChange when the position moved.
    void SetPosition(int position);
    // Asks the view to redraw the bar (no state changes).
    void Repaint() const;

    ChangeHook onChange;
    ChangeHook onRepaint;

  private:
    int position_;
};

class CheckBox {
  public:
    explicit CheckBox(bool checked) : checked_(checked) {}
    bool Checked() const { return checked_; }
    // Runs onClick when the state flips.
    void SetChecked(bool checked);

    ChangeHook onClick;

  private:
    bool checked_;
};

class Label {
  public:
    explicit Label(std::string caption) : caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    ChangeHook onChange;

  private:
    std::string caption_;
};

// The gradient indicator with a byte percent and a caption.
class ProgressBar {
  public:
    ProgressBar(std::uint8_t percent, std::string caption)
        : percent_(percent), caption_(std::move(caption)) {}
    std::uint8_t Percent() const { return percent_; }
    const std::string& Caption() const { return caption_; }
    void SetPercent(std::uint8_t percent);
    void SetCaption(const std::string& caption);

    ChangeHook onChange; // percent or caption changed: redraw

  private:
    std::uint8_t percent_;
    std::string caption_;
};

// The camera-speed arrows: 0..100 in steps of 50, no wrap.
class UpDown {
  public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;
    static constexpr int kIncrement = 50;

    explicit UpDown(int position) : position_(position) {}
    int Position() const { return position_; }
    // Limits to kMin..kMax; runs onChange when the position moved (a redraw, not the arrow-click event).
    void SetPosition(int position);

    ChangeHook onChange;

  private:
    int position_;
};

inline const std::string kCaptionSlow = "Slow      ";
inline const std::string kCaptionNormal = "Normal      ";
inline const std::string kCaptionFast = "Fast    ";

// The settings controls of the dialog, in their design state.
struct AdjustmentControls {
    TrackBar musicVolumeSlider{50};
    TrackBar soundFxVolumeSlider{50};
    Label musicVolumeReadout{"0"};   // music volume readout
    Label soundFxVolumeReadout{"0"}; // sound volume readout
    CheckBox muteMusicBox{false};
    CheckBox muteSoundFxBox{false};
    CheckBox exitOnMouseMoveBox{false};
    CheckBox showFpsBox{false};
    CheckBox showClockBox{true};
    ProgressBar cameraSpeedIndicator{50, kCaptionNormal};
    UpDown cameraSpeedArrows{50};
};

enum class SpeedBand { None, Slow, Normal, Fast };

// Band of the camera-speed percent: 0..10 Slow, 40..60 Normal, 90..100 Fast, else none.
SpeedBand BandOf(int percent);

} // namespace settings
