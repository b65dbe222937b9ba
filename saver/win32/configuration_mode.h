// Configuration mode: the application title, then the settings dialog until it ends the program.
#pragma once

#include "startup.h"

#include <windows.h>

namespace saver::win32 {

inline constexpr char Application_Class_Name[] = "Frostvale Application Window";

// Returns the program's exit code.
int Configuration_Mode(const Startup_State& state);

// The settings dialog's entry point: shows the skinned dialog and runs the message loop until the dialog
// ends the application; returns the exit code.
int Run_Settings_Dialog(const Startup_State& state, HWND application_window);

} // namespace saver::win32
