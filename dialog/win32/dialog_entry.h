// Configuration mode's entry into the settings dialog: creates Adjustment_Form as the application's only
// window, runs the message loop until the dialog ends the application, and returns the exit code.
#pragma once

#include "adjustment_model.h"
#include "settings_model.h"

#include <windows.h>

namespace dialog::win32 {

struct Dialog_Start {
    HINSTANCE Instance = nullptr;
    saver::Profile_Store* Store = nullptr; // the system's private-profile functions
    saver::Settings_Files Files;           // Install_Path + the two file names from the string resources
    Dialog_Paths Paths;                    // Info_Path, the help file name, the two web addresses
};

int Run_Adjustment_Dialog(const Dialog_Start& start);

class Adjustment_Form;
struct Form_Setup;

// The form's set-up for a start of configuration mode, with the default hooks.
Form_Setup Setup_For(const Dialog_Start& start);
// The application's message loop for the form, until the quit message; returns the exit code 0.
int Run_Message_Loop(Adjustment_Form& form);

} // namespace dialog::win32
