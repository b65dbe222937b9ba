/*
 * Keeps the state both saver modes share in one function-local static. The window procedure turns
 * WM_TIMER into TimerRoutine, which runs the work installed for that id; close or destroy sets the
 * stop flag and kills both timers. RunSaverLoop ends once the flag is seen.
 */
#include "saver/win32/saver_windows.h"

#include "win32_gdi/window_class.h"

namespace saver::win32 {

namespace {

// The state preview and full-screen mode share, in one place: the stop flag and the two timers' work.
struct SaverLoop {
    bool stopRequested = false;
    std::function<void()> previewWork;
    std::function<void()> watchWork;
};

// Created on first use and kept for the life of the process.
SaverLoop& Loop() {
    static SaverLoop loop;
    return loop;
}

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
        // Both ids (700 and 900) fit in the low word of wparam.
        TimerRoutine(LOWORD(wparam));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

bool StopRequested() {
    return Loop().stopRequested;
}

void RequestStop() {
    // Only the first request posts, so repeated requests add no messages.
    if (!Loop().stopRequested) {
        Loop().stopRequested = true;
        // The posted message makes GetMessageA return, so the loop sees the flag even when nothing
        // else is queued.
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

// Ids other than the two timers are ignored; passing an empty function clears the work.
void SetTimerWork(UINT_PTR timerId, std::function<void()> work) {
    if (timerId == kPreviewTimerId) {
        Loop().previewWork = std::move(work);
    } else if (timerId == kWatchTimerId) {
        Loop().watchWork = std::move(work);
    }
}

void TimerRoutine(UINT_PTR timerId) {
    const SaverLoop& loop = Loop();
    // A timer with no work installed does nothing.
    if (timerId == kPreviewTimerId && loop.previewWork) {
        loop.previewWork();
    } else if (timerId == kWatchTimerId && loop.watchWork) {
        loop.watchWork();
    }
}

bool RegisterSaverClass(HINSTANCE instance, const char* className) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = SaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return win32_gdi::RegisterClassOnce(windowClass);
}

void RunSaverLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Checked after each retrieval, so the waking WM_NULL ends the loop without being
        // dispatched.
        if (Loop().stopRequested) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace saver::win32
