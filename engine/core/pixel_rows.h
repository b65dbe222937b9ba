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

// Down a column of pixels `pitch` apart, from frame row firstRow to rowEnd: each pixel has added, at one
// weight (0..256), the colour of a 256-step ramp picked by its distance above `bottom`: step
// (bottom - row) x stepsPerRow, held to 0..255. Bit for bit as BlendAdd pixel by pixel.
void AddRampDownColumn(std::uint32_t* first, std::ptrdiff_t pitch, int firstRow, int rowEnd, float bottom,
                       float stepsPerRow, const std::uint32_t (&ramp)[256], std::uint32_t weight);

} // namespace engine
