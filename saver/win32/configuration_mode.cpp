#include "configuration_mode.h"

#include "profile_store.h"
#include "resources.h"
#include "skinned_dialog.h"
#include "resource_ids.h"

namespace saver::win32 {

namespace {
// Install_Path followed by the two file names from the program's string resources.
Settings_Files Settings_Files_For(const Startup_State& state) {
    return {state.Install_Path + Load_String_Resource(IDS_CONTROLS_FILE),
            state.Install_Path + Load_String_Resource(IDS_ADJUSTMENT_FILE)};
}
} // namespace

int Run_Settings_Dialog(const Startup_State& state, HWND) {
    Win32_Profile_Store store;
    dialog::win32::Dialog_Start start;
    start.Instance = GetModuleHandleA(nullptr);
    start.Store = &store;
    start.Files = Settings_Files_For(state);
    start.Paths = {state.Info_Path, Load_String_Resource(IDS_HELP_FILE), state.Home_Page_Address,
                   state.Support_Page_Address};
    return skin::win32::Run_Skinned_Dialog(start);
}

int Configuration_Mode(const Startup_State& state) {
    // The application's own hidden window carries its title (the name on its taskbar button).
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN_ICON));
    window_class.lpszClassName = Application_Class_Name;
    RegisterClassA(&window_class);
    HWND application = CreateWindowExA(0, Application_Class_Name, std::string(Product_Display_Name).c_str(),
                                       WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    const int exit_code = Run_Settings_Dialog(state, application);
    DestroyWindow(application);
    return exit_code;
}

} // namespace saver::win32
