#include "configuration_mode.h"

#include "profile_store.h"
#include "resource_ids.h"

namespace saver::win32 {

namespace {

constexpr char Placeholder_Class_Name[] = "Frostvale Settings Placeholder";

struct Placeholder {
    Win32_Profile_Store store;
    Adjustment_Controls controls;
    Save_Load_Config config;
    explicit Placeholder(const Startup_State& state) : config(store, Settings_Files_For(state), controls) {}
};

LRESULT CALLBACK Placeholder_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* placeholder = reinterpret_cast<Placeholder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CLOSE:
        // Leaving the dialog saves the settings as they stand, then ends the application.
        ShowWindow(window, SW_HIDE);
        try {
            placeholder->config.Apply_Settings();
        } catch (const std::exception& e) {
            MessageBoxA(nullptr, e.what(), "Frostvale 3D Screensaver", MB_OK | MB_ICONERROR);
        }
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        DrawTextA(dc, "Frostvale 3D Screensaver settings", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

void Run_Settings_Dialog(const Startup_State& state, HWND) {
    Placeholder placeholder(state);
    placeholder.config.Load_Config();

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = Placeholder_Proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = Placeholder_Class_Name;
    RegisterClassA(&window_class);
    HWND window = CreateWindowExA(0, Placeholder_Class_Name, "Frostvale 3D Screensaver Settings",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 420,
                                  160, nullptr, nullptr, instance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&placeholder));
    ShowWindow(window, SW_SHOWNORMAL);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Configuration_Mode(const Startup_State& state) {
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
    Run_Settings_Dialog(state, application);
    DestroyWindow(application);
}

} // namespace saver::win32
