#include "saver_windows.h"

namespace saver::win32 {

namespace {

bool stop_requested = false;
std::function<void()> preview_work;
std::function<void()> watch_work;

LRESULT CALLBACK Saver_Window_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
        // The window is not destroyed on close: it goes with the process.
        Request_Stop();
        KillTimer(window, Preview_Timer_Id);
        KillTimer(window, Watch_Timer_Id);
        return 0;
    case WM_TIMER:
        Timer_Routine(LOWORD(wparam));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

bool Stop_Requested() {
    return stop_requested;
}

void Request_Stop() {
    if (!stop_requested) {
        stop_requested = true;
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

void Set_Timer_Work(UINT_PTR timer_id, std::function<void()> work) {
    if (timer_id == Preview_Timer_Id) {
        preview_work = std::move(work);
    } else if (timer_id == Watch_Timer_Id) {
        watch_work = std::move(work);
    }
}

void Timer_Routine(UINT_PTR timer_id) {
    if (timer_id == Preview_Timer_Id && preview_work) {
        preview_work();
    } else if (timer_id == Watch_Timer_Id && watch_work) {
        watch_work();
    }
}

bool Register_Saver_Class(HINSTANCE instance, const char* class_name) {
    WNDCLASSA window_class{};
    window_class.style = CS_PARENTDC;
    window_class.lpfnWndProc = Saver_Window_Proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = class_name;
    return RegisterClassA(&window_class) != 0;
}

void Run_Saver_Loop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (stop_requested) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace saver::win32
