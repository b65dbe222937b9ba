#include "fullscreen_mode.h"

#include "saver_windows.h"

#include <shellapi.h>

namespace saver::win32 {

void Fullscreen_Mode(const Startup_State& state) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    Register_Saver_Class(instance, Fullscreen_Class_Name);
    HWND window =
        CreateWindowExA(0, Fullscreen_Class_Name, Saver_Window_Title, WS_POPUP | WS_VISIBLE | WS_DISABLED, 0,
                        0, 0, 0, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_HIDE);

    // No process handle is kept and the result is not examined: a missing engine is not reported.
    ShellExecuteA(window, "Open", Engine_File_Name, nullptr, state.Install_Path.c_str(), SW_SHOWDEFAULT);

    // Let the engine come up and take the foreground; whatever is in front then is watched.
    Sleep(2000);
    HWND engine_window = GetForegroundWindow();

    Set_Timer_Work(Watch_Timer_Id, [engine_window] {
        if (GetForegroundWindow() != engine_window) {
            Request_Stop();
        }
    });
    SetTimer(window, Watch_Timer_Id, 1000, nullptr);
    Run_Saver_Loop();
    SendMessageA(window, WM_CLOSE, 0, 0);
    Set_Timer_Work(Watch_Timer_Id, nullptr);
}

} // namespace saver::win32
