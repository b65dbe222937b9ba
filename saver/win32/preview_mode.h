// Preview mode: one still picture in the host's preview pane, repainted every 100 ms until the host goes.
#pragma once

#include "pictures/picture.h"
#include "saver/core/startup.h"

#include <windows.h>

namespace saver::win32 {

// Stretches the picture onto destWidth x destHeight at the device context's origin.
void PaintPreviewPicture(HDC dc, const pictures::Picture& picture, int destWidth, int destHeight);

// Decodes preview picture n (0..4) from the resources of module (by default the running program) and paints
// its pure blue white. Throws std::runtime_error when the resource is missing or cannot be decoded.
pictures::Picture LoadPreviewPicture(int n, HMODULE module = nullptr);

// Runs until the host window (parentWindow) is closed or destroyed. Ends at once when it is not a window.
void PreviewMode(const StartupState& state);

} // namespace saver::win32
