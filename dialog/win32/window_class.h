// Window classes of the settings window and its controls are registered once per process: a second window
// in the same process (tests make many) finds the class already there and uses it.
#pragma once

#include <windows.h>

namespace dialog::win32 {

// Registers the class unless one of that name exists for the instance; false only when registering failed.
inline bool RegisterClassOnce(const WNDCLASSA& windowClass) {
    WNDCLASSA existing{};
    if (GetClassInfoA(windowClass.hInstance, windowClass.lpszClassName, &existing))
        return true;
    return RegisterClassA(&windowClass) != 0;
}

} // namespace dialog::win32
