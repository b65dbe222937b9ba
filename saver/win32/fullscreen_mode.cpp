#include "saver/win32/fullscreen_mode.h"

#include "saver/win32/saver_windows.h"

#include <shellapi.h>

namespace saver::win32 {

void FullscreenMode(const StartupState& state) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterSaverClass(instance, kFullscreenClassName);
    HWND window =
        CreateWindowExA(0, kFullscreenClassName, kSaverWindowTitle, WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0,
                        0, 0, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_HIDE);

    // No process handle is kept and the result is not examined: a missing engine is not reported.
    ShellExecuteA(window, "Open", kEngineFileName, nullptr, state.installPath.c_str(), SW_SHOWDEFAULT);

    // Let the engine come up and take the foreground; whatever is in front then is watched.
    Sleep(2000);
    HWND engineWindow = GetForegroundWindow();

    SetTimerWork(kWatchTimerId, [engineWindow] {
        if (GetForegroundWindow() != engineWindow) {
            RequestStop();
        }
    });
    SetTimer(window, kWatchTimerId, 1000, nullptr);
    RunSaverLoop();
    SendMessageA(window, WM_CLOSE, 0, 0);
    SetTimerWork(kWatchTimerId, nullptr);
}

} // namespace saver::win32
