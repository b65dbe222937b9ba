/*
 * Copies a rectangle of the screen into a DIB section selected into a memory device context with
 * BitBlt, then reads the DIB's bits directly. SaveScreenAreaBmp writes those bits behind a
 * BITMAPFILEHEADER and BITMAPINFOHEADER as a 24-bit BMP. ScreenAreaPixels copies them into a
 * vector of 32-bit values. Each function restores the selection and frees the bitmap, memory DC
 * and screen DC before returning.
 */
#include "screen_bmp.h"

#include <windows.h>

#include <cstdio>

namespace screenCapture {

bool SaveScreenAreaBmp(int left, int top, int width, int height, const std::string& path) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the DIB bottom-up, which is the row order a BMP file stores, so bits
    // can be written unchanged.
    info.bmiHeader = {sizeof info.bmiHeader, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    // GDI may batch the blit, so flushing makes bits hold its result before it is read.
    GdiFlush();

    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16.
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // The pixel data follows the two headers directly, with no colour table for 24 bits per pixel.
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + rowBytes * height;
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr;
    if (ok) {
        ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
             std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
             std::fwrite(bits, rowBytes * height, 1, out) == 1;
        // fclose runs even after a failed write, and a failed close also makes the result false.
        ok = std::fclose(out) == 0 && ok;
    }
    // The original bitmap goes back first, because a bitmap still selected into a DC cannot be
    // deleted.
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

std::vector<std::uint32_t> ScreenAreaPixels(int left, int top, int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A negative height gives a top-down DIB, so the first row is the top screen row. At 32 bits
    // per pixel rows need no padding, so width*height values are contiguous.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
    for (auto& pixel : pixels) {
        // Clears the unused top byte, leaving 0x00RRGGBB from the little-endian BGRA bytes.
        pixel &= 0xFFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace screenCapture
