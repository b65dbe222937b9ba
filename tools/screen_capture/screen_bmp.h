// What the screen shows in an area, as pixels or as a 24-bit BMP file: screenshots and screen checks under
// Wine's virtual display without extra X tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screenCapture {

// False when the file cannot be written.
bool SaveScreenAreaBmp(int left, int top, int width, int height, const std::string& path);

// The area's pixels, top row first, each 0x00RRGGBB.
std::vector<std::uint32_t> ScreenAreaPixels(int left, int top, int width, int height);

} // namespace screenCapture
