// Helpers for the Windows tests: temporary folders, files, registry values, and child processes of the real
// program started and watched from the test.
#pragma once

#include "file_contents.h"
#include "child_process.h"
#include "install_value_override.h"
#include "message_pump.h"
#include "picture.h"
#include "test_folders.h"
#include "window_queries.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saver::testing {

// The five preview pictures decoded from frostvale3d.scr's resources, pure blue painted white.
std::vector<Picture> ExpectedPreviews();

// What the screen shows in a rectangle, as 0x00RRGGBB pixels, top row first.
std::vector<std::uint32_t> GrabScreen(const RECT& area);

// Index of the picture equal to the pixels, or -1.
int ShownPicture(const std::vector<std::uint32_t>& pixels, const std::vector<Picture>& pictures);

} // namespace saver::testing
