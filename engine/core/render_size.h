// The internal resolution: the frame is drawn at the screen's size divided by a whole number and stretched
// onto the screen. The divisor starts where a frame is at most kStartWidth wide and grows while frames are
// slow, never making the frame narrower than kSmallestWidth.
#pragma once

namespace engine {

class RenderSize {
  public:
    static constexpr int kStartWidth = 960;
    static constexpr int kSmallestWidth = 320;
    static constexpr double kSlowFrameMs = 40.0; // below 25 frames a second
    static constexpr int kFramesPerVerdict = 8;

    RenderSize(int screenWidth, int screenHeight);
    int Width() const { return (screenWidth_ + divisor_ - 1) / divisor_; }
    int Height() const { return (screenHeight_ + divisor_ - 1) / divisor_; }
    // Feeds one frame's drawing time; true when the size changed (the caller then makes a new frame).
    bool Observe(double frameMs);

  private:
    bool CanShrink() const { return (screenWidth_ + divisor_) / (divisor_ + 1) >= kSmallestWidth; }
    int screenWidth_, screenHeight_;
    int divisor_ = 1;
    int frames_ = 0;
    double totalMs_ = 0;
};

} // namespace engine
