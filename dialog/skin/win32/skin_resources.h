// Reading the skin's resources from the program's own module: bitmaps, point lists and JPEG slides.
// A missing resource or a damaged list throws std::runtime_error with the resource's name.
#pragma once

#include "dialog/skin/core/outline.h"
#include "pictures/picture.h"
#include "win32_gdi/gdi_handles.h"

#include <windows.h>

#include <string>

namespace dialog::skin::win32 {

// Owns a 24-bit DIB section loaded from a bitmap resource.
class SkinBitmap {
  public:
    SkinBitmap() = default;
    SkinBitmap(HINSTANCE module, const std::string& name);

    HBITMAP Handle() const { return bitmap_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    win32_gdi::BitmapHandle bitmap_;
    int width_ = 0;
    int height_ = 0;
};

dialog::skin::Outline LoadOutline(HINSTANCE module, const char* xName, const char* yName);

// Decodes slide n ("MySCR_sshot_" n, type "JPEG").
pictures::Picture LoadSlide(HINSTANCE module, int n);

} // namespace dialog::skin::win32
