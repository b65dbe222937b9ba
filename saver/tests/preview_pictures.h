// The preview pictures as the Windows tests expect to see them, and what the screen shows in their place.
#pragma once

#include "pictures/picture.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace saver::testing {

// The five preview pictures decoded from frostvale3d.scr's resources, pure blue painted white.
std::vector<pictures::Picture> ExpectedPreviews();

// What the screen shows in a rectangle, as 0x00RRGGBB pixels, top row first.
std::vector<std::uint32_t> GrabScreen(const RECT& area);

// Index of the picture equal to the pixels, or -1.
int ShownPicture(const std::vector<std::uint32_t>& pixels, const std::vector<pictures::Picture>& pictures);

} // namespace saver::testing
