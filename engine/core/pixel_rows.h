// Whole runs of pixels at a time, four to a step (SSE2, which the engine requires on both of its targets).
#pragma once

#include <cstdint>

namespace engine {

// count pixels from `pixels` set to rgb.
void FillPixels(std::uint32_t* pixels, int count, std::uint32_t rgb);

// out[i] = BlendOver(colour, over[i], weight) for count pixels: a colour with a run of pixels laid over it at
// one weight (0..256), bit for bit as the word blend gives. `out` and `over` do not overlap.
void OverlayPixels(std::uint32_t* out, const std::uint32_t* over, int count, std::uint32_t colour,
                   std::uint32_t weight);

} // namespace engine
