// The dialog's basic vocabulary, shared by its model, its window and its skin: a colour, a box, the window's
// final size and the pure green that pictures use for "no pixel here".
#pragma once

#include <cstdint>

namespace dialog {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pixels relative to the parent's top-left corner.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};

// The settings window once it has opened.
inline constexpr int kFinalWidth = 789;
inline constexpr int kFinalHeight = 554;

// Pictures leave out their pure-green pixels, so what lies behind shows through.
inline constexpr Rgb kKeyGreen{0, 255, 0};

} // namespace dialog
