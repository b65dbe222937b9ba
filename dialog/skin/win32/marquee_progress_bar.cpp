#include "dialog/skin/win32/marquee_progress_bar.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace dialog::skin::win32 {

namespace {
constexpr DWORD kMarqueeStyle = 0x08;       // PBS_MARQUEE
constexpr UINT kSetMarqueeMessage = 0x40A;  // PBM_SETMARQUEE
constexpr UINT kSetBarColorMessage = 0x409; // PBM_SETBARCOLOR
} // namespace

MarqueeProgressBar::MarqueeProgressBar(HWND parent, int x, int y, int width, int height, int id) {
    window_ =
        CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | PBS_SMOOTH | kMarqueeStyle, x, y, width, height,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // A themed bar draws in the theme's colours and ignores its own, so the bar is drawn unthemed (a blank
    // class list matches no theme part).
    SetWindowTheme(window_, L" ", L" ");
    // The colour is sent as it is: a system colour would not be converted.
    SendMessageA(window_, kSetBarColorMessage, 0, static_cast<LPARAM>(RGB(0, 128, 0)));
}

MarqueeProgressBar::~MarqueeProgressBar() {
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
}

void MarqueeProgressBar::SetActive(bool active) {
    active_ = active;
    UpdateMarquee();
}

void MarqueeProgressBar::SetAnimationSpeed(int milliseconds) {
    animationSpeed_ = milliseconds;
    UpdateMarquee();
}

void MarqueeProgressBar::UpdateMarquee() {
    if (active_) {
        SendMessageA(window_, kSetMarqueeMessage, 1, animationSpeed_);
    } else {
        SendMessageA(window_, kSetMarqueeMessage, 0, 0);
    }
}

} // namespace dialog::skin::win32
