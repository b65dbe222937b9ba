#include "engine/core/frame_pacer.h"

namespace engine {

FramePacer::FramePacer(int refreshHz) : hz_(refreshHz > 0 ? refreshHz : kFallbackHz), period_(1.0 / hz_) {}

double FramePacer::WaitBefore(double now) const {
    const double wait = due_ - now;
    return started_ && wait > kEarlySlackSeconds ? wait : 0.0;
}

void FramePacer::Started(double now) {
    // On the grid while at most a period late; a longer delay re-anchors the grid at this frame.
    due_ = started_ && now < due_ + period_ ? due_ + period_ : now + period_;
    started_ = true;
}

bool FramePacer::WaitForNextFrame(FrameClock& clock) {
    for (double wait = WaitBefore(clock.Now()); wait > 0; wait = WaitBefore(clock.Now())) {
        if (!clock.WaitFor(wait)) {
            return false;
        }
    }
    Started(clock.Now());
    return true;
}

} // namespace engine
