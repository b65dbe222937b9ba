// Configuration mode: the settings dialog until it ends the program.
#pragma once

#include "saver/core/startup.h"

#include <windows.h>

namespace saver::win32 {

// Shows the skinned settings dialog and runs the message loop until the dialog ends the program; returns
// the program's exit code.
int ConfigurationMode(const StartupState& state);

} // namespace saver::win32
