// Pictures of the program (the preview pictures, the dialog's slides): baseline JPEGs decoded once into
// 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pictures {

// Top-down rows of 32-bit pixels, byte order blue, green, red, unused (a 32-bit DIB's layout).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

inline constexpr std::uint32_t kPureBlue = 0x0000FFu; // red 0, green 0, blue 255
inline constexpr std::uint32_t kWhite = 0xFFFFFFu;

// Decodes a JPEG held in memory; nothing when the data is not a JPEG the library can read.
std::optional<Picture> DecodeJpeg(const std::uint8_t* data, std::size_t size);

// Paints exactly pure-blue pixels in the brush colour (white); every other colour stays.
void ReplacePureBlue(Picture& picture, std::uint32_t brushColour = kWhite);

} // namespace pictures
