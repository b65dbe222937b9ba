// The engine's main window: a full-screen popup of the runtime's window class "Blitz Runtime Class" (the
// class the user libraries look for to show their progress and errors), the 32-bit frame it shows, and the
// input that ends the engine.
#pragma once

#include "frame.h"

#include <windows.h>

#include <string>

namespace engine_win {

class EngineWindow {
  public:
    explicit EngineWindow(HINSTANCE instance);
    ~EngineWindow();
    EngineWindow(const EngineWindow&) = delete;
    EngineWindow& operator=(const EngineWindow&) = delete;

    HWND Handle() const { return window_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // Handles every pending message; false once something asked the engine to quit.
    bool Pump();
    void QuitOnMouseMove(bool enabled) { quitOnMouse_ = enabled; }
    void RequestQuit(const char* reason);
    const std::string& QuitReason() const { return quitReason_; }

    // The frame to draw into, made anew when its size changes.
    engine::FrameView Frame(int width, int height);
    // Writes text lines into the frame's corners, then stretches it over the whole window.
    void Present(const std::string& topLeft, const std::string& topRight);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseFrame();

    HWND window_ = nullptr;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool quitOnMouse_ = false;
    POINT startCursor_{};
    std::string quitReason_;
    HDC frameDc_ = nullptr;
    HBITMAP frameBitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    HFONT font_ = nullptr;
    engine::FrameView frame_;
};

} // namespace engine_win
