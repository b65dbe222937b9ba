// What the settings window's layout and its message routing share: the roles a subclassed control reports
// besides its own behaviour, and the links box's colour.
#pragma once

#include <windows.h>

namespace dialog::win32 {

// What a subclassed control reports besides its own behaviour.
enum Role : UINT_PTR {
    RoleOptionsFocus = 2, // focus on an Options box enables Apply
    RoleVolumeFocus = 4,  // focus in a volume group enables Apply
    RoleOverHome = 8,     // pointer over the home link
    RoleOverSupport = 16, // pointer over the support link
    RoleOverLinks = 32,   // pointer over the links box
    RoleOpensHome = 64,   // a press opens the home page
    RoleHandCursor = 128,
};

inline constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);

} // namespace dialog::win32
