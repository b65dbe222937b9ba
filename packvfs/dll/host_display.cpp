/*
 * Draws bitmaps onto the engine window found at load and runs the blocking pack-error prompt.
 * Every entry point first checks that the stored handle still names a window, so a window closed
 * since load is skipped rather than drawn on.
 */
#include "packvfs/dll/host_display.h"

#include "packvfs/dll/answer_keys.h"
#include "packvfs/dll/dll_state.h"
#include "packvfs/dll/resource_ids.h"
#include "win32_gdi/gdi_handles.h"
#include "win32_gdi/scoped_dc.h"

namespace packvfs {

namespace {

constexpr int kErrorWidth = 300;
constexpr int kErrorHeight = 100;
constexpr int kMessageX = 75;
constexpr int kMessageY = 45;
constexpr UINT kErrorBeep = 0x10; // the hand-icon sound
constexpr DWORD kPollIntervalMs = 10;

bool HostWindowUsable() {
    return Dll().hostWindow && IsWindow(Dll().hostWindow);
}

} // namespace

void FindHostWindow() {
    Dll().hostWindow = FindWindowA(kHostWindowClass, nullptr);
}

void BlitToHostWindow(HBITMAP picture, int width, int height) {
    if (!HostWindowUsable() || !picture) {
        return;
    }
    const HWND window = Dll().hostWindow;
    RECT outer{};
    if (!GetWindowRect(window, &outer)) {
        return;
    }
    // Centred on the outer rectangle: a 640 x 480 window and the 300 x 100 error picture give x =
    // 170, y = 190; a picture larger than the window gets negative offsets.
    const int x = (outer.right - outer.left - width) / 2;
    const int y = (outer.bottom - outer.top - height) / 2;
    const win32_gdi::WindowDc windowDc(window, win32_gdi::WindowDc::Area::WholeWindow);
    if (!windowDc) {
        return;
    }
    win32_gdi::MemoryDc memory(windowDc.Get(), picture);
    BitBlt(windowDc.Get(), x, y, width, height, memory.Get(), 0, 0, SRCCOPY);
}

void ShowPackError(const std::string& message) {
    if (!HostWindowUsable()) {
        return;
    }
    const HWND window = Dll().hostWindow;
    AnswerKeys keys(window);
    {
        // The picture and its memory DC are released at the end of this block, before the wait; if
        // the bitmap cannot be loaded nothing is drawn, but the beep and the wait still happen.
        win32_gdi::BitmapHandle picture(LoadBitmapA(Dll().module, MAKEINTRESOURCEA(IDB_ERROR_PICTURE)));
        if (picture) {
            win32_gdi::MemoryDc memory(nullptr, picture.Get());
            SetBkMode(memory.Get(), TRANSPARENT);
            SetTextColor(memory.Get(), RGB(0, 0, 0));
            TextOutA(memory.Get(), kMessageX, kMessageY, message.c_str(), static_cast<int>(message.size()));
        }
        BlitToHostWindow(picture.Get(), kErrorWidth, kErrorHeight);
    }
    MessageBeep(kErrorBeep);
    // Held until the user answers; the poll sleeps between looks so it does not spin the processor.
    while (!keys.Down()) {
        Sleep(kPollIntervalMs);
    }
    SendMessageA(window, WM_CLOSE, 0, 0);
}

} // namespace packvfs
