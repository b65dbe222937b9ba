#include "pictures/win32/jpeg_resource.h"

#include <stdexcept>

namespace pictures::win32 {

Picture LoadJpegResource(HMODULE module, const std::string& name) {
    HRSRC found = FindResourceA(module, name.c_str(), "JPEG");
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        throw std::runtime_error("Resource " + name + " not found");
    }
    auto picture = DecodeJpeg(static_cast<const std::uint8_t*>(data), SizeofResource(module, found));
    if (!picture) {
        throw std::runtime_error("Resource " + name + " is not a readable JPEG image");
    }
    return std::move(*picture);
}

void StretchPicture(HDC dc, const Picture& picture, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // rows are top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, 0, 0, width, height, 0, 0, picture.width, picture.height, picture.pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

} // namespace pictures::win32
