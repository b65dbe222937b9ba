#include "picture_control.h"
#include "window_class.h"

namespace dialog::win32 {

namespace {

struct Picture_State {
    HBITMAP Bitmap = nullptr;
    COLORREF Transparent = Picture_Key_Green;
};

Picture_State* State_Of(HWND window) {
    return reinterpret_cast<Picture_State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Paint_Picture(HWND window, HDC target) {
    RECT client;
    GetClientRect(window, &client);
    // Composed off screen, so the background never shows on its own between the two steps.
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP canvas = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ old_canvas = SelectObject(buffer, canvas);
    Paint_Parent_Background(window, buffer);
    const Picture_State* state = State_Of(window);
    if (state != nullptr && state->Bitmap != nullptr) {
        BITMAP size{};
        GetObjectA(state->Bitmap, sizeof size, &size);
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ old_source = SelectObject(source, state->Bitmap);
        TransparentBlt(buffer, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, size.bmWidth, size.bmHeight,
                       state->Transparent);
        SelectObject(source, old_source);
        DeleteDC(source);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old_canvas);
    DeleteObject(canvas);
    DeleteDC(buffer);
}

LRESULT CALLBACK Picture_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Picture_State));
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint_Picture(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint_Picture(window, reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_NCDESTROY:
        if (Picture_State* state = State_Of(window)) {
            if (state->Bitmap != nullptr) {
                DeleteObject(state->Bitmap);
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

void Register_Picture_Class(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Picture_Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = Picture_Class;
    Register_Class_Once(wc);
}

void Set_Picture(HWND picture, HBITMAP bitmap, COLORREF transparent) {
    Picture_State* state = State_Of(picture);
    if (state == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return;
    }
    if (state->Bitmap != nullptr && state->Bitmap != bitmap) {
        DeleteObject(state->Bitmap);
    }
    state->Bitmap = bitmap;
    state->Transparent = transparent;
    InvalidateRect(picture, nullptr, FALSE);
}

HBITMAP Get_Picture(HWND picture) {
    const Picture_State* state = State_Of(picture);
    return state != nullptr ? state->Bitmap : nullptr;
}

HBITMAP Load_Picture(HINSTANCE instance, const char* name) {
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void Paint_Parent_Background(HWND child, HDC dc) {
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
