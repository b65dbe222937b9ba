// frostvale3d: the screen-saver program. Finds its install folder, reads the screen-saver command line and
// runs one mode to its end.
#include "saver/win32/configuration_mode.h"
#include "saver/win32/fullscreen_mode.h"
#include "saver/win32/password_change.h"
#include "saver/win32/preview_mode.h"
#include "saver/win32/registry.h"

#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace saver;
    ShowCursor(TRUE);
    try {
        std::vector<std::string> arguments(__argv + 1, __argv + __argc);
        const StartupState state = MakeStartupState(win32::ReadInstallPathValue(), arguments);
        if (state.saverMode == "a") {
            win32::PasswordChange(arguments);
        } else if (state.saverMode == "p") {
            win32::PreviewMode(state);
        } else if (state.saverMode == "c") {
            return win32::ConfigurationMode(state);
        } else {
            win32::FullscreenMode(state);
            ShowCursor(TRUE);
        }
    } catch (const std::exception& e) {
        // An error that escapes every mode ends the program with the platform's unhandled-error report.
        MessageBoxA(nullptr, e.what(), "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
    return 0;
}
