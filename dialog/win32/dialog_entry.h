// Configuration mode's entry into the settings dialog: creates AdjustmentForm as the application's only
// window, runs the message loop until the dialog ends the application, and returns the exit code.
#pragma once

#include "dialog/model/adjustment_model.h"
#include "settings/settings_model.h"

#include <windows.h>

namespace dialog::win32 {

struct DialogStart {
    HINSTANCE instance = nullptr;
    settings::ProfileStore* store = nullptr; // the system's private-profile functions
    settings::SettingsFiles files;           // installPath + the two file names from the string resources
    DialogPaths paths;                       // infoPath, the help file name, the two web addresses
};

class AdjustmentForm;
struct FormSetup;

// The form's set-up for a start of configuration mode, with the default hooks.
FormSetup SetupFor(const DialogStart& start);
// The application's message loop for the form, until the quit message; returns the exit code 0.
int RunMessageLoop(AdjustmentForm& form);

} // namespace dialog::win32
