// The values the settings dialog's controls show, which the settings files read and write.
//
// Plain data: whoever changes a value also carries out what the change means (the dialog model does, and
// finds what changed by comparing values). Initial values are the controls' design state.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

// The volume sliders are vertical track bars 0..100; the top end (position 0) is the loudest.
inline constexpr int kVolumeSliderMin = 0;
inline constexpr int kVolumeSliderMax = 100;

// The camera-speed arrows: 0..100 in steps of 50, no wrap.
inline constexpr int kSpeedArrowsMin = 0;
inline constexpr int kSpeedArrowsMax = 100;
inline constexpr int kSpeedArrowsStep = 50;

inline const std::string kCaptionSlow = "Slow      ";
inline const std::string kCaptionNormal = "Normal      ";
inline const std::string kCaptionFast = "Fast    ";

// The settings controls of the dialog, in their design state.
struct AdjustmentControls {
    int musicVolumePosition = 50;
    int soundFxVolumePosition = 50;
    std::string musicVolumeReadout = "0";
    std::string soundFxVolumeReadout = "0";
    bool muteMusic = false;
    bool muteSoundFx = false;
    bool exitOnMouseMove = false;
    bool showFps = false;
    bool showClock = true;
    std::uint8_t cameraSpeedPercent = 50; // the gradient indicator's byte percent
    std::string cameraSpeedCaption = kCaptionNormal;
    int cameraSpeedArrows = 50;

    friend bool operator==(const AdjustmentControls&, const AdjustmentControls&) = default;
};

enum class SpeedBand { None, Slow, Normal, Fast };

// Band of the camera-speed percent: 0..10 Slow, 40..60 Normal, 90..100 Fast, else none.
SpeedBand BandOf(int percent);

} // namespace settings
