// frostvale3d: the screen-saver program. Finds its install folder, reads the screen-saver command line and
// runs one mode to its end.
#include "configuration_mode.h"
#include "fullscreen_mode.h"
#include "password_change.h"
#include "preview_mode.h"
#include "registry.h"

#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace saver;
    ShowCursor(TRUE);
    try {
        std::vector<std::string> arguments(__argv + 1, __argv + __argc);
        const Startup_State state = Make_Startup_State(win32::Read_Install_Path_Value(), arguments);
        if (state.Saver_Mode == "a") {
            win32::Password_Change(arguments);
        } else if (state.Saver_Mode == "p") {
            win32::Preview_Mode(state);
        } else if (state.Saver_Mode == "c") {
            return win32::Configuration_Mode(state);
        } else {
            win32::Fullscreen_Mode(state);
            ShowCursor(TRUE);
        }
    } catch (const std::exception& e) {
        // An error that escapes every mode ends the program with the platform's unhandled-error report.
        MessageBoxA(nullptr, e.what(), "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
    return 0;
}
