// Pictures as the Windows tests read them: what the screen, a window, a device context or a bitmap shows, or
// what some drawing paints into a memory picture, as pixels; and 24-bit BMP files, written (screenshots) and
// read (expected pictures). Under Wine's virtual display this needs no extra X tools.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Pixels top row first, each 0x00RRGGBB. GDI's colours (RGB(r, g, b), GetPixel) are 0x00BBGGRR instead:
// compare them with Colour().
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    // The pixel as a GDI colour.
    COLORREF Colour(int x, int y) const {
        const std::uint32_t p = At(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // As a bottom-up 24-bit BMP file; false when the file cannot be written.
    bool SaveBmp(const std::string& path) const;
};

// An area of a device context (the screen's, a window's, a memory context).
Pixels AreaPixels(HDC source, int left, int top, int width, int height);
// An area of the screen.
Pixels ScreenPixels(int left, int top, int width, int height);
Pixels ScreenPixels(const RECT& area);
// A whole window, frame included, as its window device context reads it.
Pixels WindowPixels(HWND window);
// What `paint` draws into a 32-bit memory picture of the given size that starts filled with `background`
// (so colours read back exactly, whatever the screen's depth).
Pixels PaintedPixels(int width, int height, COLORREF background, const std::function<void(HDC)>& paint);
// A bitmap's pixels.
Pixels BitmapPixels(HBITMAP bitmap);

// A 24-bit BMP file (bottom-up or top-down); empty when it cannot be read.
Pixels LoadBmp(const std::string& path);

} // namespace test_support
