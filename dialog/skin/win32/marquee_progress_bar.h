// MarqueeProgressBar: a common-controls progress bar in marquee mode (needs the version 6 common controls,
// which the program's manifest requests).
#pragma once

#include <windows.h>

namespace dialog::skin::win32 {

class MarqueeProgressBar {
  public:
    // Creates the bar hidden as a child of parent, with the marquee style bit added, in green.
    MarqueeProgressBar(HWND parent, int x, int y, int width, int height, int id);
    ~MarqueeProgressBar();
    MarqueeProgressBar(const MarqueeProgressBar&) = delete;
    MarqueeProgressBar& operator=(const MarqueeProgressBar&) = delete;

    HWND Window() const { return window_; }
    bool Active() const { return active_; }

    void SetActive(bool active);
    void SetAnimationSpeed(int milliseconds);

  private:
    void UpdateMarquee();

    HWND window_ = nullptr;
    bool active_ = false;
    int animationSpeed_ = 0;
};

} // namespace dialog::skin::win32
