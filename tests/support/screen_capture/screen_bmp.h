// What the screen (or a window) shows in an area, as pixels or as a 24-bit BMP file: screenshots and screen
// checks under Wine's virtual display without extra X tools.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace screen_capture {

// The pixels of an area of a device context (the screen's, a window's), top row first, each 0x00RRGGBB.
std::vector<std::uint32_t> AreaPixels(HDC source, int left, int top, int width, int height);

// Such pixels as a bottom-up 24-bit BMP file; false when the file cannot be written.
bool SavePixelsBmp(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path);

// False when the file cannot be written.
bool SaveScreenAreaBmp(int left, int top, int width, int height, const std::string& path);

// The area's pixels, top row first, each 0x00RRGGBB.
std::vector<std::uint32_t> ScreenAreaPixels(int left, int top, int width, int height);

} // namespace screen_capture
