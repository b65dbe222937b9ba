#include "marquee_progress_bar.h"

#include <commctrl.h>

namespace skin::win32 {

namespace {
constexpr DWORD Marquee_Style = 0x08;         // PBS_MARQUEE
constexpr UINT Set_Marquee_Message = 0x40A;   // PBM_SETMARQUEE
constexpr UINT Set_Bar_Color_Message = 0x409; // PBM_SETBARCOLOR
} // namespace

TMarqueeProgressBar::TMarqueeProgressBar(HWND parent, int x, int y, int width, int height, int id) {
    window_ =
        CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | PBS_SMOOTH | Marquee_Style, x, y, width, height,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    Set_BarColor(RGB(0, 128, 0));
}

TMarqueeProgressBar::~TMarqueeProgressBar() {
    if (IsWindow(window_))
        DestroyWindow(window_);
}

void TMarqueeProgressBar::Set_Active(bool active) {
    active_ = active;
    Update_Marquee();
}

void TMarqueeProgressBar::Set_AnimationSpeed(int milliseconds) {
    animation_speed_ = milliseconds;
    Update_Marquee();
}

void TMarqueeProgressBar::Set_BarColor(COLORREF colour) {
    bar_color_ = colour;
    SendMessageA(window_, Set_Bar_Color_Message, 0, static_cast<LPARAM>(colour));
    InvalidateRect(window_, nullptr, TRUE);
}

void TMarqueeProgressBar::Update_Marquee() {
    if (active_)
        SendMessageA(window_, Set_Marquee_Message, 1, animation_speed_);
    else
        SendMessageA(window_, Set_Marquee_Message, 0, 0);
}

} // namespace skin::win32
