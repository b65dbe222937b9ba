// Coverage pictures of the particles, stored in the pack as 8-bit greyscale TGA files (image type 3,
// uncompressed) with power-of-two sides.
#pragma once

#include "engine/core/raster.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class CoverageTexture {
  public:
    // nullopt for anything but an uncompressed 8-bit greyscale TGA of a square power-of-two size (2..256).
    static std::optional<CoverageTexture> FromTga(std::span<const std::uint8_t> file);
    AlphaTexture View() const { return {texels_.data(), sizeLog2_}; }
    int Side() const { return 1 << sizeLog2_; }

  private:
    std::vector<std::uint8_t> texels_; // top row first
    int sizeLog2_ = 0;
};

} // namespace engine
