// Saves what the screen shows in an area as a 24-bit BMP file: screenshots under Wine's virtual display
// without extra X tools.
#pragma once

#include <string>

namespace screen_capture {

// False when the file cannot be written.
bool Save_Screen_Area_Bmp(int left, int top, int width, int height, const std::string& path);

} // namespace screen_capture
