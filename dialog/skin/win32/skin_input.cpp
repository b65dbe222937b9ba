// The skin's input: the windows that drag the dialog, the close pictures under the pointer, the double click
// on the title pictures.
#include "dialog/skin/win32/dialog_skin.h"

#include "dialog/skin/win32/skin_parts.h"
#include "dialog/win32/form_items.h"
#include "dialog/win32/form_layout.h"

#include <commctrl.h>

#include <cstdlib>

namespace dialog::skin::win32 {

using namespace dialog::win32;

void DialogSkin::AttachDrag() {
    // The controls the layout table marks drag the window, and so does the marquee bar.
    for (const ControlSpec& spec : FormLayout()) {
        if (HWND item = form_.Item(spec.id); item != nullptr && (spec.traits & TraitDrags) != 0) {
            draggers_.push_back(item);
        }
    }
    draggers_.push_back(marquee_->Window());
    for (HWND item : draggers_) {
        SetWindowSubclass(item, DragSubclass, kDragSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
}

LRESULT CALLBACK DialogSkin::DragSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                          DWORD_PTR self) {
    auto* skin = reinterpret_cast<DialogSkin*>(self);
    const bool tabStrip = window == skin->form_.Item(PageControl);
    switch (message) {
    case WM_MOUSEMOVE:
        if (tabStrip) {
            POINT at = PointOf(lparam);
            MapWindowPoints(window, skin->window_, &at, 1);
            skin->OnMouseMove(at);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The tab strip only reports the pointer: its tabs still switch pages.
        if (!tabStrip) {
            skin->hooks_.startDrag(skin->window_);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void DialogSkin::RepaintExit() {
    const RECT area{layout_.topExitImagePassive.left, layout_.topExitImagePassive.top,
                    layout_.topExitImagePassive.Right(), layout_.topExitImagePassive.Bottom()};
    InvalidateRect(window_, &area, TRUE);
}

void DialogSkin::OnMouseMove(POINT at) {
    if (Inside(layout_.topExitImagePassive, at)) {
        // The pointer over the close picture
        const bool was = exit_.ExitHover();
        exit_.PointerOverExit();
        if (!was) {
            RepaintExit();
        }
    } else if (exit_.PointerOverForm()) {
        RepaintExit();
    }
}

void DialogSkin::OnMouseDown(POINT at, bool leftButton) {
    const DWORD now = GetMessageTime();
    const bool doubleClick = leftButton && lastDownValid_ && now - lastDownTime_ <= GetDoubleClickTime() &&
                             std::abs(at.x - lastDownAt_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                             std::abs(at.y - lastDownAt_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double-click is two left presses; a third starts counting again.
    lastDownValid_ = leftButton && !doubleClick;
    lastDownTime_ = now;
    lastDownAt_ = at;
    if (doubleClick && !Inside(layout_.ballHidePanelImage, at) &&
        (Inside(layout_.topImage, at) || Inside(layout_.leftImageTop, at) ||
         Inside(layout_.rightImageTop, at) || Inside(layout_.rightImageBottom, at))) {
        // A double-click on the title pictures cancels.
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(form_.Item(CancelButton)));
        return;
    }
    hooks_.startDrag(window_);
}

} // namespace dialog::skin::win32
