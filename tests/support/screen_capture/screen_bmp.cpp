/*
 * Captures an area of a device context as plain 0x00RRGGBB vectors and writes them as BMP files.
 * AreaPixels copies the area into a temporary 32-bit top-down DIB section and returns its words
 * with the unused top byte cleared; SavePixelsBmp writes such a vector as a 24-bit bottom-up BMP.
 * ScreenAreaPixels and SaveScreenAreaBmp wrap these with the screen's context, released after each
 * capture.
 */
#include "tests/support/screen_capture/screen_bmp.h"

#include <cstdio>

namespace screen_capture {

std::vector<std::uint32_t> AreaPixels(HDC source, int left, int top, int width, int height) {
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    // The negative height makes the section top-down, so the vector starts with the area's top
    // row.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
    // Flushes batched GDI work so the BitBlt's result is in bits before it is copied out.
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
    for (auto& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    return pixels;
}

bool SavePixelsBmp(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    // Each row is padded to four bytes: width 3 needs 9 bytes and is written as 12.
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rowBytes) * height;
    bool ok =
        std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
    // Rows go out bottom first, as the header's positive height declares; a failed write ends the
    // loop.
    for (int y = height - 1; ok && y >= 0; --y) {
        const std::uint32_t* source = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[x * 3] = source[x] & 0xFF;
            row[x * 3 + 1] = (source[x] >> 8) & 0xFF;
            row[x * 3 + 2] = (source[x] >> 16) & 0xFF;
        }
        ok = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    // fclose runs even after a failed write, so the file is closed either way; either failure
    // gives false.
    return std::fclose(out) == 0 && ok;
}

bool SaveScreenAreaBmp(int left, int top, int width, int height, const std::string& path) {
    return SavePixelsBmp(ScreenAreaPixels(left, top, width, height), width, height, path);
}

std::vector<std::uint32_t> ScreenAreaPixels(int left, int top, int width, int height) {
    HDC screen = GetDC(nullptr);
    std::vector<std::uint32_t> pixels = AreaPixels(screen, left, top, width, height);
    ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace screen_capture
