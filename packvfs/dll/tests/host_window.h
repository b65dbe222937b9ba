// The engine stand-in's main window ("Blitz Runtime Class") and reading back what was painted on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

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

// The window's pixels (frame included), top row first, as 0x00RRGGBB.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool SaveBmp(const std::string& path) const;
};

Capture CaptureWindow(HWND window);

// Pixels of a 24-bit BMP file, in the same form.
Capture LoadBmp(const std::string& path);

} // namespace standin
