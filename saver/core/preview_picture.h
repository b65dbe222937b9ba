// Which preview pictures the program carries and what their resources are called.
#pragma once

#include <string>

namespace saver {

inline constexpr int kPreviewPictureCount = 5;

// Resource name of preview picture n (0..4); resource names are matched without regard to case.
std::string PreviewResourceName(int n);

} // namespace saver
