// The dialog's colours as the system takes them.
#pragma once

#include "dialog/model/dialog_basics.h"

#include <windows.h>

namespace dialog::win32 {

constexpr COLORREF ToColorref(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

} // namespace dialog::win32
