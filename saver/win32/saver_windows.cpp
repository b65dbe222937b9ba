#include "saver/win32/saver_windows.h"

namespace saver::win32 {

namespace {

bool stopRequested = false;
std::function<void()> previewWork;
std::function<void()> watchWork;

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
        // The window is not destroyed on close: it goes with the process.
        RequestStop();
        KillTimer(window, kPreviewTimerId);
        KillTimer(window, kWatchTimerId);
        return 0;
    case WM_TIMER:
        TimerRoutine(LOWORD(wparam));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

bool StopRequested() {
    return stopRequested;
}

void RequestStop() {
    if (!stopRequested) {
        stopRequested = true;
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

void SetTimerWork(UINT_PTR timerId, std::function<void()> work) {
    if (timerId == kPreviewTimerId) {
        previewWork = std::move(work);
    } else if (timerId == kWatchTimerId) {
        watchWork = std::move(work);
    }
}

void TimerRoutine(UINT_PTR timerId) {
    if (timerId == kPreviewTimerId && previewWork) {
        previewWork();
    } else if (timerId == kWatchTimerId && watchWork) {
        watchWork();
    }
}

bool RegisterSaverClass(HINSTANCE instance, const char* className) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = SaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass) != 0;
}

void RunSaverLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (stopRequested) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace saver::win32
