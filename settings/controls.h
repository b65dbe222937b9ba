// The values the settings dialog's controls show, which the settings files read and write.
//
// Plain data: whoever changes a value also carries out what the change means (the dialog model does, and
// finds what changed by comparing values). Initial values are the controls' design state.
#pragma once

#include "settings/camera_speed.h"

#include <cstdint>
#include <string>

namespace settings {

// The volume sliders are vertical track bars 0..100; the top end (position 0) is the loudest.
inline constexpr int kVolumeSliderMin = 0;
inline constexpr int kVolumeSliderMax = 100;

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
    // The camera speed rests at Normal: the arrows' position, the caption, and the indicator where the arrows
    // send it.
    std::uint8_t cameraSpeedPercent =
        RowOf(CameraSpeed::Normal).indicatorTarget; // the indicator's byte percent
    std::string cameraSpeedCaption = std::string(RowOf(CameraSpeed::Normal).caption);
    int cameraSpeedArrows = RowOf(CameraSpeed::Normal).arrows;

    friend bool operator==(const AdjustmentControls&, const AdjustmentControls&) = default;
};

} // namespace settings
