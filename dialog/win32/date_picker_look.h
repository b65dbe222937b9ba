// The date picker in the dialog's own colours: the common control draws its text in the system's window-text
// colour whatever its owner asks, so the field is painted here (background, the date in the control's font
// and the given text colour, the drop-down button) while the control keeps its own keyboard and calendar.
#pragma once

#include <windows.h>

namespace dialog::win32 {

void DressDatePicker(HWND picker, COLORREF background, COLORREF text);

} // namespace dialog::win32
