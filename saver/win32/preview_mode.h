// Preview mode: one still picture in the host's preview pane, repainted every 100 ms until the host goes.
#pragma once

#include "picture.h"
#include "startup.h"

#include <windows.h>

namespace saver::win32 {

// Stretches the picture onto dest_width x dest_height at the device context's origin.
void Paint_Preview_Picture(HDC dc, const Picture& picture, int dest_width, int dest_height);

// Decodes preview picture n (0..4) from the program's resources and paints its pure blue white.
// Throws std::runtime_error when the resource is missing or cannot be decoded.
Picture Load_Preview_Picture(int n);

// Runs until the host window (Parent_Window) is closed or destroyed. Ends at once when it is not a window.
void Preview_Mode(const Startup_State& state);

} // namespace saver::win32
