/*
 * Opens a visible popup window of the runtime's window class at the origin, kWindowWidth by
 * kWindowHeight, and paints it in the background colour. The class is registered once per process.
 * Its procedure swallows WM_CLOSE and only counts it, in a file-scope counter that each new window
 * resets to zero.
 */
#include "packvfs/dll/tests/host_window.h"

namespace packvfs::testing {

namespace {

int closeRequests = 0;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ++closeRequests;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HostWindow::HostWindow() {
    // The class and its background brush are created only once; later windows in the process reuse
    // the class.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA cls{};
        cls.lpfnWndProc = WindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "Blitz Runtime Class";
        cls.hbrBackground = CreateSolidBrush(Background());
        RegisterClassA(&cls);
        registered = true;
    }
    closeRequests = 0;
    window_ = CreateWindowExA(0, "Blitz Runtime Class", "zero", WS_POPUP | WS_VISIBLE, 0, 0, kWindowWidth,
                              kWindowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Repaint();
}

HostWindow::~HostWindow() {
    if (window_) {
        DestroyWindow(window_);
    }
}

int HostWindow::CloseRequests() const {
    return closeRequests;
}

void HostWindow::Repaint() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    // GetWindowDC covers the frame as well as the client area, and GdiFlush makes sure the batched
    // fill has been carried out before Repaint returns.
    HDC dc = GetWindowDC(window_);
    HBRUSH brush = CreateSolidBrush(Background());
    RECT all{0, 0, kWindowWidth, kWindowHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
    GdiFlush();
}

} // namespace packvfs::testing
