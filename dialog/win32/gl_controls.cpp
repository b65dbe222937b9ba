/*
 * Paints five custom window classes (a gradient group box, gradient-text label, bevel, vertical
 * progress indicator and plain container), each served by one window procedure built from a shared
 * template and its own painter. Each window's look lives in a GlProps created on first access and
 * freed at WM_NCDESTROY. The setters write those props and invalidate, so the change is drawn on
 * the next WM_PAINT. Notifications and colour requests that reach one of these windows go on to
 * the top-level window, so its handlers see controls however deeply they are nested.
 * RegisterGlClasses must run before any of these windows is created.
 */
#include "dialog/win32/gl_controls.h"
#include "win32_gdi/gdi_handles.h"
#include "win32_gdi/scoped_dc.h"
#include "win32_gdi/window_class.h"

#include <algorithm>
#include <memory>

namespace dialog::win32 {

namespace {

// Defaults: no colour of its own (so a container shows its ancestors' colour), an empty bar,
// normal gradient direction and no frame.
struct GlProps {
    GlColours colours;
    std::uint8_t percent = 0;
    bool reverse = false;
    COLORREF background = kNoColour;
    bool framed = false;
};

// Creates the props on first use, so even a getter called on a fresh window returns defaults
// instead of failing. The window then owns the object until FreeProps releases it.
GlProps& Props(HWND window) {
    auto* props = win32_gdi::WindowObject<GlProps>(window);
    if (props == nullptr) {
        props = new GlProps;
        win32_gdi::KeepWindowObject(window, props);
    }
    return *props;
}

// Runs at WM_NCDESTROY, the last message a window gets, so no painter can read the props after
// they are deleted.
void FreeProps(HWND window) {
    delete win32_gdi::WindowObject<GlProps>(window);
    win32_gdi::ForgetWindowObject(window);
}

// Interpolates each channel linearly: step 0 gives from and step steps-1 gives to. For example,
// from 0 to 255 over 5 steps, step 2 gives 0 + 255*2/4 = 127 with integer division. One step or
// fewer returns from, which avoids dividing by steps-1 = 0.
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

void FillGradient(HDC dc, const RECT& rect, const GlColours& colours) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // The rectangular mode draws one frame ring per inset. A 100x40 rect gets 20 rings, and ring i
    // uses blend i of 20. Any other orientation that is not Horizontal falls through to row bands,
    // and each 1-pixel band creates and deletes its own brush.
    if (colours.orientation == Gradient::Rectangular) {
        // Concentric frames from the edge (From) to the centre (To).
        const int rings = std::max(1, std::min(width, height) / 2);
        for (int i = 0; i < rings; ++i) {
            RECT ring{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
            HBRUSH brush = CreateSolidBrush(Blend(colours.from, colours.to, i, rings));
            FrameRect(dc, &ring, brush);
            DeleteObject(brush);
        }
        return;
    }
    const bool horizontal = colours.orientation == Gradient::Horizontal;
    const int steps = horizontal ? width : height;
    for (int i = 0; i < steps; ++i) {
        RECT band = horizontal ? RECT{rect.left + i, rect.top, rect.left + i + 1, rect.bottom}
                               : RECT{rect.left, rect.top + i, rect.right, rect.top + i + 1};
        Fill(dc, band, Blend(colours.from, colours.to, i, steps));
    }
}

// Returns at most 511 characters; longer window text comes back cut.
std::string TextOf(HWND window) {
    char text[512];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// For the classes here, WM_GETFONT answers with the stored font property, which is null until
// WM_SETFONT arrives. The stock GUI font fills that gap.
HFONT FontOf(HWND window) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Copies the base font's LOGFONT and overrides the weight or italic flag only when asked, keeping
// the base's values otherwise. The caller owns the new font.
HFONT DerivedFont(HFONT base, bool bold, bool italic) {
    LOGFONTA font{};
    GetObjectA(base, sizeof font, &font);
    font.lfWeight = bold ? FW_BOLD : font.lfWeight;
    font.lfItalic = italic ? TRUE : font.lfItalic;
    return CreateFontIndirectA(&font);
}

void PaintBackground(HWND window, HDC dc, const RECT& client) {
    // A child paints the parent's colour behind it: the dialog colour unless a container chose its own.
    COLORREF colour = GetSysColor(COLOR_BTNFACE);
    // Walks every ancestor and lets the nearest container with a colour of its own win, skipping
    // other windows. The class name is checked before Props, so the walk never creates props on
    // windows of other classes.
    for (HWND parent = GetParent(window); parent != nullptr; parent = GetParent(parent)) {
        char name[64];
        GetClassNameA(parent, name, sizeof name);
        if (lstrcmpA(name, kContainerClass) == 0 && Props(parent).background != kNoColour) {
            colour = Props(parent).background;
            break;
        }
    }
    Fill(dc, client, colour);
}

// The etched frame starts at half this height, 17/2 = 8 pixels, so its top line runs through the
// caption bar's middle.
constexpr int kCaptionBarHeight = 17;

void PaintGroupBox(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    PaintBackground(window, dc, client);
    RECT frame = client;
    frame.top += kCaptionBarHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    // The bar is drawn after the frame and covers the frame's top line, except for 2 pixels at
    // each end.
    RECT bar{client.left + 2, client.top, client.right - 2, client.top + kCaptionBarHeight};
    FillGradient(dc, bar, Props(window).colours);
    const win32_gdi::SelectedObject font(dc, FontOf(window));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    const std::string text = TextOf(window);
    RECT textRect = bar;
    textRect.left += 4;
    // The captions are padded with blanks to fill the bar; what does not fit is clipped, never shortened.
    DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Text filled with a gradient: the text is drawn once per band of rows, each clipped to its band.
void PaintLabel(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    PaintBackground(window, dc, client);
    const GlColours colours = Props(window).colours;
    const std::string text = TextOf(window);
    const win32_gdi::SelectedObject font(dc, FontOf(window));
    SetBkMode(dc, TRANSPARENT);
    // Any orientation but Horizontal bands by rows. Because the client rect starts at 0,0, steps
    // is simply the client height or width.
    const bool vertical = colours.orientation != Gradient::Horizontal;
    const int steps = vertical ? client.bottom : client.right;
    // Bands are 2 pixels, so a 14-pixel-high label draws its text 7 times, and band i takes blend
    // i of 14.
    for (int i = 0; i < steps; i += 2) {
        RECT band = vertical ? RECT{0, i, client.right, i + 2} : RECT{i, 0, i + 2, client.bottom};
        HRGN clip = CreateRectRgnIndirect(&band);
        SelectClipRgn(dc, clip);
        SetTextColor(dc, Blend(colours.from, colours.to, i, steps));
        RECT textRect = client;
        DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // SelectClipRgn works with a copy of the region, so the region can be deleted at once.
        // Clearing the clip first leaves the DC unclipped for the next band.
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
}

void PaintBevel(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    // No parent background is painted here, because the gradient covers the whole client area.
    FillGradient(dc, client, Props(window).colours);
    if (GetWindowLongA(window, GWL_STYLE) & WS_BORDER) {
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    }
}

void PaintProgressBar(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const GlProps& props = Props(window);
    Fill(dc, client, RGB(255, 255, 255));
    RECT inner = client;
    InflateRect(&inner, -2, -2);
    // A vertical indicator fills from the bottom; percents past 100 draw as full.
    const int height = inner.bottom - inner.top;
    // Example: a 206-pixel client leaves a 202-pixel inner area, and 50 percent fills the lower
    // 101 pixels. A percent of 101 to 255 is clamped and draws as full.
    const int filled = height * std::min<int>(props.percent, 100) / 100;
    RECT fill{inner.left, inner.bottom - filled, inner.right, inner.bottom};
    GlColours colours = props.colours;
    colours.orientation = Gradient::Vertical;
    // The fill is always a vertical gradient. Reverse swaps its two ends.
    if (props.reverse) {
        std::swap(colours.from, colours.to);
    }
    FillGradient(dc, fill, colours);
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);

    const std::string caption = TextOf(window);
    if (!caption.empty()) {
        // The caption is drawn in a bold italic copy of the window font, first in black one pixel
        // down and right as a shadow, then in white on top.
        const win32_gdi::FontHandle font(DerivedFont(FontOf(window), true, true));
        const win32_gdi::SelectedObject selected(dc, font.Get());
        SetBkMode(dc, TRANSPARENT);
        RECT shadow = client;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawTextA(dc, caption.c_str(), -1, &shadow, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT textRect = client;
        DrawTextA(dc, caption.c_str(), -1, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
}

void PaintContainer(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    // PaintBackground reads only the ancestors' colours, so a container with its own colour paints
    // that colour over the inherited one.
    PaintBackground(window, dc, client);
    if (Props(window).background != kNoColour) {
        Fill(dc, client, Props(window).background);
    }
    if (Props(window).framed) {
        RECT frame = client;
        frame.top += 7;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const std::string text = TextOf(window);
        const win32_gdi::SelectedObject font(dc, FontOf(window));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        // An opaque background behind the caption cuts the etched frame line where the text sits.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, Props(window).background != kNoColour ? Props(window).background
                                                             : GetSysColor(COLOR_BTNFACE));
        TextOutA(dc, 8, 0, text.c_str(), static_cast<int>(text.size()));
    }
}

using Painter = void (*)(HWND, HDC);

template <Painter Paint>
LRESULT CALLBACK GlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT forwarded = 0;
    switch (message) {
    // Returning 1 stops the system from erasing first; every painter covers its whole client area,
    // so skipping the erase avoids flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(window, win32_gdi::PaintDc(window).Get());
        return 0;
    // Paints into the DC that the sender passes in wparam rather than the window's own.
    case WM_PRINTCLIENT:
        Paint(window, reinterpret_cast<HDC>(wparam));
        return 0;
    // DefWindowProc keeps no font, so the handle is stored as a window property, and WM_GETFONT
    // reads it back. The low word of lparam asks for a redraw.
    case WM_SETFONT:
        SetPropA(window, "Frostvale_Font", reinterpret_cast<HANDLE>(wparam));
        if (LOWORD(lparam)) {
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetPropA(window, "Frostvale_Font"));
    // The default procedure stores the text, and the window is then invalidated because each
    // painter draws the text itself.
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(window, message, wparam, lparam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    // Both the font property and the props are released, then the message still goes on to
    // DefWindowProc.
    case WM_NCDESTROY:
        RemovePropA(window, "Frostvale_Font");
        FreeProps(window);
        break;
    default:
        if (ForwardToTopLevel(window, message, wparam, lparam, forwarded)) {
            return forwarded;
        }
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

} // namespace

// Relays the notifications and colour requests that child controls send to their parent on to the
// root window, and hands back the root's reply, such as a brush for WM_CTLCOLORSTATIC. It returns
// false when the window is itself the root, so the root never sends a message to itself.
bool ForwardToTopLevel(HWND container, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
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

void RegisterGlClasses(HINSTANCE instance) {
    struct GlClass {
        const char* name;
        WNDPROC proc;
    };
    const GlClass classes[] = {
        {kGlGroupBoxClass, GlProc<PaintGroupBox>}, {kGlLabelClass, GlProc<PaintLabel>},
        {kGlBevelClass, GlProc<PaintBevel>},       {kGlProgressBarClass, GlProc<PaintProgressBar>},
        {kContainerClass, GlProc<PaintContainer>},
    };
    for (const GlClass& c : classes) {
        WNDCLASSA wc{};
        // CS_HREDRAW and CS_VREDRAW repaint the whole window on every resize, which is needed
        // because the gradients scale with the window's size.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = c.proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = c.name;
        win32_gdi::RegisterClassOnce(wc);
    }
}

// Draws an etched horizontal line: a 1-pixel shadow row with a 1-pixel highlight row under it,
// bevel.width pixels long.
void DrawTopLineBevel(HDC dc, const TopLineBevel& bevel) {
    Fill(dc, RECT{bevel.left, bevel.top, bevel.left + bevel.width, bevel.top + 1},
         GetSysColor(COLOR_BTNSHADOW));
    Fill(dc, RECT{bevel.left, bevel.top + 1, bevel.left + bevel.width, bevel.top + 2},
         GetSysColor(COLOR_BTNHIGHLIGHT));
}

// Invalidated without erase, because the painter covers everything itself.
void SetGlColours(HWND glWindow, const GlColours& colours) {
    Props(glWindow).colours = colours;
    InvalidateRect(glWindow, nullptr, FALSE);
}

GlColours GetGlColours(HWND glWindow) {
    return Props(glWindow).colours;
}

void SetContainerLook(HWND container, COLORREF background, bool framed) {
    Props(container).background = background;
    Props(container).framed = framed;
    InvalidateRect(container, nullptr, TRUE);
}

// Repaints only when the value changes, so calls that repeat the same percent cost nothing. Values
// above 100 are stored as given and draw as full.
void SetGlPercent(HWND bar, std::uint8_t percent) {
    if (Props(bar).percent != percent) {
        Props(bar).percent = percent;
        InvalidateRect(bar, nullptr, FALSE);
    }
}

std::uint8_t GetGlPercent(HWND bar) {
    return Props(bar).percent;
}

void SetGlReverse(HWND bar, bool reverse) {
    Props(bar).reverse = reverse;
    InvalidateRect(bar, nullptr, FALSE);
}

bool GetGlReverse(HWND bar) {
    return Props(bar).reverse;
}

} // namespace dialog::win32
