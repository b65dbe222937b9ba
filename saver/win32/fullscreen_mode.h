// Full-screen mode: start the engine in the install folder and stay, invisible, while its window is in front.
#pragma once

#include "saver/core/startup.h"

namespace saver::win32 {

inline constexpr char kEngineFileName[] = "zero.exe";

void FullscreenMode(const StartupState& state);

} // namespace saver::win32
