// Window classes of the settings window and its controls are registered once per process: a second window
// in the same process (tests make many) finds the class already there and uses it.
#pragma once

#include <windows.h>

namespace dialog::win32 {

// Registers the class unless one of that name exists for the instance; false only when registering failed.
inline bool Register_Class_Once(const WNDCLASSA& window_class) {
    WNDCLASSA existing{};
    if (GetClassInfoA(window_class.hInstance, window_class.lpszClassName, &existing))
        return true;
    return RegisterClassA(&window_class) != 0;
}

} // namespace dialog::win32
