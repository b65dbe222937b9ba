/*
 * Paints the date picker's field itself through a window subclass. DressDatePicker attaches a
 * heap-allocated PickerLook as the subclass data. LookProc handles erase, paint and print-client
 * by drawing the background, the drop-down button, the date and the focus rectangle, and frees the
 * look when the control is destroyed. Every other message goes on to the control.
 */
#include "dialog/win32/date_picker_look.h"

#include "win32_gdi/scoped_dc.h"

#include <commctrl.h>

namespace dialog::win32 {

namespace {

constexpr UINT_PTR kLookSubclassId = 0xDA7E;

struct PickerLook {
    COLORREF background;
    COLORREF text;
};

void PaintField(HWND picker, HDC dc, const PickerLook& look) {
    RECT client;
    GetClientRect(picker, &client);
    HBRUSH background = CreateSolidBrush(look.background);
    FillRect(dc, &client, background);
    DeleteObject(background);

    RECT button = client;
    // The drop-down button takes the right edge, as wide as a vertical scroll bar.
    button.left = client.right - GetSystemMetrics(SM_CXVSCROLL);
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);

    SYSTEMTIME date{};
    char text[80] = "";
    // Without a valid date the field stays blank.
    if (SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) == GDT_VALID) {
        GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, sizeof text);
    }
    RECT field{client.left + 2, client.top, button.left - 1, client.bottom};
    const win32_gdi::SelectedObject font(dc, reinterpret_cast<HFONT>(SendMessageA(picker, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.text);
    const bool rightToLeft = (GetWindowLongA(picker, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    DrawTextA(dc, text, -1, &field,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (rightToLeft ? DT_RTLREADING : 0));
    if (GetFocus() == picker) {
        RECT focus = field;
        DrawTextA(dc, text, -1, &focus, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        // Centres the measured text box vertically in the field, where DT_VCENTER put the text.
        OffsetRect(&focus, 0, (field.bottom - field.top - (focus.bottom - focus.top)) / 2);
        InflateRect(&focus, 1, 0);
        DrawFocusRect(dc, &focus);
    }
}

LRESULT CALLBACK LookProc(HWND picker, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* look = reinterpret_cast<PickerLook*>(data);
    switch (message) {
    case WM_ERASEBKGND:
        // Skipped, because PaintField fills the whole client area.
        return 1;
    case WM_PAINT:
        PaintField(picker, win32_gdi::PaintDc(picker).Get(), *look);
        return 0;
    case WM_PRINTCLIENT:
        PaintField(picker, reinterpret_cast<HDC>(wparam), *look);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Repaints so that the focus rectangle appears or goes.
        InvalidateRect(picker, nullptr, FALSE);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(picker, LookProc, kLookSubclassId);
        // The subclass is removed first, then the look created by DressDatePicker is freed.
        delete look;
        break;
    default:
        break;
    }
    return DefSubclassProc(picker, message, wparam, lparam);
}

} // namespace

void DressDatePicker(HWND picker, COLORREF background, COLORREF text) {
    auto* look = new PickerLook{background, text};
    // If the subclass cannot be installed, the look is freed and the picker keeps its normal
    // drawing.
    if (!SetWindowSubclass(picker, LookProc, kLookSubclassId, reinterpret_cast<DWORD_PTR>(look))) {
        delete look;
        return;
    }
    InvalidateRect(picker, nullptr, TRUE);
}

} // namespace dialog::win32
