// Test helpers for the committed art: reading 24-bit bitmaps and text files, and filling polygons the way a
// polygon window region does (pixel centres, non-zero winding).
#pragma once

#include "dialog/skin/core/outline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dialog::skin::testing {

struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<std::uint8_t> rgb; // top-down rows, 3 bytes per pixel (red, green, blue)

    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Reads an uncompressed bottom-up or top-down BMP; throws std::runtime_error on anything else.
Bitmap ReadBmp(const std::string& path);

std::string ReadFile(const std::string& path);

// A width x height mask, one byte per pixel.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
    Mask(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(w) * h, 0) {}
    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<std::size_t>(y) * width + x];
    }
    void set(int x, int y) { bits[static_cast<std::size_t>(y) * width + x] = 1; }
    bool near(int x, int y) const; // the pixel or one of its eight neighbours is set
};

Mask FillPolygon(const dialog::skin::Outline& points, int width, int height, int dx = 0, int dy = 0);

} // namespace dialog::skin::testing
