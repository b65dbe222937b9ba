// The engine stand-in's main window ("Blitz Runtime Class"), which the library paints its pictures on.
#pragma once

#include <windows.h>

namespace packvfs::testing {

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

// A shown top-level window of the engine's class; counts the WM_CLOSE requests it receives (and ignores
// them).
class HostWindow {
  public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return window_; }
    int CloseRequests() const;
    void Repaint(); // fills the whole window, frame included, with the background colour
    static COLORREF Background() { return RGB(40, 90, 40); }

  private:
    HWND window_ = nullptr;
};

} // namespace packvfs::testing
