// The preview pictures: baseline JPEGs decoded once into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saver {

// Top-down rows of 32-bit pixels, byte order blue, green, red, unused (a 32-bit DIB's layout).
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

inline constexpr std::uint32_t Pure_Blue = 0x0000FFu; // red 0, green 0, blue 255
inline constexpr std::uint32_t White = 0xFFFFFFu;

inline constexpr int Preview_Picture_Count = 5;

// Resource name of preview picture n (0..4); resource names are matched without regard to case.
std::string Preview_Resource_Name(int n);

// Decodes a JPEG held in memory; nothing when the data is not a JPEG the library can read.
std::optional<Picture> Decode_Jpeg(const std::uint8_t* data, std::size_t size);

// Paints exactly pure-blue pixels in the brush colour (white); every other colour stays.
void Replace_Pure_Blue(Picture& picture, std::uint32_t brush_colour = White);

} // namespace saver
