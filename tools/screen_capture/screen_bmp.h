// Saves what the screen shows in an area as a 24-bit BMP file: screenshots under Wine's virtual display
// without extra X tools.
#pragma once

#include <string>

namespace screenCapture {

// False when the file cannot be written.
bool SaveScreenAreaBmp(int left, int top, int width, int height, const std::string& path);

} // namespace screenCapture
