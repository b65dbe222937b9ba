/*
 * Picks a picture at random, places a child window in the host's preview pane and stretches the
 * picture onto it on every 100 ms tick until that window is closed or destroyed. The timer's work
 * is installed before the timer starts and cleared after the loop ends.
 */
#include "saver/win32/preview_mode.h"

#include "saver/core/preview_picture.h"
#include "pictures/win32/jpeg_resource.h"
#include "saver/win32/saver_windows.h"
#include "win32_gdi/scoped_dc.h"

#include <cstdlib>
#include <ctime>

namespace saver::win32 {

void PaintPreviewPicture(HDC dc, const pictures::Picture& picture, int destWidth, int destHeight) {
    pictures::win32::StretchPicture(dc, picture, destWidth, destHeight);
}

pictures::Picture LoadPreviewPicture(int n, HMODULE module) {
    pictures::Picture picture = pictures::win32::LoadJpegResource(module, PreviewResourceName(n));
    // The brush is solid white: pure blue is painted in it. Doing it once here keeps every tick a plain copy.
    pictures::ReplacePureBlue(picture);
    return picture;
}

void PreviewMode(const StartupState& state) {
    // The host's handle arrives as a number on the command line.
    HWND host = reinterpret_cast<HWND>(static_cast<UINT_PTR>(state.parentWindow));
    if (!IsWindow(host)) {
        return; // nothing to draw into, and nothing that would ever end the mode
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Seeded by the clock, so each run can pick another picture, from 0 to kPreviewPictureCount -
    // 1.
    const pictures::Picture picture = LoadPreviewPicture(std::rand() % kPreviewPictureCount);

    // The size is taken once; later changes to the host's size are not followed.
    RECT hostRect{};
    GetWindowRect(host, &hostRect);
    const int destWidth = hostRect.right - hostRect.left;
    const int destHeight = hostRect.bottom - hostRect.top;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterSaverClass(instance, kPreviewClassName);
    HWND preview =
        CreateWindowExA(0, kPreviewClassName, kSaverWindowTitle, WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 0,
                        0, host, nullptr, instance, nullptr);
    if (preview == nullptr) {
        return;
    }
    SetWindowLongA(preview, GWL_EXSTYLE, GetWindowLongA(preview, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    // Created with zero size; shown maximized, the child fills its parent's client area.
    ShowWindow(preview, SW_SHOWMAXIMIZED);
    UpdateWindow(preview);

    // Captures by reference; this holds because the work is cleared before these locals go out of
    // scope.
    SetTimerWork(kPreviewTimerId, [&] {
        // A fresh device context each tick; a tick without one paints nothing.
        if (const win32_gdi::WindowDc dc(preview); dc) {
            PaintPreviewPicture(dc.Get(), picture, destWidth, destHeight);
        }
    });
    // The id routes WM_TIMER to the work installed above.
    SetTimer(preview, kPreviewTimerId, 100, nullptr);
    RunSaverLoop();
    SetTimerWork(kPreviewTimerId, nullptr);
}

} // namespace saver::win32
