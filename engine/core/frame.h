// A 32-bit frame the engine draws into: pixels 0x00RRGGBB (the byte order of a 32-bit top-down DIB), rows
// `pitch` pixels apart. A view never owns its pixels; Frame does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

struct FrameView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0; // pixels from one row to the next
    std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

class Frame {
  public:
    Frame(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}
    FrameView View() { return {pixels_.data(), width_, height_, width_}; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Fill(std::uint32_t rgb) { std::fill(pixels_.begin(), pixels_.end(), rgb); }
    std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace engine
