/* Keeps Wine's desktop (explorer) alive between test programs, so each GUI test does not pay for its
   restart. Exits by itself after the number of seconds given as its argument (default 3600). */
#include <stdlib.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int show) {
    (void)instance;
    (void)previous;
    (void)show;
    int seconds = atoi(cmdLine);
    if (seconds <= 0) {
        seconds = 3600;
    }
    HWND window =
        CreateWindowA("STATIC", "frostvale-keepalive", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    SetTimer(window, 1, (UINT)seconds * 1000u, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_TIMER) {
            break;
        }
        DispatchMessageA(&msg);
    }
    return 0;
}
