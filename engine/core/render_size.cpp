/*
 * Chooses a render divisor: the constructor raises it until Width() is at most kStartWidth or
 * CanShrink() refuses, and Observe raises it by one when a window of kFramesPerVerdict frames
 * averages over kSlowFrameMs.
 */
#include "engine/core/render_size.h"

#include <algorithm>

namespace engine {

RenderSize::RenderSize(int screenWidth, int screenHeight)
    : screenWidth_(std::max(1, screenWidth)), screenHeight_(std::max(1, screenHeight)) {
    while (Width() > kStartWidth && CanShrink()) {
        ++divisor_;
    }
}

bool RenderSize::Observe(double frameMs) {
    totalMs_ += frameMs;
    if (++frames_ < kFramesPerVerdict) {
        return false;
    }
    const double average = totalMs_ / frames_;
    // Totals reset at every verdict, so each window is judged alone.
    frames_ = 0;
    totalMs_ = 0;
    if (average > kSlowFrameMs && CanShrink()) {
        ++divisor_;
        return true;
    }
    return false;
}

} // namespace engine
