#include "raster.h"

#include "blend.h"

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
            std::fill(row + xBegin, row + xEnd, rgb);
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
    const std::uint32_t mask = static_cast<std::uint32_t>(side - 1);
    const int shift = texture.sizeLog2;
    const std::uint8_t* texels = texture.texels;
    walk([&](int y, int xBegin, int xEnd) {
        const double cx = xBegin + 0.5 - g.x0, cy = y + 0.5 - g.y0;
        // Wrapping arithmetic: only the low bits of the texel index are used.
        auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(g.u0 + g.dudx * cx + g.dudy * cy));
        auto v = static_cast<std::uint32_t>(static_cast<std::int64_t>(g.v0 + g.dvdx * cx + g.dvdy * cy));
        std::uint32_t* row = frame.Row(y);
        for (int x = xBegin; x < xEnd; ++x) {
            const std::uint32_t texel = texels[((v >> 16) & mask) << shift | ((u >> 16) & mask)];
            if (texel != 0) {
                const std::uint32_t weight = AlphaWeight(MulAlpha(texel, alpha));
                row[x] =
                    Mode == BlendMode::Over ? BlendOver(row[x], rgb, weight) : BlendAdd(row[x], rgb, weight);
            }
            u += static_cast<std::uint32_t>(stepU);
            v += static_cast<std::uint32_t>(stepV);
        }
    });
}

// Rows of a convex polygon by the coverage rule: each row's span runs between the edges it crosses.
template <int N, typename Span>
void WalkConvex(int width, int height, const TexturedPoint (&p)[N], Span&& span) {
    float top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < N; ++i) {
        top = std::min(top, p[i].y);
        bottom = std::max(bottom, p[i].y);
    }
    const int rowBegin = std::max(raster_detail::FirstCentreAtOrAfter(top), 0);
    const int rowEnd = std::min(raster_detail::FirstCentreAtOrAfter(bottom), height);
    // Each edge from its upper to its lower end, as x = x0 + (y - y0) * slope.
    struct Edge {
        float y0, y1, x0, slope;
    } edges[N];
    int count = 0;
    for (int i = 0; i < N; ++i) {
        const TexturedPoint& a = p[i];
        const TexturedPoint& b = p[(i + 1) % N];
        if (a.y == b.y) {
            continue;
        }
        const TexturedPoint& upper = a.y < b.y ? a : b;
        const TexturedPoint& lower = a.y < b.y ? b : a;
        edges[count++] = {upper.y, lower.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y)};
    }
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float centreY = y + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int e = 0; e < count; ++e) {
            const Edge& edge = edges[e];
            if (centreY >= edge.y0 && centreY < edge.y1) {
                const float x = edge.x0 + (centreY - edge.y0) * edge.slope;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const int xBegin = std::max(raster_detail::FirstCentreAtOrAfter(left), 0);
        const int xEnd = std::min(raster_detail::FirstCentreAtOrAfter(right), width);
        if (xBegin < xEnd) {
            span(y, xBegin, xEnd);
        }
    }
}

} // namespace

void DrawTexturedTriangle(FrameView frame, const TexturedPoint (&points)[3], const AlphaTexture& texture,
                          std::uint32_t rgb, std::uint32_t alpha, BlendMode mode) {
    if (alpha == 0 || texture.texels == nullptr) {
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
    if (alpha == 0 || texture.texels == nullptr) {
        return;
    }
    auto walk = [&](auto&& span) { WalkConvex(frame.width, frame.height, points, span); };
    if (mode == BlendMode::Over) {
        TexturedSpans<BlendMode::Over>(frame, points, texture, rgb, alpha, walk);
    } else {
        TexturedSpans<BlendMode::Add>(frame, points, texture, rgb, alpha, walk);
    }
}

} // namespace engine
