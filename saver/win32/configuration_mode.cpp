#include "configuration_mode.h"

#include "profile_store.h"
#include "resources.h"
#include "skinned_dialog.h"
#include "resource_ids.h"

namespace saver::win32 {

namespace {
// installPath followed by the two file names from the program's string resources.
SettingsFiles SettingsFilesFor(const StartupState& state) {
    return {state.installPath + LoadStringResource(IDS_CONTROLS_FILE),
            state.installPath + LoadStringResource(IDS_ADJUSTMENT_FILE)};
}
} // namespace

int RunSettingsDialog(const StartupState& state, HWND) {
    Win32ProfileStore store;
    dialog::win32::DialogStart start;
    start.instance = GetModuleHandleA(nullptr);
    start.store = &store;
    start.files = SettingsFilesFor(state);
    start.paths = {state.infoPath, LoadStringResource(IDS_HELP_FILE), state.homePageAddress,
                   state.supportPageAddress};
    return skin::win32::RunSkinnedDialog(start);
}

int ConfigurationMode(const StartupState& state) {
    // The application's own hidden window carries its title (the name on its taskbar button).
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN_ICON));
    windowClass.lpszClassName = kApplicationClassName;
    RegisterClassA(&windowClass);
    HWND application = CreateWindowExA(0, kApplicationClassName, std::string(kProductDisplayName).c_str(),
                                       WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    const int exit_code = RunSettingsDialog(state, application);
    DestroyWindow(application);
    return exit_code;
}

} // namespace saver::win32
