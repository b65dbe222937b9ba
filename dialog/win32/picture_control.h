// A picture on the form: a bitmap drawn at the window's top-left corner over whatever its parent paints
// behind it, with one colour of the bitmap left out (the transparent colour). The window owns its bitmap.
#pragma once

#include <windows.h>

namespace dialog::win32 {

inline constexpr char kPictureClass[] = "Frostvale_Picture";

// Registers the class once per process.
void RegisterPictureClass(HINSTANCE instance);

// Gives the picture its bitmap (owned from now on; the previous one is freed) and its transparent colour.
void SetPicture(HWND picture, HBITMAP bitmap, COLORREF transparent);
HBITMAP GetPicture(HWND picture);

// A bitmap resource of the module, as a 24-bit section so its colours stay exact; nothing when missing.
HBITMAP LoadPicture(HINSTANCE instance, const char* name);

// Paints what the child's parent shows behind the child into dc (in the child's coordinates).
void PaintParentBackground(HWND child, HDC dc);

} // namespace dialog::win32
