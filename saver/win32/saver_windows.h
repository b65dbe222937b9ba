// What preview and full-screen mode share: the stop flag, the one window procedure and timer routine, the
// window-class record and the message loop.
#pragma once

#include <windows.h>

#include <functional>

namespace saver::win32 {

inline constexpr UINT_PTR kPreviewTimerId = 700; // repaint, every 100 ms
inline constexpr UINT_PTR kWatchTimerId = 900;   // foreground check, every 1000 ms
inline constexpr char kPreviewClassName[] = "Module Preview Window";
inline constexpr char kFullscreenClassName[] = "ScreenSaver FullScreen Window";
inline constexpr char kSaverWindowTitle[] = "NO NAME";

// Once true it stays true; the running loop ends at its next turn.
bool StopRequested();
// Sets the flag and wakes the thread, so the loop ends even when no further message would come.
void RequestStop();

// The work of the two timers; the mode that runs installs its own.
void SetTimerWork(UINT_PTR timerId, std::function<void()> work);
void TimerRoutine(UINT_PTR timerId);

// Registers the one window-class record under the given name (class style CS_PARENTDC, nothing else).
bool RegisterSaverClass(HINSTANCE instance, const char* className);

// Gets and dispatches messages until the quit message, or until StopRequested after a message was retrieved
// (that message is then not dispatched).
void RunSaverLoop();

} // namespace saver::win32
