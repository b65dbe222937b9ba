/*
 * Gives each picture window its own state, a bitmap and a transparent colour, created on the
 * window's first message and freed along with the bitmap on its last. SetPicture swaps the bitmap
 * and asks for a repaint. Painting, for WM_PAINT or WM_PRINTCLIENT, first composes the parent's
 * background and the bitmap in a memory bitmap, then copies the result out in one step.
 * PaintParentBackground is shared with other children: the parent paints into the child's device
 * context with a shifted origin, so any child can draw what its parent shows behind it.
 */
#include "dialog/win32/picture_control.h"

#include "dialog/win32/colour.h"
#include "win32_gdi/gdi_handles.h"
#include "win32_gdi/scoped_dc.h"
#include "win32_gdi/window_class.h"

namespace dialog::win32 {

namespace {

// Kept with the window through win32_gdi's window-object helpers. The bitmap is owned here and is
// freed when it is replaced or on WM_NCDESTROY.
struct PictureState {
    HBITMAP bitmap = nullptr;
    COLORREF transparent = ToColorref(kKeyGreen);
};

PictureState* StateOf(HWND window) {
    // Every caller checks the result for null.
    return win32_gdi::WindowObject<PictureState>(window);
}

void PaintPicture(HWND window, HDC target) {
    RECT client;
    GetClientRect(window, &client);
    // Composed off screen, so the background never shows on its own between the two steps.
    const win32_gdi::BitmapHandle canvas(CreateCompatibleBitmap(target, client.right, client.bottom));
    // The canvas is the size of the client area; the client rectangle starts at (0, 0), so right
    // and bottom are its width and height.
    const win32_gdi::MemoryDc buffer(target, canvas.Get());
    PaintParentBackground(window, buffer.Get());
    const PictureState* state = StateOf(window);
    // With no bitmap, only the parent's background is shown.
    if (state != nullptr && state->bitmap != nullptr) {
        BITMAP size{};
        GetObjectA(state->bitmap, sizeof size, &size);
        const win32_gdi::MemoryDc source(target, state->bitmap);
        // The bitmap is drawn at its own size from the top-left corner, unscaled. Pixels of the
        // transparent colour are skipped and leave the background showing. Any part beyond the
        // client area is cut off by the canvas.
        TransparentBlt(buffer.Get(), 0, 0, size.bmWidth, size.bmHeight, source.Get(), 0, 0, size.bmWidth,
                       size.bmHeight, state->transparent);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, buffer.Get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // Allocated before any later message needs the state. The break passes the message on to
    // DefWindowProcA, so creation goes on.
    case WM_NCCREATE:
        win32_gdi::KeepWindowObject(window, new PictureState);
        break;
    // Nonzero reports the background as done, so no separate erase comes before the composed copy,
    // which covers the whole client area.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintPicture(window, win32_gdi::PaintDc(window).Get());
        return 0;
    // Here wparam carries the target device context, which is how PaintParentBackground asks
    // parents to draw.
    case WM_PRINTCLIENT:
        PaintPicture(window, reinterpret_cast<HDC>(wparam));
        return 0;
    // This is the last message the window gets, so the owned bitmap and the state go with it.
    case WM_NCDESTROY:
        if (PictureState* state = StateOf(window)) {
            if (state->bitmap != nullptr) {
                DeleteObject(state->bitmap);
            }
            delete state;
            win32_gdi::ForgetWindowObject(window);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

} // namespace

void RegisterPictureClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PictureProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPictureClass;
    // No background brush is set; the window draws all of its client area itself.
    win32_gdi::RegisterClassOnce(wc);
}

void SetPicture(HWND picture, HBITMAP bitmap, COLORREF transparent) {
    // With no state (not a picture window, or already destroyed), the bitmap is still freed,
    // because ownership passes on every call. Passing the current bitmap again keeps it instead of
    // freeing what stays stored.
    PictureState* state = StateOf(picture);
    if (state == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return;
    }
    if (state->bitmap != nullptr && state->bitmap != bitmap) {
        DeleteObject(state->bitmap);
    }
    state->bitmap = bitmap;
    state->transparent = transparent;
    // FALSE asks for no erase; the next paint recomposes everything.
    InvalidateRect(picture, nullptr, FALSE);
}

HBITMAP GetPicture(HWND picture) {
    const PictureState* state = StateOf(picture);
    return state != nullptr ? state->bitmap : nullptr;
}

HBITMAP LoadPicture(HINSTANCE instance, const char* name) {
    // Width and height 0, without LR_DEFAULTSIZE, keep the resource's own size.
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void PaintParentBackground(HWND child, HDC dc) {
    HWND parent = GetParent(child);
    if (parent == nullptr) {
        return;
    }
    POINT origin{0, 0};
    // For example, a child whose origin lies at (40, 30) in the parent gets a viewport origin of
    // (-40, -30). What the parent draws at (40, 30) then lands at (0, 0) in dc.
    MapWindowPoints(child, parent, &origin, 1);
    POINT old{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    // A window paints its background either when erased (the form and its skin) or in its client paint (the
    // pages and boxes); asking for both covers either kind.
    SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The old origin is put back so the caller keeps drawing in its own coordinates.
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

} // namespace dialog::win32
