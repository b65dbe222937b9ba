// The opening's driver: one growth step per posted message, after everything already queued, until the
// window has its full size; then the pages, the slide show and the marquee bar start.
#include "dialog/skin/win32/dialog_skin.h"

#include "dialog/skin/win32/skin_parts.h"

namespace dialog::skin::win32 {

void DialogSkin::StartOpening() {
    if (opening_.Running()) {
        PostMessageA(window_, stepMessage_, 0, 0);
    } else {
        FinishOpening();
    }
}

bool DialogSkin::FormGone() const {
    return !IsWindow(window_) || !IsWindowVisible(window_);
}

void DialogSkin::OpeningStep() {
    if (!opening_.Running()) {
        return;
    }
    // Everything already queued comes first, painting included.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The application is ending: hand the quit back to the loop and leave the window alone.
            opening_.Abandon();
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (message.message == stepMessage_ && message.hwnd == window_) {
            continue;
        }
        if (!form_.PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Closed while growing (Cancel, Esc, a close request): no later step touches the window.
    if (FormGone()) {
        opening_.Abandon();
        return;
    }
    const Box box = opening_.OpeningStep();
    SetWindowPos(window_, nullptr, box.left, box.top, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (opening_.Finished()) {
        FinishOpening();
    } else {
        PostMessageA(window_, stepMessage_, 0, 0);
    }
}

void DialogSkin::FinishOpening() {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    ShowWindow(tvPanel_, SW_SHOWNA);
    form_.OpeningFinish();
    SetWindowPos(marquee_->Window(), nullptr, 44, 294, 241, 5,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(tvPanel_, kSshotsChangerTimer, kSlideIntervalMs, nullptr);
    slideTimer_ = true;
}

} // namespace dialog::skin::win32
