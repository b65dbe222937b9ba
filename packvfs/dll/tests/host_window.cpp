#include "packvfs/dll/tests/host_window.h"

#include "tests/support/screen_capture/screen_bmp.h"

#include <cstdio>

namespace standin {

namespace {

int closeRequests = 0;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ++closeRequests;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::uint32_t FromBgr(const std::uint8_t* p) {
    return (p[2] << 16) | (p[1] << 8) | p[0];
}

} // namespace

HostWindow::HostWindow() {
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
    HDC dc = GetWindowDC(window_);
    HBRUSH brush = CreateSolidBrush(Background());
    RECT all{0, 0, kWindowWidth, kWindowHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
    GdiFlush();
}

Capture CaptureWindow(HWND window) {
    Capture c;
    RECT outer{};
    GetWindowRect(window, &outer);
    c.width = outer.right - outer.left;
    c.height = outer.bottom - outer.top;
    HDC windowDc = GetWindowDC(window);
    c.pixels = screen_capture::AreaPixels(windowDc, 0, 0, c.width, c.height);
    ReleaseDC(window, windowDc);
    return c;
}

bool Capture::SaveBmp(const std::string& path) const {
    return screen_capture::SavePixelsBmp(pixels, width, height, path);
}

Capture LoadBmp(const std::string& path) {
    Capture c;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return c;
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    if (std::fread(&file, sizeof file, 1, f) == 1 && std::fread(&header, sizeof header, 1, f) == 1 &&
        header.biBitCount == 24) {
        c.width = header.biWidth;
        c.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        const int rowBytes = (c.width * 3 + 3) & ~3;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(rowBytes) * c.height);
        std::fseek(f, static_cast<long>(file.bfOffBits), SEEK_SET);
        if (std::fread(data.data(), 1, data.size(), f) == data.size()) {
            c.pixels.resize(static_cast<std::size_t>(c.width) * c.height);
            for (int y = 0; y < c.height; ++y) {
                const int stored = header.biHeight > 0 ? c.height - 1 - y : y;
                for (int x = 0; x < c.width; ++x) {
                    c.pixels[static_cast<std::size_t>(y) * c.width + x] =
                        FromBgr(&data[stored * rowBytes + x * 3]);
                }
            }
        }
    }
    std::fclose(f);
    return c;
}

} // namespace standin
