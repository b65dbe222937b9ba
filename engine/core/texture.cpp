/*
 * Decodes an uncompressed 8-bit greyscale TGA into a square CoverageTexture. It checks the header,
 * skips the image ID field and copies the rows so that the top row comes first, whatever order the
 * file stores them in.
 */
#include "engine/core/texture.h"

namespace engine {

std::optional<CoverageTexture> CoverageTexture::FromTga(std::span<const std::uint8_t> file) {
    constexpr std::size_t kHeader = 18;
    if (file.size() < kHeader) {
        return std::nullopt;
    }
    const std::size_t idLength = file[0];
    const int colourMapType = file[1], imageType = file[2];
    // Sides are little-endian 16-bit fields.
    const int width = file[12] | file[13] << 8, height = file[14] | file[15] << 8;
    const int bits = file[16], descriptor = file[17];
    // width & (width - 1) is zero only for powers of two: 96 & 95 = 64, so 96 is rejected.
    if (colourMapType != 0 || imageType != 3 || bits != 8 || width != height || width < 2 || width > 256 ||
        (width & (width - 1)) != 0) {
        return std::nullopt;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // pixels is at most 256 x 256 = 65536, so the sum cannot overflow.
    if (file.size() < kHeader + idLength + pixels) {
        return std::nullopt;
    }
    CoverageTexture t;
    // The side is found by doubling: a width of 64 stops at sizeLog2_ = 6.
    while ((1 << t.sizeLog2_) < width) {
        ++t.sizeLog2_;
    }
    t.texels_.resize(pixels);
    const std::uint8_t* data = file.data() + kHeader + idLength;
    // Bit 5 of the descriptor byte is the order flag.
    const bool topFirst = (descriptor & 0x20) != 0; // otherwise rows are stored bottom row first
    for (int y = 0; y < height; ++y) {
        // With bottom-first storage, output row 0 reads the last stored row.
        const int stored = topFirst ? y : height - 1 - y;
        std::copy_n(data + static_cast<std::size_t>(stored) * width, width,
                    t.texels_.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return t;
}

} // namespace engine
