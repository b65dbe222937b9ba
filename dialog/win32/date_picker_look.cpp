#include "date_picker_look.h"

#include <commctrl.h>

namespace dialog::win32 {

namespace {

constexpr UINT_PTR Look_Subclass_Id = 0xDA7E;

struct Picker_Look {
    COLORREF Background;
    COLORREF Text;
};

void Paint_Field(HWND picker, HDC dc, const Picker_Look& look) {
    RECT client;
    GetClientRect(picker, &client);
    HBRUSH background = CreateSolidBrush(look.Background);
    FillRect(dc, &client, background);
    DeleteObject(background);

    RECT button = client;
    button.left = client.right - GetSystemMetrics(SM_CXVSCROLL);
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);

    SYSTEMTIME date{};
    char text[80] = "";
    if (SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) == GDT_VALID) {
        GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, sizeof text);
    }
    RECT field{client.left + 2, client.top, button.left - 1, client.bottom};
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(picker, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.Text);
    const bool right_to_left = (GetWindowLongA(picker, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    DrawTextA(dc, text, -1, &field,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (right_to_left ? DT_RTLREADING : 0));
    if (GetFocus() == picker) {
        RECT focus = field;
        DrawTextA(dc, text, -1, &focus, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        OffsetRect(&focus, 0, (field.bottom - field.top - (focus.bottom - focus.top)) / 2);
        InflateRect(&focus, 1, 0);
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, old_font);
}

LRESULT CALLBACK Look_Proc(HWND picker, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR data) {
    auto* look = reinterpret_cast<Picker_Look*>(data);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(picker, &paint);
        Paint_Field(picker, dc, *look);
        EndPaint(picker, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint_Field(picker, reinterpret_cast<HDC>(wparam), *look);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(picker, nullptr, FALSE);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(picker, Look_Proc, Look_Subclass_Id);
        delete look;
        break;
    default:
        break;
    }
    return DefSubclassProc(picker, message, wparam, lparam);
}

} // namespace

void Dress_Date_Picker(HWND picker, COLORREF background, COLORREF text) {
    auto* look = new Picker_Look{background, text};
    if (!SetWindowSubclass(picker, Look_Proc, Look_Subclass_Id, reinterpret_cast<DWORD_PTR>(look))) {
        delete look;
        return;
    }
    InvalidateRect(picker, nullptr, TRUE);
}

} // namespace dialog::win32
