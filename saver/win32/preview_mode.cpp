#include "preview_mode.h"

#include "resources.h"
#include "saver_windows.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace saver::win32 {

void PaintPreviewPicture(HDC dc, const Picture& picture, int destWidth, int destHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // rows are top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, 0, 0, destWidth, destHeight, 0, 0, picture.width, picture.height, picture.pixels.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

Picture LoadPreviewPicture(int n, HMODULE module) {
    const std::string name = PreviewResourceName(n);
    const auto jpeg = LoadDataResource(name, "JPEG", module);
    if (!jpeg) {
        throw std::runtime_error("Resource " + name + " not found");
    }
    auto picture = DecodeJpeg(jpeg->data(), jpeg->size());
    if (!picture) {
        throw std::runtime_error("Resource " + name + " is not a readable JPEG image");
    }
    // The brush is solid white: pure blue is painted in it. Doing it once here keeps every tick a plain copy.
    ReplacePureBlue(*picture);
    return std::move(*picture);
}

void PreviewMode(const StartupState& state) {
    HWND host = reinterpret_cast<HWND>(static_cast<UINT_PTR>(state.parentWindow));
    if (!IsWindow(host)) {
        return; // nothing to draw into, and nothing that would ever end the mode
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const Picture picture = LoadPreviewPicture(std::rand() % kPreviewPictureCount);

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
    ShowWindow(preview, SW_SHOWMAXIMIZED);
    UpdateWindow(preview);

    SetTimerWork(kPreviewTimerId, [&] {
        if (HDC dc = GetDC(preview)) {
            PaintPreviewPicture(dc, picture, destWidth, destHeight);
            ReleaseDC(preview, dc);
        }
    });
    SetTimer(preview, kPreviewTimerId, 100, nullptr);
    RunSaverLoop();
    SetTimerWork(kPreviewTimerId, nullptr);
}

} // namespace saver::win32
