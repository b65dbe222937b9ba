// TMarqueeProgressBar: a common-controls progress bar in marquee mode (needs the version 6 common controls,
// which the program's manifest requests).
#pragma once

#include <windows.h>

namespace skin::win32 {

class TMarqueeProgressBar {
  public:
    // Creates the bar hidden as a child of parent, with the marquee style bit added; BarColor starts green.
    TMarqueeProgressBar(HWND parent, int x, int y, int width, int height, int id);
    ~TMarqueeProgressBar();
    TMarqueeProgressBar(const TMarqueeProgressBar&) = delete;
    TMarqueeProgressBar& operator=(const TMarqueeProgressBar&) = delete;

    HWND Window() const { return window_; }
    bool Active() const { return active_; }
    int AnimationSpeed() const { return animation_speed_; }
    COLORREF BarColor() const { return bar_color_; }

    void Set_Active(bool active);
    void Set_AnimationSpeed(int milliseconds);
    // Sent as stored: system colours are not converted.
    void Set_BarColor(COLORREF colour);

  private:
    void Update_Marquee();

    HWND window_ = nullptr;
    bool active_ = false;
    int animation_speed_ = 0;
    COLORREF bar_color_ = RGB(0, 128, 0);
};

} // namespace skin::win32
