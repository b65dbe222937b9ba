#include "host_display.h"

#include "answer_keys.h"
#include "dll_module.h"
#include "gdi_handles.h"
#include "resource_ids.h"

namespace packvfs {

namespace {

HWND g_hostWindow = nullptr;

constexpr int kErrorWidth = 300;
constexpr int kErrorHeight = 100;
constexpr int kMessageX = 75;
constexpr int kMessageY = 45;
constexpr UINT kErrorBeep = 0x10; // the hand-icon sound
constexpr DWORD kPollIntervalMs = 10;

bool HostWindowUsable() {
    return g_hostWindow && IsWindow(g_hostWindow);
}

} // namespace

void FindHostWindow() {
    g_hostWindow = FindWindowA(kHostWindowClass, nullptr);
}

HWND HostWindow() {
    return g_hostWindow;
}

void BlitToHostWindow(HBITMAP picture, int width, int height) {
    if (!HostWindowUsable() || !picture) {
        return;
    }
    RECT outer{};
    if (!GetWindowRect(g_hostWindow, &outer)) {
        return;
    }
    const int x = (outer.right - outer.left - width) / 2;
    const int y = (outer.bottom - outer.top - height) / 2;
    HDC windowDc = GetWindowDC(g_hostWindow);
    if (!windowDc) {
        return;
    }
    {
        MemoryDc memory(windowDc, picture);
        BitBlt(windowDc, x, y, width, height, memory.get(), 0, 0, SRCCOPY);
    }
    ReleaseDC(g_hostWindow, windowDc);
}

void ShowPackError(const std::string& message) {
    if (!HostWindowUsable()) {
        return;
    }
    AnswerKeys keys(g_hostWindow);
    {
        GdiObject picture(LoadBitmapA(DllModule(), MAKEINTRESOURCEA(IDB_ERROR_PICTURE)));
        if (picture) {
            MemoryDc memory(nullptr, picture.get());
            SetBkMode(memory.get(), TRANSPARENT);
            SetTextColor(memory.get(), RGB(0, 0, 0));
            TextOutA(memory.get(), kMessageX, kMessageY, message.c_str(), static_cast<int>(message.size()));
        }
        BlitToHostWindow(static_cast<HBITMAP>(picture.get()), kErrorWidth, kErrorHeight);
    }
    MessageBeep(kErrorBeep);
    // Held until the user answers; the poll sleeps between looks so it does not spin the processor.
    while (!keys.Down()) {
        Sleep(kPollIntervalMs);
    }
    SendMessageA(g_hostWindow, WM_CLOSE, 0, 0);
}

} // namespace packvfs
