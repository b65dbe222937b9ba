// What preview and full-screen mode share: the stop flag, the one window procedure and timer routine, the
// window-class record and the message loop.
#pragma once

#include <windows.h>

#include <functional>

namespace saver::win32 {

inline constexpr UINT_PTR Preview_Timer_Id = 700; // repaint, every 100 ms
inline constexpr UINT_PTR Watch_Timer_Id = 900;   // foreground check, every 1000 ms
inline constexpr char Preview_Class_Name[] = "Module Preview Window";
inline constexpr char Fullscreen_Class_Name[] = "ScreenSaver FullScreen Window";
inline constexpr char Saver_Window_Title[] = "NO NAME";

// Once true it stays true; the running loop ends at its next turn.
bool Stop_Requested();
// Sets the flag and wakes the thread, so the loop ends even when no further message would come.
void Request_Stop();

// The work of the two timers; the mode that runs installs its own.
void Set_Timer_Work(UINT_PTR timer_id, std::function<void()> work);
void Timer_Routine(UINT_PTR timer_id);

// Registers the one window-class record under the given name (class style CS_PARENTDC, nothing else).
bool Register_Saver_Class(HINSTANCE instance, const char* class_name);

// Gets and dispatches messages until the quit message, or until Stop_Requested after a message was retrieved
// (that message is then not dispatched).
void Run_Saver_Loop();

} // namespace saver::win32
