// Saves what the screen shows as a 24-bit BMP file: screenshots of the saver's modes under Wine's virtual
// display without extra X tools.  Usage: screen_grab.exe OUTPUT.bmp [left top width height]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screen_grab OUTPUT.bmp [left top width height]\n");
        return 2;
    }
    int left = 0, top = 0;
    // Without an area argument, the grab covers the whole primary screen from its top-left corner.
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (argc == 6) {
        // atoi gives 0 for non-numeric text, so a non-numeric width or height ends at the
        // empty-area exit below.
        left = std::atoi(argv[2]);
        top = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "screen_grab: empty area\n");
        return 2;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height gives a bottom-up DIB, the row order a BMP stores, so bits go to the file
    // unchanged.
    info.bmiHeader = {sizeof info.bmiHeader, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    // Flushes batched GDI work so bits holds the blitted pixels before they are written.
    GdiFlush();

    // Each row is padded to 4 bytes: width 1023 needs 3069 bytes, rounded up to 3072.
    const DWORD row_bytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + row_bytes * height;
    FILE* out = std::fopen(argv[1], "wb");
    int rc = 1;
    if (out) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        // Only fclose sets the exit code: 0 on success, 1 when the file cannot be opened or
        // closed.
        std::fwrite(bits, 1, row_bytes * height, out);
        rc = std::fclose(out) == 0 ? 0 : 1;
    }
    // Restores the original bitmap so target is no longer selected when it is deleted.
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rc != 0) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", argv[1]);
    }
    return rc;
}
