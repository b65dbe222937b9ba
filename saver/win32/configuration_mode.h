// Configuration mode: the application title, then the settings dialog until it ends the program.
#pragma once

#include "startup.h"

#include <windows.h>

namespace saver::win32 {

inline constexpr char kApplicationClassName[] = "Frostvale Application Window";

// Returns the program's exit code.
int ConfigurationMode(const StartupState& state);

// The settings dialog's entry point: shows the skinned dialog and runs the message loop until the dialog
// ends the application; returns the exit code.
int RunSettingsDialog(const StartupState& state, HWND applicationWindow);

} // namespace saver::win32
