#include "gl_controls.h"
#include "window_class.h"

#include <algorithm>
#include <memory>

namespace dialog::win32 {

namespace {

struct Gl_Props {
    Gl_Colours Colours;
    std::uint8_t Percent = 0;
    bool Reverse = false;
    COLORREF Background = No_Colour;
    bool Framed = false;
};

Gl_Props& Props(HWND window) {
    auto* props = reinterpret_cast<Gl_Props*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (props == nullptr) {
        props = new Gl_Props;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(props));
    }
    return *props;
}

void Free_Props(HWND window) {
    delete reinterpret_cast<Gl_Props*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
    if (steps <= 1) {
        return from;
    }
    auto mix = [&](int a, int b) { return a + (b - a) * step / (steps - 1); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Fill_Gradient(HDC dc, const RECT& rect, const Gl_Colours& colours) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    if (colours.Orientation == Gradient::Rectangular) {
        // Concentric frames from the edge (From) to the centre (To).
        const int rings = std::max(1, std::min(width, height) / 2);
        for (int i = 0; i < rings; ++i) {
            RECT ring{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
            HBRUSH brush = CreateSolidBrush(Blend(colours.From, colours.To, i, rings));
            FrameRect(dc, &ring, brush);
            DeleteObject(brush);
        }
        return;
    }
    const bool horizontal = colours.Orientation == Gradient::Horizontal;
    const int steps = horizontal ? width : height;
    for (int i = 0; i < steps; ++i) {
        RECT band = horizontal ? RECT{rect.left + i, rect.top, rect.left + i + 1, rect.bottom}
                               : RECT{rect.left, rect.top + i, rect.right, rect.top + i + 1};
        Fill(dc, band, Blend(colours.From, colours.To, i, steps));
    }
}

std::string Text_Of(HWND window) {
    char text[512];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HFONT Font_Of(HWND window) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT Derived_Font(HFONT base, bool bold, bool italic) {
    LOGFONTA font{};
    GetObjectA(base, sizeof font, &font);
    font.lfWeight = bold ? FW_BOLD : font.lfWeight;
    font.lfItalic = italic ? TRUE : font.lfItalic;
    return CreateFontIndirectA(&font);
}

void Paint_Background(HWND window, HDC dc, const RECT& client) {
    // A child paints the parent's colour behind it: the dialog colour unless a container chose its own.
    COLORREF colour = GetSysColor(COLOR_BTNFACE);
    for (HWND parent = GetParent(window); parent != nullptr; parent = GetParent(parent)) {
        char name[64];
        GetClassNameA(parent, name, sizeof name);
        if (lstrcmpA(name, Container_Class) == 0 && Props(parent).Background != No_Colour) {
            colour = Props(parent).Background;
            break;
        }
    }
    Fill(dc, client, colour);
}

constexpr int Caption_Bar_Height = 17;

void Paint_Group_Box(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    Paint_Background(window, dc, client);
    RECT frame = client;
    frame.top += Caption_Bar_Height / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    RECT bar{client.left + 2, client.top, client.right - 2, client.top + Caption_Bar_Height};
    Fill_Gradient(dc, bar, Props(window).Colours);
    HGDIOBJ old_font = SelectObject(dc, Font_Of(window));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    const std::string text = Text_Of(window);
    RECT text_rect = bar;
    text_rect.left += 4;
    DrawTextA(dc, text.c_str(), -1, &text_rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old_font);
}

// Text filled with a gradient: the text is drawn once per band of rows, each clipped to its band.
void Paint_Label(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    Paint_Background(window, dc, client);
    const Gl_Colours colours = Props(window).Colours;
    const std::string text = Text_Of(window);
    HGDIOBJ old_font = SelectObject(dc, Font_Of(window));
    SetBkMode(dc, TRANSPARENT);
    const bool vertical = colours.Orientation != Gradient::Horizontal;
    const int steps = vertical ? client.bottom : client.right;
    for (int i = 0; i < steps; i += 2) {
        RECT band = vertical ? RECT{0, i, client.right, i + 2} : RECT{i, 0, i + 2, client.bottom};
        HRGN clip = CreateRectRgnIndirect(&band);
        SelectClipRgn(dc, clip);
        SetTextColor(dc, Blend(colours.From, colours.To, i, steps));
        RECT text_rect = client;
        DrawTextA(dc, text.c_str(), -1, &text_rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
    SelectObject(dc, old_font);
}

void Paint_Bevel(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    Fill_Gradient(dc, client, Props(window).Colours);
    if (GetWindowLongA(window, GWL_STYLE) & WS_BORDER) {
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    }
}

void Paint_Progress_Bar(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const Gl_Props& props = Props(window);
    Fill(dc, client, RGB(255, 255, 255));
    RECT inner = client;
    InflateRect(&inner, -2, -2);
    // A vertical indicator fills from the bottom; percents past 100 draw as full.
    const int height = inner.bottom - inner.top;
    const int filled = height * std::min<int>(props.Percent, 100) / 100;
    RECT fill{inner.left, inner.bottom - filled, inner.right, inner.bottom};
    Gl_Colours colours = props.Colours;
    colours.Orientation = Gradient::Vertical;
    if (props.Reverse) {
        std::swap(colours.From, colours.To);
    }
    Fill_Gradient(dc, fill, colours);
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);

    const std::string caption = Text_Of(window);
    if (!caption.empty()) {
        HFONT font = Derived_Font(Font_Of(window), true, true);
        HGDIOBJ old_font = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        RECT shadow = client;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawTextA(dc, caption.c_str(), -1, &shadow, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT text_rect = client;
        DrawTextA(dc, caption.c_str(), -1, &text_rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old_font);
        DeleteObject(font);
    }
}

void Paint_Container(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    Paint_Background(window, dc, client);
    if (Props(window).Background != No_Colour) {
        Fill(dc, client, Props(window).Background);
    }
    if (Props(window).Framed) {
        RECT frame = client;
        frame.top += 7;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const std::string text = Text_Of(window);
        HGDIOBJ old_font = SelectObject(dc, Font_Of(window));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, Props(window).Background != No_Colour ? Props(window).Background
                                                             : GetSysColor(COLOR_BTNFACE));
        TextOutA(dc, 8, 0, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old_font);
    }
}

using Painter = void (*)(HWND, HDC);

template <Painter paint>
LRESULT CALLBACK Gl_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT forwarded = 0;
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(window, reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_SETFONT:
        SetPropA(window, "Frostvale_Font", reinterpret_cast<HANDLE>(wparam));
        if (LOWORD(lparam)) {
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetPropA(window, "Frostvale_Font"));
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(window, message, wparam, lparam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    case WM_NCDESTROY:
        RemovePropA(window, "Frostvale_Font");
        Free_Props(window);
        break;
    default:
        if (Forward_To_Top_Level(window, message, wparam, lparam, forwarded)) {
            return forwarded;
        }
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

} // namespace

bool Forward_To_Top_Level(HWND container, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM: {
        HWND top = GetAncestor(container, GA_ROOT);
        if (top == nullptr || top == container) {
            return false;
        }
        result = SendMessageA(top, message, wparam, lparam);
        return true;
    }
    default:
        return false;
    }
}

void Register_Gl_Classes(HINSTANCE instance) {
    struct Class {
        const char* name;
        WNDPROC proc;
    };
    const Class classes[] = {
        {Gl_Group_Box_Class, Gl_Proc<Paint_Group_Box>}, {Gl_Label_Class, Gl_Proc<Paint_Label>},
        {Gl_Bevel_Class, Gl_Proc<Paint_Bevel>},         {Gl_Progress_Bar_Class, Gl_Proc<Paint_Progress_Bar>},
        {Container_Class, Gl_Proc<Paint_Container>},
    };
    for (const Class& c : classes) {
        WNDCLASSA wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = c.proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = c.name;
        Register_Class_Once(wc);
    }
}

void Draw_Top_Line_Bevel(HDC dc, const Top_Line_Bevel& bevel) {
    Fill(dc, RECT{bevel.Left, bevel.Top, bevel.Left + bevel.Width, bevel.Top + 1},
         GetSysColor(COLOR_BTNSHADOW));
    Fill(dc, RECT{bevel.Left, bevel.Top + 1, bevel.Left + bevel.Width, bevel.Top + 2},
         GetSysColor(COLOR_BTNHIGHLIGHT));
}

void Set_Gl_Colours(HWND gl_window, const Gl_Colours& colours) {
    Props(gl_window).Colours = colours;
    InvalidateRect(gl_window, nullptr, FALSE);
}

Gl_Colours Get_Gl_Colours(HWND gl_window) {
    return Props(gl_window).Colours;
}

void Set_Container_Look(HWND container, COLORREF background, bool framed) {
    Props(container).Background = background;
    Props(container).Framed = framed;
    InvalidateRect(container, nullptr, TRUE);
}

void Set_Gl_Percent(HWND bar, std::uint8_t percent) {
    if (Props(bar).Percent != percent) {
        Props(bar).Percent = percent;
        InvalidateRect(bar, nullptr, FALSE);
    }
}

std::uint8_t Get_Gl_Percent(HWND bar) {
    return Props(bar).Percent;
}

void Set_Gl_Reverse(HWND bar, bool reverse) {
    Props(bar).Reverse = reverse;
    InvalidateRect(bar, nullptr, FALSE);
}

bool Get_Gl_Reverse(HWND bar) {
    return Props(bar).Reverse;
}

} // namespace dialog::win32
