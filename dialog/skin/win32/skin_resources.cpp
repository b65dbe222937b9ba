/*
 * Loads the skin's pieces from a module's resources: bitmaps kept as DIB sections with their size,
 * outlines read from two text resources of points, and decoded JPEG slides. ResourceText copies a
 * found resource into a string and throws std::runtime_error naming it when it is absent, so each
 * outline either comes back whole or the load throws.
 */
#include "dialog/skin/win32/skin_resources.h"

#include "dialog/skin/core/skin_state.h"
#include "pictures/win32/jpeg_resource.h"
#include "win32_gdi/module_resource.h"

#include <stdexcept>

namespace dialog::skin::win32 {

namespace {

// The bytes of a resource of the given type, as text.
std::string ResourceText(HINSTANCE module, const std::string& name, const char* type) {
    const auto bytes = win32_gdi::ResourceBytes(module, name.c_str(), type);
    if (!bytes) {
        throw std::runtime_error("Resource " + name + " not found");
    }
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

SkinBitmap::SkinBitmap(HINSTANCE module, const std::string& name) {
    // A DIB section keeps the resource's own 24 bits per pixel.
    bitmap_.Reset(
        static_cast<HBITMAP>(LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // LoadImageA gives null for a missing bitmap; throwing here means width and height are read
    // only from a loaded handle.
    if (!bitmap_) {
        throw std::runtime_error("Bitmap resource " + name + " not found");
    }
    BITMAP info{};
    GetObjectA(bitmap_.Get(), sizeof info, &info);
    width_ = info.bmWidth;
    height_ = info.bmHeight;
}

dialog::skin::Outline LoadOutline(HINSTANCE module, const char* xName, const char* yName) {
    return dialog::skin::ReadOutline(ResourceText(module, xName, dialog::skin::kPointsResourceType),
                                     ResourceText(module, yName, dialog::skin::kPointsResourceType));
}

pictures::Picture LoadSlide(HINSTANCE module, int n) {
    return pictures::win32::LoadJpegResource(module, dialog::skin::SlideName(n));
}

} // namespace dialog::skin::win32
