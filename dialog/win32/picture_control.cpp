#include "dialog/win32/picture_control.h"

#include "dialog/win32/colour.h"
#include "dialog/win32/window_class.h"

namespace dialog::win32 {

namespace {

struct PictureState {
    HBITMAP bitmap = nullptr;
    COLORREF transparent = ToColorref(kKeyGreen);
};

PictureState* StateOf(HWND window) {
    return reinterpret_cast<PictureState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void PaintPicture(HWND window, HDC target) {
    RECT client;
    GetClientRect(window, &client);
    // Composed off screen, so the background never shows on its own between the two steps.
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP canvas = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldCanvas = SelectObject(buffer, canvas);
    PaintParentBackground(window, buffer);
    const PictureState* state = StateOf(window);
    if (state != nullptr && state->bitmap != nullptr) {
        BITMAP size{};
        GetObjectA(state->bitmap, sizeof size, &size);
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ oldSource = SelectObject(source, state->bitmap);
        TransparentBlt(buffer, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, size.bmWidth, size.bmHeight,
                       state->transparent);
        SelectObject(source, oldSource);
        DeleteDC(source);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(buffer);
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new PictureState));
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintPicture(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintPicture(window, reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_NCDESTROY:
        if (PictureState* state = StateOf(window)) {
            if (state->bitmap != nullptr) {
                DeleteObject(state->bitmap);
            }
            delete state;
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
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
    RegisterClassOnce(wc);
}

void SetPicture(HWND picture, HBITMAP bitmap, COLORREF transparent) {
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
    InvalidateRect(picture, nullptr, FALSE);
}

HBITMAP GetPicture(HWND picture) {
    const PictureState* state = StateOf(picture);
    return state != nullptr ? state->bitmap : nullptr;
}

HBITMAP LoadPicture(HINSTANCE instance, const char* name) {
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void PaintParentBackground(HWND child, HDC dc) {
    HWND parent = GetParent(child);
    if (parent == nullptr) {
        return;
    }
    POINT origin{0, 0};
    MapWindowPoints(child, parent, &origin, 1);
    POINT old{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    // A window paints its background either when erased (the form and its skin) or in its client paint (the
    // pages and boxes); asking for both covers either kind.
    SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

} // namespace dialog::win32
