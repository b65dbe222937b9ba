/*
 * Loads a JPEG resource from a module and decodes it, turning a missing or unreadable resource
 * into an exception. Also draws a decoded Picture into a device context.
 */
#include "pictures/win32/jpeg_resource.h"

#include "win32_gdi/module_resource.h"

#include <stdexcept>

namespace pictures::win32 {

Picture LoadJpegResource(HMODULE module, const std::string& name) {
    const auto bytes = win32_gdi::ResourceBytes(module, name.c_str(), "JPEG");
    if (!bytes) {
        throw std::runtime_error("Resource " + name + " not found");
    }
    auto picture = DecodeJpeg(bytes->data(), bytes->size());
    if (!picture) {
        throw std::runtime_error("Resource " + name + " is not a readable JPEG image");
    }
    // Moves the pixel vector out of the optional instead of copying it.
    return std::move(*picture);
}

void StretchPicture(HDC dc, const Picture& picture, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // A negative height marks a top-down DIB, which matches the Picture's row order.
    info.bmiHeader.biHeight = -picture.height; // rows are top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, 0, 0, width, height, 0, 0, picture.width, picture.height, picture.pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

} // namespace pictures::win32
