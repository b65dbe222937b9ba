// Configuration mode: the application title, then the settings dialog until it ends the program.
#pragma once

#include "startup.h"

#include <windows.h>

namespace saver::win32 {

inline constexpr char Application_Class_Name[] = "Frostvale Application Window";

void Configuration_Mode(const Startup_State& state);

// The settings dialog's entry point: shows the dialog and runs the message loop until the dialog ends the
// application. For now a plain window that loads the settings and saves them when it is closed.
void Run_Settings_Dialog(const Startup_State& state, HWND application_window);

} // namespace saver::win32
