// Configuration mode with the skin: the settings window dressed by DialogSkin, grown open, then the
// application's message loop until the dialog ends the application.
#pragma once

#include "dialog/win32/adjustment_form.h"

namespace dialog::skin::win32 {

// Makes the form from setup (its first-show hook becomes the skin's opening). Returns the program's exit
// code: 0, or 1 when the skin could not be built from a damaged resource (the error has then been shown in a
// message box).
int RunSkinnedDialog(dialog::win32::FormSetup setup);

} // namespace dialog::skin::win32
