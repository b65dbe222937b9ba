#include "engine/core/raster.h"

#include "engine/core/blend.h"
#include "engine/core/four_lanes.h"
#include "engine/core/pixel_rows.h"
#include "engine/core/span_blend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FillTriangle(FrameView frame, const ScreenPoint (&points)[3], std::uint32_t rgb, std::uint32_t alpha) {
    if (alpha == 0) {
        return;
    }
    const std::uint32_t weight = AlphaWeight(alpha);
    WalkTriangle(frame.width, frame.height, points, [&](int y, int xBegin, int xEnd) {
        std::uint32_t* row = frame.Row(y);
        if (weight == 256) {
            FillPixels(row + xBegin, xEnd - xBegin, rgb);
        } else {
            for (int x = xBegin; x < xEnd; ++x) {
                row[x] = BlendOver(row[x], rgb, weight);
            }
        }
    });
}

namespace {

// u and v as affine functions of the screen position, from the three vertices (plane equations).
struct Gradients {
    double dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, u0 = 0, v0 = 0, x0 = 0, y0 = 0;
    bool valid = false;
};

Gradients PlaneOf(const TexturedPoint (&p)[3], double scale) {
    Gradients g;
    const double ax = p[1].x - p[0].x, ay = p[1].y - p[0].y;
    const double bx = p[2].x - p[0].x, by = p[2].y - p[0].y;
    const double det = ax * by - bx * ay;
    if (det == 0 || !std::isfinite(det)) {
        return g;
    }
    const double du1 = (p[1].u - p[0].u) * scale, du2 = (p[2].u - p[0].u) * scale;
    const double dv1 = (p[1].v - p[0].v) * scale, dv2 = (p[2].v - p[0].v) * scale;
    g.dudx = (du1 * by - du2 * ay) / det;
    g.dudy = (du2 * ax - du1 * bx) / det;
    g.dvdx = (dv1 * by - dv2 * ay) / det;
    g.dvdy = (dv2 * ax - dv1 * bx) / det;
    g.u0 = p[0].u * scale;
    g.v0 = p[0].v * scale;
    g.x0 = p[0].x;
    g.y0 = p[0].y;
    g.valid = true;
    return g;
}

// A fixed-point texture coordinate truncated toward zero and wrapped to a word, as a conversion through a
// 64-bit integer gives (only the low bits pick a texel). The usual case stays a 32-bit conversion, one
// instruction on a 32-bit processor where the 64-bit one is a long sequence.
std::uint32_t WrapToWord(double coordinate) {
    if (std::fabs(coordinate) < 2147483648.0) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(coordinate));
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(coordinate));
}

bool Usable(const AlphaTexture& texture) {
    return texture.texels != nullptr && texture.sizeLog2 >= 0 && texture.sizeLog2 <= kMaxTextureSizeLog2;
}

// Masks keeping the first 0..3 of four 16-bit lanes.
alignas(8) constexpr std::uint16_t kFirstLanes[4][4] = {
    {0, 0, 0, 0}, {0xFFFF, 0, 0, 0}, {0xFFFF, 0xFFFF, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0}};

// Fills the spans a walker yields with the texture, u and v following the plane through the first three
// points.
template <BlendMode Mode, int N, typename Walker>
void TexturedSpans(FrameView frame, const TexturedPoint (&points)[N], const AlphaTexture& texture,
                   std::uint32_t rgb, std::uint32_t alpha, Walker&& walk) {
    const int side = 1 << texture.sizeLog2;
    // Texture coordinates in 16.16 fixed point, texels counted from the texture's corner.
    const Gradients g = PlaneOf({points[0], points[1], points[2]}, side * 65536.0);
    // A sliver far below a pixel has gradients beyond the fixed-point range; it covers next to nothing.
    constexpr double kLimit = 1e9;
    if (!g.valid || std::fabs(g.dudx) > kLimit || std::fabs(g.dvdx) > kLimit || std::fabs(g.dudy) > kLimit ||
        std::fabs(g.dvdy) > kLimit) {
        return;
    }
    const std::int32_t stepU = static_cast<std::int32_t>(g.dudx), stepV = static_cast<std::int32_t>(g.dvdx);
    const span_blend::TintBlender blender(rgb, alpha);
    span_blend::RowSampler sampler(texture, stepU, stepV);
    walk([&](int y, int xBegin, int xEnd) {
        const double cx = xBegin + 0.5 - g.x0, cy = y + 0.5 - g.y0;
        const std::uint32_t u = WrapToWord(g.u0 + g.dudx * cx + g.dudy * cy);
        const std::uint32_t v = WrapToWord(g.v0 + g.dvdx * cx + g.dvdy * cy);
        std::uint32_t* row = frame.Row(y);
        sampler.Start(u, v);
        auto blendFour = [&](int at, __m128i coverages) {
            auto* pixels = reinterpret_cast<__m128i*>(row + at);
            _mm_storeu_si128(pixels, blender.Blend<Mode>(_mm_loadu_si128(pixels), coverages));
        };
        int x = xBegin;
        for (; x + 4 <= xEnd; x += 4) {
            blendFour(x, sampler.Next());
        }
        const int rest = xEnd - x;
        if (rest == 0) {
            return;
        }
        // The last one to three pixels as a group of four whose other lanes have no coverage, so those pixels
        // keep their values: the group reaches past the span where the row has room, else back into it.
        const __m128i coverages = _mm_and_si128(
            sampler.Next(), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFirstLanes[rest])));
        if (x + 4 <= frame.width) {
            blendFour(x, coverages);
        } else if (xEnd >= 4) {
            blendFour(xEnd - 4, _mm_sll_epi64(coverages, _mm_cvtsi32_si128(16 * (4 - rest))));
        } else {
            // A frame too narrow for a group: pixel by pixel.
            alignas(16) std::uint16_t lane[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(lane), coverages);
            for (int i = 0; i < rest; ++i) {
                row[x + i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blender.Blend<Mode>(
                    _mm_cvtsi32_si128(static_cast<int>(row[x + i])), _mm_cvtsi32_si128(lane[i]))));
            }
        }
    });
}

// Rows of a convex quad by the coverage rule: each row's span runs between the edges it crosses. The four
// edges are evaluated side by side, without a branch per edge.
template <typename Span>
void WalkQuad(int width, int height, const TexturedPoint (&p)[4], Span&& span) {
    // Corners side by side, and each one's successor around the quad.
    const __m128 cornerX = _mm_setr_ps(p[0].x, p[1].x, p[2].x, p[3].x);
    const __m128 cornerY = _mm_setr_ps(p[0].y, p[1].y, p[2].y, p[3].y);
    if (_mm_movemask_ps(_mm_cmpunord_ps(cornerX, cornerY)) != 0) {
        return; // a corner that is not a number
    }
    const __m128 nextX = _mm_shuffle_ps(cornerX, cornerX, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128 nextY = _mm_shuffle_ps(cornerY, cornerY, _MM_SHUFFLE(0, 3, 2, 1));
    const float top = Least(cornerY), bottom = Most(cornerY);
    const int rowBegin = std::max(raster_detail::FirstCentreAtOrAfter(top), 0);
    const int rowEnd = std::min(raster_detail::FirstCentreAtOrAfter(bottom), height);
    // Each edge from its upper to its lower end, as x = x0 + (y - y0) * slope. A level edge spans no height,
    // so no row's centre line crosses it (its slope is not used).
    const __m128 down = _mm_cmplt_ps(cornerY, nextY);
    auto pick = [](__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    };
    const __m128 edgeY0 = pick(down, cornerY, nextY), edgeY1 = pick(down, nextY, cornerY);
    const __m128 edgeX0 = pick(down, cornerX, nextX), edgeX1 = pick(down, nextX, cornerX);
    const __m128 edgeSlope = _mm_div_ps(_mm_sub_ps(edgeX1, edgeX0), _mm_sub_ps(edgeY1, edgeY0));
    const __m128 far = _mm_set1_ps(1e30f), nearFar = _mm_set1_ps(-1e30f);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const __m128 centreY = _mm_set1_ps(y + 0.5f);
        const __m128 x = _mm_add_ps(edgeX0, _mm_mul_ps(_mm_sub_ps(centreY, edgeY0), edgeSlope));
        // Edges this row's centre line crosses; an edge whose x is not a number (a corner at infinity)
        // takes no part, as if it were not crossed.
        const __m128 crossed = _mm_and_ps(
            _mm_and_ps(_mm_cmpge_ps(centreY, edgeY0), _mm_cmplt_ps(centreY, edgeY1)), _mm_cmpord_ps(x, x));
        const __m128 low = _mm_or_ps(_mm_and_ps(crossed, x), _mm_andnot_ps(crossed, far));
        const __m128 high = _mm_or_ps(_mm_and_ps(crossed, x), _mm_andnot_ps(crossed, nearFar));
        const int xBegin = std::max(raster_detail::FirstCentreAtOrAfter(Least(low)), 0);
        const int xEnd = std::min(raster_detail::FirstCentreAtOrAfter(Most(high)), width);
        if (xBegin < xEnd) {
            span(y, xBegin, xEnd);
        }
    }
}

} // namespace

void DrawTexturedTriangle(FrameView frame, const TexturedPoint (&points)[3], const AlphaTexture& texture,
                          std::uint32_t rgb, std::uint32_t alpha, BlendMode mode) {
    if (alpha == 0 || !Usable(texture)) {
        return;
    }
    const ScreenPoint corners[3] = {
        {points[0].x, points[0].y}, {points[1].x, points[1].y}, {points[2].x, points[2].y}};
    auto walk = [&](auto&& span) { WalkTriangle(frame.width, frame.height, corners, span); };
    if (mode == BlendMode::Over) {
        TexturedSpans<BlendMode::Over>(frame, points, texture, rgb, alpha, walk);
    } else {
        TexturedSpans<BlendMode::Add>(frame, points, texture, rgb, alpha, walk);
    }
}

void DrawTexturedQuad(FrameView frame, const TexturedPoint (&points)[4], const AlphaTexture& texture,
                      std::uint32_t rgb, std::uint32_t alpha, BlendMode mode) {
    if (alpha == 0 || !Usable(texture)) {
        return;
    }
    auto walk = [&](auto&& span) { WalkQuad(frame.width, frame.height, points, span); };
    if (mode == BlendMode::Over) {
        TexturedSpans<BlendMode::Over>(frame, points, texture, rgb, alpha, walk);
    } else {
        TexturedSpans<BlendMode::Add>(frame, points, texture, rgb, alpha, walk);
    }
}

} // namespace engine
