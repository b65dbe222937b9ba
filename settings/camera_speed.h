// The camera speed: one row per speed holding every number that stands for it in the dialog (arrows, caption,
// indicator), in both settings files (saved percent, band, engine mode) and in the engine (travel factor).
#pragma once

#include <cstdint>
#include <string_view>

namespace settings {

// The engine's speed modes; the value is what "Controls.cfg" holds under "speed_mo".
enum class CameraSpeed { Slow = 0, Normal = 1, Fast = 2 };

struct CameraSpeedRow {
    CameraSpeed speed;
    int arrows;                   // the up-down arrows' position
    std::string_view caption;     // the indicator's caption, trailing blanks included
    int savedPercent;             // the indicator percent "ControlsAdj.cfg" holds for it
    int bandLow, bandHigh;        // the indicator percents that are saved as this speed
    std::uint8_t indicatorTarget; // where the arrows send the indicator
    double factor;                // how far the camera travels per second relative to Normal
};

// The indicator moves this many percent per tick towards its target and stops one step past it.
inline constexpr std::uint8_t kIndicatorStep = 2;

// In the order of the arrows and of the engine's modes.
inline constexpr CameraSpeedRow kCameraSpeeds[] = {
    {CameraSpeed::Slow, 0, "Slow      ", 1, 0, 10, 3, 0.5},
    {CameraSpeed::Normal, 50, "Normal      ", 55, 40, 60, 50, 1.0},
    {CameraSpeed::Fast, 100, "Fast    ", 100, 90, 100, 98, 2.0},
};

// The arrows step from one row to the next, without wrapping.
inline constexpr int kSpeedArrowsMin = kCameraSpeeds[0].arrows;
inline constexpr int kSpeedArrowsMax = kCameraSpeeds[2].arrows;
inline constexpr int kSpeedArrowsStep = kCameraSpeeds[1].arrows - kCameraSpeeds[0].arrows;

constexpr const CameraSpeedRow& RowOf(CameraSpeed speed) {
    return kCameraSpeeds[static_cast<int>(speed)];
}

// The first row that matches; nothing when none does.
template <typename Matches>
constexpr const CameraSpeedRow* FindRow(Matches matches) {
    for (const CameraSpeedRow& row : kCameraSpeeds) {
        if (matches(row)) {
            return &row;
        }
    }
    return nullptr;
}

// The row whose band holds percent; nothing between the bands (the indicator is still moving).
constexpr const CameraSpeedRow* BandOf(int percent) {
    return FindRow(
        [=](const CameraSpeedRow& row) { return percent >= row.bandLow && percent <= row.bandHigh; });
}

// The row saved as percent in "ControlsAdj.cfg"; nothing for any other percent.
constexpr const CameraSpeedRow* RowSavedAs(int percent) {
    return FindRow([=](const CameraSpeedRow& row) { return row.savedPercent == percent; });
}

// The row of the arrows' position; nothing between the steps.
constexpr const CameraSpeedRow* RowAtArrows(int arrows) {
    return FindRow([=](const CameraSpeedRow& row) { return row.arrows == arrows; });
}

// The row of an engine mode from "Controls.cfg"; nothing for a value that is no mode.
constexpr const CameraSpeedRow* RowOfMode(int mode) {
    return FindRow([=](const CameraSpeedRow& row) { return static_cast<int>(row.speed) == mode; });
}

constexpr bool RowsAreConsistent() {
    for (int i = 0; i < 3; ++i) {
        const CameraSpeedRow& row = kCameraSpeeds[i];
        // Rows sit at their mode, the arrows' positions are even steps, and a saved percent reads back as
        // its own speed.
        if (static_cast<int>(row.speed) != i || row.arrows != kSpeedArrowsMin + i * kSpeedArrowsStep ||
            BandOf(row.savedPercent) != &row) {
            return false;
        }
        // Wherever the indicator stops (up to one step past its target: below it when falling to any speed
        // but Fast, above it when rising to any but Slow), it is inside the band.
        if (i != 2 && BandOf(row.indicatorTarget - kIndicatorStep) != &row) {
            return false;
        }
        if (i != 0 && BandOf(row.indicatorTarget + kIndicatorStep) != &row) {
            return false;
        }
    }
    return true;
}
static_assert(RowsAreConsistent());

} // namespace settings
