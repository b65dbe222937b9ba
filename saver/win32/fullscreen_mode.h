// Full-screen mode: start the engine in the install folder and stay, invisible, while its window is in front.
#pragma once

#include "startup.h"

namespace saver::win32 {

inline constexpr char Engine_File_Name[] = "zero.exe";

void Fullscreen_Mode(const Startup_State& state);

} // namespace saver::win32
