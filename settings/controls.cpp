/*
 * Maps an indicator percent to its speed band.
 */
#include "settings/controls.h"

namespace settings {

// Example: 25 lies between bands and gives None; 55 gives Normal.
SpeedBand BandOf(int percent) {
    if (percent >= 0 && percent <= 10) {
        return SpeedBand::Slow;
    }
    if (percent >= 40 && percent <= 60) {
        return SpeedBand::Normal;
    }
    if (percent >= 90 && percent <= 100) {
        return SpeedBand::Fast;
    }
    return SpeedBand::None;
}

} // namespace settings
