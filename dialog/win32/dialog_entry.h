// Configuration mode's entry into the settings dialog: after the form (AdjustmentForm, made from its
// FormSetup) is shown as the application's only window, the message loop runs until the dialog ends the
// application.
#pragma once

#include <windows.h>

namespace dialog::win32 {

class AdjustmentForm;

// The application's message loop for the form, until the quit message; returns the exit code 0.
int RunMessageLoop(AdjustmentForm& form);

} // namespace dialog::win32
