/*
 * Every capture goes through one path: a MemoryPicture builds a 32-bit top-down DIB section
 * selected into a memory device context, the source is copied or painted into it, and Read flushes
 * GDI and copies its words out with the top byte cleared. ScreenPixels, WindowPixels and
 * BitmapPixels only obtain and release a source context around AreaPixels. PaintedPixels fills the
 * picture with the background before handing its context to the caller's drawing. SaveBmp and
 * LoadBmp convert between these 0x00RRGGBB words and 24-bit BMP rows padded to four bytes.
 */
#include "tests/support/capture/pixels.h"

#include <cstdio>
#include <memory>

namespace test_support {

namespace {

// A 32-bit top-down memory picture selected into its own device context.
class MemoryPicture {
  public:
    MemoryPicture(int width, int height) : dc_(CreateCompatibleDC(nullptr)), width_(width), height_(height) {
        BITMAPINFO info{};
        // A negative height makes the DIB top-down, so row 0 in memory is the top row, as in
        // Pixels; 32 bits per pixel means rows need no padding, so pixel (x, y) is word y * width
        // + x.
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // bits_ stays null if the section cannot be made; Read then returns a picture with the
        // right size but no pixels.
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        // The previous object is kept so the destructor can select it back before deleting the
        // bitmap, which must not be deleted while still selected into a context.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~MemoryPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    HDC Dc() const { return dc_; }
    Pixels Read() const {
        // GDI may batch drawing calls; flushing first makes sure the BitBlt or painting has
        // reached the section's memory before it is read.
        GdiFlush();
        Pixels p{width_, height_, {}};
        if (bits_ != nullptr) {
            const auto* first = static_cast<const std::uint32_t*>(bits_);
            p.rgb.assign(first, first + static_cast<std::size_t>(width_) * height_);
            for (std::uint32_t& pixel : p.rgb) {
                // The fourth byte of each 32-bit word is not part of the colour, so it is cleared
                // to keep comparisons of whole words exact.
                pixel &= 0xFFFFFF;
            }
        }
        return p;
    }

  private:
    HDC dc_;
    int width_;
    int height_;
    void* bits_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace

Pixels AreaPixels(HDC source, int left, int top, int width, int height) {
    MemoryPicture picture(width, height);
    // Copying into a 32-bit picture gives the same word layout whatever the source's colour depth.
    BitBlt(picture.Dc(), 0, 0, width, height, source, left, top, SRCCOPY);
    return picture.Read();
}

Pixels ScreenPixels(int left, int top, int width, int height) {
    HDC screen = GetDC(nullptr);
    Pixels pixels = AreaPixels(screen, left, top, width, height);
    ReleaseDC(nullptr, screen);
    return pixels;
}

Pixels ScreenPixels(const RECT& area) {
    // right and bottom are exclusive: {10, 20, 110, 70} gives a 100 by 50 picture starting at (10,
    // 20).
    return ScreenPixels(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

Pixels WindowPixels(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    // The window DC's origin is the window's top-left corner, frame included, so (0, 0) with the
    // GetWindowRect size covers the whole window.
    HDC windowDc = GetWindowDC(window);
    Pixels pixels = AreaPixels(windowDc, 0, 0, outer.right - outer.left, outer.bottom - outer.top);
    ReleaseDC(window, windowDc);
    return pixels;
}

Pixels PaintedPixels(int width, int height, COLORREF background, const std::function<void(HDC)>& paint) {
    MemoryPicture picture(width, height);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(picture.Dc(), &all, brush);
    // The brush is no longer needed once the background is filled; paint then draws over it in the
    // same context.
    DeleteObject(brush);
    paint(picture.Dc());
    return picture.Read();
}

Pixels BitmapPixels(HBITMAP bitmap) {
    BITMAP header{};
    // Only the width and height are taken from the header; the copy below converts the bitmap's
    // own format.
    GetObjectA(bitmap, sizeof header, &header);
    HDC source = CreateCompatibleDC(nullptr);
    // A bitmap must be selected into a context to be a BitBlt source; the old object is put back
    // before the context is deleted.
    HGDIOBJ old = SelectObject(source, bitmap);
    Pixels pixels = AreaPixels(source, 0, 0, header.bmWidth, header.bmHeight);
    SelectObject(source, old);
    DeleteDC(source);
    return pixels;
}

bool Pixels::SaveBmp(const std::string& path) const {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> out(std::fopen(path.c_str(), "wb"),
                                                                 &std::fclose);
    if (!out) {
        return false;
    }
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes, rounded up to 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    // A positive height marks the file bottom-up, so the rows are written last row first below.
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    file.bfType = 0x4D42; // "BM"
    // Pixel data follows the two headers directly; a 24-bit file has no colour table.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rowBytes) * height;
    bool ok = std::fwrite(&file, sizeof file, 1, out.get()) == 1 &&
              std::fwrite(&header, sizeof header, 1, out.get()) == 1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
    // The loop stops at the first failed write; the padding bytes at each row's end stay zero
    // because only the first width * 3 bytes are overwritten.
    for (int y = height - 1; ok && y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = At(x, y);
            // BMP stores each pixel as blue, green, red, which are the low to high bytes of
            // 0x00RRGGBB.
            row[x * 3] = pixel & 0xFF;
            row[x * 3 + 1] = (pixel >> 8) & 0xFF;
            row[x * 3 + 2] = (pixel >> 16) & 0xFF;
        }
        ok = std::fwrite(row.data(), 1, row.size(), out.get()) == row.size();
    }
    // Flushing here makes a failing buffered write show up in the result; the unique_ptr closes
    // the file on return.
    return ok && std::fflush(out.get()) == 0;
}

Pixels LoadBmp(const std::string& path) {
    Pixels p;
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) {
        return p;
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    // Only 24-bit files with a positive width are read; anything else returns an empty picture.
    if (std::fread(&file, sizeof file, 1, in.get()) != 1 ||
        std::fread(&header, sizeof header, 1, in.get()) != 1 || header.biBitCount != 24 ||
        header.biWidth <= 0) {
        return p;
    }
    const int width = header.biWidth;
    // A negative height means top-down rows; the picture's height is the magnitude either way.
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(rowBytes) * height);
    // Pixels are read from bfOffBits rather than straight after the headers, so any bytes between
    // headers and pixels are skipped.
    if (std::fseek(in.get(), static_cast<long>(file.bfOffBits), SEEK_SET) != 0 ||
        std::fread(data.data(), 1, data.size(), in.get()) != data.size()) {
        return p;
    }
    // Width and height are set only after all data was read, so every failure above returns a 0 by
    // 0 picture.
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file the picture's row y is stored row height - 1 - y: with height 4, row
        // 0 is the last one stored.
        const int stored = header.biHeight > 0 ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = &data[static_cast<std::size_t>(stored) * rowBytes + x * 3];
            p.rgb[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        }
    }
    return p;
}

} // namespace test_support
