// Triangle rasteriser over a FrameView.
//
// Coverage rule: a pixel is drawn when its centre (x + 0.5, y + 0.5) lies inside the triangle; a centre
// exactly on an edge belongs to the triangle only when that edge is a left edge or a horizontal top edge. Two
// triangles sharing an edge therefore draw every pixel along it exactly once. Everything outside the view is
// clipped; vertex coordinates may lie anywhere.
#pragma once

#include "engine/core/frame.h"

#include <cstdint>

namespace engine {

struct ScreenPoint {
    float x, y;
};

// An 8-bit coverage picture whose sides are powers of two up to 256; texture coordinates wrap, so a picture
// with an empty border needs no clamping. Drawing with a larger picture draws nothing.
inline constexpr int kMaxTextureSizeLog2 = 8;
struct AlphaTexture {
    const std::uint8_t* texels = nullptr;
    int sizeLog2 = 0; // side = 1 << sizeLog2
};

struct TexturedPoint {
    float x, y;
    float u, v; // 0..1 across the texture
};

enum class BlendMode { Over, Add };

// A solid triangle; alpha 255 writes the colour, lower values blend it over what is there.
void FillTriangle(FrameView frame, const ScreenPoint (&points)[3], std::uint32_t rgb,
                  std::uint32_t alpha = 255);

// A triangle whose coverage is texture x alpha (0..255), tinted by rgb.
void DrawTexturedTriangle(FrameView frame, const TexturedPoint (&points)[3], const AlphaTexture& texture,
                          std::uint32_t rgb, std::uint32_t alpha, BlendMode mode);

// A convex quad (corners in order around it, either way), texture coordinates affine across it: the particle
// quads, in one pass instead of two triangles. Same coverage rule and blending as DrawTexturedTriangle; a
// quad with a corner that is not a number draws nothing.
void DrawTexturedQuad(FrameView frame, const TexturedPoint (&points)[4], const AlphaTexture& texture,
                      std::uint32_t rgb, std::uint32_t alpha, BlendMode mode);

// Calls span(y, xBegin, xEnd) for every row of the triangle inside [0, width) x [0, height), xEnd exclusive,
// following the coverage rule above. The building block of both drawing calls.
template <typename Span>
void WalkTriangle(int width, int height, const ScreenPoint (&points)[3], Span&& span);

} // namespace engine

#include "engine/core/raster_walk.h"
