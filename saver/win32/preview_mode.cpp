#include "preview_mode.h"

#include "resources.h"
#include "saver_windows.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace saver::win32 {

void Paint_Preview_Picture(HDC dc, const Picture& picture, int dest_width, int dest_height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = -picture.Height; // rows are top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, 0, 0, dest_width, dest_height, 0, 0, picture.Width, picture.Height,
                  picture.Pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

Picture Load_Preview_Picture(int n) {
    const std::string name = Preview_Resource_Name(n);
    const auto jpeg = Load_Data_Resource(name, "JPEG");
    if (!jpeg) {
        throw std::runtime_error("Resource " + name + " not found");
    }
    auto picture = Decode_Jpeg(jpeg->data(), jpeg->size());
    if (!picture) {
        throw std::runtime_error("Resource " + name + " is not a readable JPEG image");
    }
    // The brush is solid white: pure blue is painted in it. Doing it once here keeps every tick a plain copy.
    Replace_Pure_Blue(*picture);
    return std::move(*picture);
}

void Preview_Mode(const Startup_State& state) {
    HWND host = reinterpret_cast<HWND>(static_cast<UINT_PTR>(state.Parent_Window));
    if (!IsWindow(host)) {
        return; // nothing to draw into, and nothing that would ever end the mode
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const Picture picture = Load_Preview_Picture(std::rand() % Preview_Picture_Count);

    RECT host_rect{};
    GetWindowRect(host, &host_rect);
    const int dest_width = host_rect.right - host_rect.left;
    const int dest_height = host_rect.bottom - host_rect.top;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    Register_Saver_Class(instance, Preview_Class_Name);
    HWND preview =
        CreateWindowExA(0, Preview_Class_Name, Saver_Window_Title, WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                        0, 0, host, nullptr, instance, nullptr);
    if (preview == nullptr) {
        return;
    }
    SetWindowLongA(preview, GWL_EXSTYLE, GetWindowLongA(preview, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    ShowWindow(preview, SW_SHOWMAXIMIZED);
    UpdateWindow(preview);

    Set_Timer_Work(Preview_Timer_Id, [&] {
        if (HDC dc = GetDC(preview)) {
            Paint_Preview_Picture(dc, picture, dest_width, dest_height);
            ReleaseDC(preview, dc);
        }
    });
    SetTimer(preview, Preview_Timer_Id, 100, nullptr);
    Run_Saver_Loop();
    Set_Timer_Work(Preview_Timer_Id, nullptr);
}

} // namespace saver::win32
