// Configuration mode with the skin: the settings window dressed by DialogSkin, grown open, then the
// application's message loop until the dialog ends the application.
#pragma once

#include "dialog/win32/dialog_entry.h"

namespace dialog::skin::win32 {

// Returns the program's exit code: 0, or 1 when the skin could not be built from a damaged resource (the
// error has then been shown in a message box).
int RunSkinnedDialog(const dialog::win32::DialogStart& start);

} // namespace dialog::skin::win32
