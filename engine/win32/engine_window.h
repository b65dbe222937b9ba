// The engine's main window: a popup of the runtime's window class "Blitz Runtime Class" (the class the user
// libraries look for to show their progress and errors) over the whole virtual screen, every monitor. The
// scene is shown on the primary monitor; the other monitors stay dark. Also the input that ends the engine,
// wherever the pointer is.
#pragma once

#include "engine/core/frame.h"
#include "win32_gdi/gdi_handles.h"

#include <windows.h>

#include <memory>
#include <string>

namespace engine::win32 {

class EngineWindow {
  public:
    explicit EngineWindow(HINSTANCE instance);
    ~EngineWindow();
    EngineWindow(const EngineWindow&) = delete;
    EngineWindow& operator=(const EngineWindow&) = delete;

    HWND Handle() const { return window_; }
    // The primary monitor's size in pixels: the scene's screen.
    int ScreenWidth() const { return scene_.right - scene_.left; }
    int ScreenHeight() const { return scene_.bottom - scene_.top; }
    // The window's rectangle on the virtual screen, and the scene's rectangle in the window.
    const RECT& Bounds() const { return bounds_; }
    const RECT& SceneArea() const { return scene_; }

    // Handles every pending message; false once something asked the engine to quit.
    bool Pump();
    void QuitOnMouseMove(bool enabled) { quitOnMouse_ = enabled; }
    void RequestQuit(const char* reason);
    const std::string& QuitReason() const { return quitReason_; }

    // The frame to draw into, made anew when its size changes.
    engine::FrameView Frame(int width, int height);
    // Writes text lines into the frame's corners, then stretches it over the primary monitor.
    void Present(const std::string& topLeft, const std::string& topRight);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseFrame();
    void PaintDark();

    HWND window_ = nullptr;
    RECT bounds_{};
    RECT scene_{};
    bool quitOnMouse_ = false;
    POINT startCursor_{};
    std::string quitReason_;
    std::unique_ptr<win32_gdi::MemoryDc> frameDc_; // holds frameBitmap_ while a frame exists
    win32_gdi::BitmapHandle frameBitmap_;
    win32_gdi::FontHandle font_;
    engine::FrameView frame_;
};

// How the system sizes the engine's windows: "per-monitor" or "system" (real pixels; the manifest's
// declaration took effect) or "unaware" (the system scales the window's picture on a scaled display).
const char* DpiAwareness();

} // namespace engine::win32
