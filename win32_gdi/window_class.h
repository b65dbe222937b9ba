// Window classes and the window procedures' way back to their C++ object.
#pragma once

#include <windows.h>

namespace win32_gdi {

// Registers the class unless one of that name exists for the instance (a second window in the same process
// finds it there and uses it); false only when registering failed.
inline bool RegisterClassOnce(const WNDCLASSA& windowClass) {
    WNDCLASSA existing{};
    if (GetClassInfoA(windowClass.hInstance, windowClass.lpszClassName, &existing)) {
        return true;
    }
    return RegisterClassA(&windowClass) != 0;
}

// The object a window keeps for itself (a control's own state), and the window's object as it stands.
template <typename Owner>
void KeepWindowObject(HWND window, Owner* object) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
}
template <typename Owner>
Owner* WindowObject(HWND window) {
    return reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The object of a window created with the object as its creation parameter (CreateWindowEx's last
// argument): WM_NCCREATE keeps it in the window's user data, every later message finds it there. Nothing
// for the few messages that come before WM_NCCREATE, and after ForgetWindowObject.
template <typename Owner>
Owner* WindowObject(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        KeepWindowObject(window, create->lpCreateParams);
    }
    return WindowObject<Owner>(window);
}

// The object is going away before its window: later messages take the default path.
inline void ForgetWindowObject(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

} // namespace win32_gdi
