#include "engine/win32/engine_window.h"

#include "win32_gdi/scoped_dc.h"
#include "win32_gdi/window_class.h"

#include <algorithm>
#include <cstdlib>

namespace engine::win32 {

namespace {

constexpr char kWindowClass[] = "Blitz Runtime Class";
// The pointer may tremble by a pixel or two without the user touching the mouse.
constexpr int kMouseSlack = 4;

} // namespace

EngineWindow::EngineWindow(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    win32_gdi::RegisterClassOnce(windowClass);
    // Every monitor: the virtual screen's origin is the top-left of the leftmost and topmost one, and the
    // primary monitor starts at (0, 0) on it.
    bounds_ = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    bounds_.right = bounds_.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    bounds_.bottom = bounds_.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (bounds_.right <= bounds_.left || bounds_.bottom <= bounds_.top) { // no multi-monitor metrics
        bounds_ = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    scene_ = {-bounds_.left, -bounds_.top, -bounds_.left + GetSystemMetrics(SM_CXSCREEN),
              -bounds_.top + GetSystemMetrics(SM_CYSCREEN)};
    window_ = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "Frostvale 3D", WS_POPUP | WS_VISIBLE,
                              bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                              bounds_.bottom - bounds_.top, nullptr, nullptr, instance, this);
    PaintDark();
    SetForegroundWindow(window_);
    ShowCursor(FALSE);
    GetCursorPos(&startCursor_);
}

EngineWindow::~EngineWindow() {
    ReleaseFrame();
    if (window_) {
        DestroyWindow(window_);
    }
    ShowCursor(TRUE);
}

void EngineWindow::ReleaseFrame() {
    frameDc_.reset(); // gives the bitmap back before it goes
    frameBitmap_.Reset();
    frame_ = {};
}

engine::FrameView EngineWindow::Frame(int width, int height) {
    if (frame_.pixels && frame_.width == width && frame_.height == height) {
        GdiFlush(); // GDI's text of the last frame is in the pixels before the engine writes them again
        return frame_;
    }
    ReleaseFrame();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    {
        const win32_gdi::WindowDc screen(window_);
        frameBitmap_.Reset(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        frameDc_ = std::make_unique<win32_gdi::MemoryDc>(screen.Get());
    }
    if (!frameBitmap_ || !frameDc_->Get()) {
        ReleaseFrame();
        return {};
    }
    frameDc_->Select(frameBitmap_.Get());
    font_.Reset(CreateFontA(-std::max(10, height / 24), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "Arial"));
    frame_ = {static_cast<std::uint32_t*>(bits), width, height, width};
    return frame_;
}

void EngineWindow::Present(const std::string& topLeft, const std::string& topRight) {
    if (!frameDc_) {
        return;
    }
    if (!topLeft.empty() || !topRight.empty()) {
        const HDC frame = frameDc_->Get();
        const win32_gdi::SelectedObject font(frame, font_.Get());
        SetBkMode(frame, TRANSPARENT);
        const int margin = std::max(4, frame_.height / 60);
        RECT area{margin, margin, frame_.width - margin, frame_.height - margin};
        for (int shadow = 1; shadow >= 0; --shadow) {
            SetTextColor(frame, shadow ? RGB(0, 10, 30) : RGB(225, 238, 255));
            RECT r = area;
            OffsetRect(&r, shadow, shadow);
            DrawTextA(frame, topLeft.c_str(), -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
            DrawTextA(frame, topRight.c_str(), -1, &r, DT_RIGHT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
        }
    }
    const win32_gdi::WindowDc window(window_);
    const HDC dc = window.Get();
    const int width = scene_.right - scene_.left, height = scene_.bottom - scene_.top;
    if (width == frame_.width && height == frame_.height) {
        BitBlt(dc, scene_.left, scene_.top, width, height, frameDc_->Get(), 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, scene_.left, scene_.top, width, height, frameDc_->Get(), 0, 0, frame_.width,
                   frame_.height, SRCCOPY);
    }
}

// The monitors around the scene's: black, painted when the window appears and whenever the system asks.
void EngineWindow::PaintDark() {
    if (!window_) {
        return;
    }
    const win32_gdi::WindowDc dc(window_);
    RECT client;
    GetClientRect(window_, &client);
    ExcludeClipRect(dc.Get(), scene_.left, scene_.top, scene_.right, scene_.bottom);
    FillRect(dc.Get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

bool EngineWindow::Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            RequestQuit("quit");
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return quitReason_.empty();
}

void EngineWindow::RequestQuit(const char* reason) {
    if (quitReason_.empty()) {
        quitReason_ = reason;
    }
}

LRESULT CALLBACK EngineWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent while the window is being created take the default path: the object has no window yet.
    auto* self = win32_gdi::WindowObject<EngineWindow>(window, message, lParam);
    if (self && self->window_ == window) {
        return self->Handle(message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT EngineWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        RequestQuit("key");
        return 0;
    case WM_MOUSEMOVE:
        if (quitOnMouse_) {
            POINT now;
            GetCursorPos(&now);
            if (std::abs(now.x - startCursor_.x) > kMouseSlack ||
                std::abs(now.y - startCursor_.y) > kMouseSlack) {
                RequestQuit("mouse");
            }
        }
        return 0;
    case WM_CLOSE: // also how the pack library's error display asks the engine to stop
        RequestQuit("close");
        return 0;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        // The scene's area gets its next frame; everything else is dark.
        ValidateRect(window_, nullptr);
        PaintDark();
        return 0;
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}

const char* DpiAwareness() {
    // Windows 10 1607 and later tell the per-monitor kind apart; Vista and later only aware or not.
    HMODULE user = GetModuleHandleA("user32.dll");
    using ContextQuery = void*(WINAPI*)();
    using AwarenessQuery = int(WINAPI*)(void*);
    const auto context = reinterpret_cast<ContextQuery>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<AwarenessQuery>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    if (context && awareness) {
        switch (awareness(context())) {
        case 2: // DPI_AWARENESS_PER_MONITOR_AWARE
            return "per-monitor";
        case 1: // DPI_AWARENESS_SYSTEM_AWARE
            return "system";
        default:
            return "unaware";
        }
    }
    return IsProcessDPIAware() ? "system" : "unaware";
}

} // namespace engine::win32
