// Pixel-exact checks of the rasteriser: the coverage rule against a brute-force reference, shared edges,
// clipping at every side, and the blending arithmetic.
#include "engine/core/blend.h"
#include "engine/core/frame.h"
#include "engine/core/pixel_rows.h"
#include "engine/core/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Reference coverage: the pixel centre is strictly inside every edge, or on an edge that is a left edge or a
// horizontal top edge. Coordinates in the cases are multiples of 1/8, so every product here is exact.
bool ReferenceCovers(const ScreenPoint (&t)[3], double px, double py) {
    double area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
    if (area == 0) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // Walk the edges clockwise on screen (y down), so that inside is where the edge function is positive.
        const ScreenPoint& a = t[i];
        const ScreenPoint& b = t[area > 0 ? (i + 1) % 3 : (i + 2) % 3];
        const double e = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        if (e < 0) {
            return false;
        }
        if (e == 0) {
            const bool top = a.y == b.y && b.x > a.x; // horizontal, interior below it
            const bool left = b.y < a.y;              // going up on screen: interior to its right
            if (!top && !left) {
                return false;
            }
        }
    }
    return true;
}

std::vector<int> Coverage(int w, int h, const ScreenPoint (&t)[3]) {
    std::vector<int> hits(static_cast<std::size_t>(w) * h);
    WalkTriangle(w, h, t, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) {
            ++hits[static_cast<std::size_t>(y) * w + x];
        }
    });
    return hits;
}

struct TriangleCase {
    const char* name;
    ScreenPoint t[3];
};

const TriangleCase kCases[] = {
    {"general", {{1.25f, 0.5f}, {13.75f, 5.125f}, {4.5f, 14.875f}}},
    {"vertices on pixel centres", {{2.5f, 2.5f}, {12.5f, 2.5f}, {2.5f, 12.5f}}},
    {"flat top", {{1.0f, 3.5f}, {14.0f, 3.5f}, {7.5f, 13.0f}}},
    {"flat bottom", {{7.5f, 1.0f}, {14.0f, 12.5f}, {1.0f, 12.5f}}},
    {"edges through centres", {{0.5f, 0.5f}, {8.5f, 8.5f}, {0.5f, 15.5f}}},
    {"counter-clockwise", {{4.5f, 14.875f}, {13.75f, 5.125f}, {1.25f, 0.5f}}},
    {"thin sliver", {{0.0f, 0.0f}, {15.875f, 1.0f}, {15.875f, 1.125f}}},
    {"degenerate line", {{1.0f, 1.0f}, {5.0f, 5.0f}, {9.0f, 9.0f}}},
};

TEST(Raster, CoverageMatchesTheCentreRule) {
    constexpr int kSide = 16;
    for (const TriangleCase& c : kCases) {
        const std::vector<int> hits = Coverage(kSide, kSide, c.t);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                EXPECT_EQ(hits[static_cast<std::size_t>(y) * kSide + x],
                          ReferenceCovers(c.t, x + 0.5, y + 0.5) ? 1 : 0)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(Raster, TrianglesSharingEdgesDrawEachPixelOnce) {
    // A fan of triangles around a centre that lies exactly on pixel centres, and a quad split along a
    // diagonal: together they tile their area with no gap and no overlap.
    constexpr int kSide = 24;
    const ScreenPoint centre{12.5f, 12.5f};
    const ScreenPoint ring[6] = {{2.0f, 3.5f},   {12.5f, 0.5f},  {22.0f, 4.0f},
                                 {22.5f, 20.5f}, {11.0f, 23.5f}, {1.5f, 16.0f}};
    std::vector<int> total(kSide * kSide);
    for (int i = 0; i < 6; ++i) {
        const ScreenPoint t[3] = {centre, ring[i], ring[(i + 1) % 6]};
        const auto hits = Coverage(kSide, kSide, t);
        for (std::size_t p = 0; p < total.size(); ++p) {
            total[p] += hits[p];
        }
    }
    int covered = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int n = total[static_cast<std::size_t>(y) * kSide + x];
            EXPECT_LE(n, 1) << x << "," << y;
            covered += n;
        }
    }
    // The hexagon's pixels as a whole: the union of the two halves by the reference rule.
    int expected = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            for (int i = 0; i < 6; ++i) {
                const ScreenPoint t[3] = {centre, ring[i], ring[(i + 1) % 6]};
                if (ReferenceCovers(t, x + 0.5, y + 0.5)) {
                    ++expected;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(covered, expected);
}

TEST(Raster, ClipsToTheViewOnEverySide) {
    // The view is the middle of a larger buffer whose border must stay untouched.
    constexpr int kOuter = 40, kBorder = 8, kInner = kOuter - 2 * kBorder;
    const ScreenPoint big[3] = {{-30.25f, -12.5f}, {50.0f, 9.125f}, {3.5f, 61.0f}};
    const ScreenPoint far[3] = {{-5e7f, -3e7f}, {6e7f, 2e6f}, {100.0f, 9e7f}};
    for (const auto* t : {&big, &far}) {
        std::vector<std::uint32_t> buffer(kOuter * kOuter, 0xABCDEF);
        FrameView view{buffer.data() + kBorder * kOuter + kBorder, kInner, kInner, kOuter};
        FillTriangle(view, *t, 0x123456);
        for (int y = 0; y < kOuter; ++y) {
            for (int x = 0; x < kOuter; ++x) {
                const bool inside =
                    x >= kBorder && x < kBorder + kInner && y >= kBorder && y < kBorder + kInner;
                const bool covered = inside && ReferenceCovers(*t, x - kBorder + 0.5, y - kBorder + 0.5);
                EXPECT_EQ(buffer[y * kOuter + x], covered ? 0x123456u : 0xABCDEFu) << x << "," << y;
            }
        }
    }
}

TEST(Raster, QuadCoverageMatchesTheCentreRule) {
    // Rotated particle-like quads at off-grid positions, corners in either order, one reaching off the view.
    const TexturedPoint quads[][4] = {
        {{3.3f, 1.1f, 0, 0}, {12.7f, 3.9f, 1, 0}, {9.9f, 13.3f, 1, 1}, {0.45f, 10.55f, 0, 1}},
        {{0.45f, 10.55f, 0, 1}, {9.9f, 13.3f, 1, 1}, {12.7f, 3.9f, 1, 0}, {3.3f, 1.1f, 0, 0}},
        {{-4.2f, 7.3f, 0, 0}, {6.1f, -3.7f, 1, 0}, {17.2f, 6.9f, 1, 1}, {6.9f, 18.1f, 0, 1}},
    };
    std::vector<std::uint8_t> solid(16 * 16, 255);
    for (const auto& q : quads) {
        Frame frame(16, 16);
        DrawTexturedQuad(frame.View(), q, {solid.data(), 4}, 0xFFFFFF, 255, BlendMode::Over);
        const ScreenPoint a[3] = {{q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}};
        const ScreenPoint b[3] = {{q[0].x, q[0].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y}};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool inside =
                    ReferenceCovers(a, x + 0.5, y + 0.5) || ReferenceCovers(b, x + 0.5, y + 0.5);
                EXPECT_EQ(frame.At(x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y;
            }
        }
    }
}

TEST(Raster, BlendingArithmetic) {
    struct Case {
        std::uint32_t dst, src, alpha, over, add;
    } cases[] = {
        {0x102030, 0xF0E0D0, 255, 0xF0E0D0, 0xFFFFFF}, // opaque: the source exactly; adding saturates
        {0x102030, 0xF0E0D0, 0, 0x102030, 0x102030},   // transparent: the destination exactly
        {0x000000, 0xFFFFFF, 128, 0x808080, 0x808080},
        {0x204060, 0x604020, 64, 0x304050, 0x385068},  // a quarter of the way; added: dst + src / 4
        {0xFF0080, 0x0000FF, 255, 0x0000FF, 0xFF00FF}, // lanes saturate independently
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendOver(c.dst, c.src, AlphaWeight(c.alpha)), c.over)
            << std::hex << c.dst << " " << c.alpha;
        EXPECT_EQ(BlendAdd(c.dst, c.src, AlphaWeight(c.alpha)), c.add) << std::hex << c.dst << " " << c.alpha;
    }
    EXPECT_EQ(MulAlpha(255, 255), 255u);
    EXPECT_EQ(MulAlpha(255, 0), 0u);
    EXPECT_EQ(MulAlpha(128, 255), 128u);
    EXPECT_EQ(MulAlpha(128, 128), 64u);
}

TEST(Raster, TexturedTriangleTakesCoverageFromTheTextureAndTint) {
    // 4x4 texture: left half opaque, right half empty; one triangle pair maps it onto an 8x8 square.
    const std::uint8_t texels[16] = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0};
    const AlphaTexture texture{texels, 2};
    const TexturedPoint a{0, 0, 0, 0}, b{8, 0, 1, 0}, c{8, 8, 1, 1}, d{0, 8, 0, 1};
    for (BlendMode mode : {BlendMode::Over, BlendMode::Add}) {
        Frame frame(8, 8);
        for (std::uint32_t alpha : {255u, 128u}) {
            frame.Fill(0x202020);
            DrawTexturedTriangle(frame.View(), {a, b, c}, texture, 0xE0A060, alpha, mode);
            DrawTexturedTriangle(frame.View(), {a, c, d}, texture, 0xE0A060, alpha, mode);
            const std::uint32_t expected = mode == BlendMode::Over
                                               ? BlendOver(0x202020, 0xE0A060, AlphaWeight(alpha))
                                               : BlendAdd(0x202020, 0xE0A060, AlphaWeight(alpha));
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    EXPECT_EQ(frame.At(x, y), x < 4 ? expected : 0x202020u)
                        << x << "," << y << " alpha " << alpha;
                }
            }
        }
    }
}

TEST(Raster, TexturedSpansOfEveryLengthBlendEachPixelByItsTexel) {
    // A 16x16 texture of assorted coverages (empty, partial and full) mapped one texel per pixel onto the
    // view's top left square, drawn as two triangles split along the anti-diagonal: their rows hold spans of
    // every length from 1 to 16, ending anywhere, some at the view's right side. Every pixel must take
    // exactly the word blend of its own texel, and nothing outside the view (here a window into a larger
    // buffer) may change. A view narrower than a group of four pixels is included.
    std::uint8_t texels[256];
    for (int i = 0; i < 256; ++i) {
        texels[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : (i * 37) & 0xFF);
    }
    const AlphaTexture texture{texels, 4};
    const TexturedPoint topLeft{0, 0, 0, 0}, topRight{16, 0, 1, 0}, bottomRight{16, 16, 1, 1},
        bottomLeft{0, 16, 0, 1};
    constexpr int kPitch = 22, kLeft = 3;
    for (int viewWidth : {16, 3}) {
        for (BlendMode mode : {BlendMode::Over, BlendMode::Add}) {
            for (std::uint32_t alpha : {255u, 77u}) {
                std::vector<std::uint32_t> buffer(kPitch * 16);
                for (std::size_t i = 0; i < buffer.size(); ++i) {
                    // The top byte set: a pixel outside the view that is written at all, even with its own
                    // colour, shows it cleared.
                    buffer[i] = 0xFF000000 | (static_cast<std::uint32_t>(i * 0x050B13) & 0xFFFFFF);
                }
                const std::vector<std::uint32_t> before = buffer;
                const FrameView view{buffer.data() + kLeft, viewWidth, 16, kPitch};
                DrawTexturedTriangle(view, {topLeft, topRight, bottomLeft}, texture, 0xC08040, alpha, mode);
                DrawTexturedTriangle(view, {topRight, bottomRight, bottomLeft}, texture, 0xC08040, alpha,
                                     mode);
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < kPitch; ++x) {
                        const std::uint32_t old = before[y * kPitch + x];
                        std::uint32_t expected = old;
                        const int column = x - kLeft;
                        if (column >= 0 && column < viewWidth) {
                            const std::uint32_t weight =
                                AlphaWeight(MulAlpha(texels[y * 16 + column], alpha));
                            expected = mode == BlendMode::Over ? BlendOver(old, 0xC08040, weight)
                                                               : BlendAdd(old, 0xC08040, weight);
                        }
                        ASSERT_EQ(buffer[y * kPitch + x], expected)
                            << "view " << viewWidth << " alpha " << alpha << " at " << column << "," << y;
                    }
                }
            }
        }
    }
}

TEST(Raster, RunsOfPixelsMatchTheWordBlends) {
    // Runs of every length up to nine, so that both the four-at-a-time steps and the odd pixels after them
    // are used; the pixel after each run must stay as it was.
    std::vector<std::uint32_t> over(10);
    for (std::size_t i = 0; i < over.size(); ++i) {
        over[i] = static_cast<std::uint32_t>(0x3F1D07 * (i + 1)) & 0xFFFFFF;
    }
    for (int count = 0; count < 10; ++count) {
        for (std::uint32_t weight : {0u, 1u, 128u, 255u, 256u}) {
            std::vector<std::uint32_t> out(10, 0xABCDEF);
            OverlayPixels(out.data(), over.data(), count, 0x4080C0, weight);
            for (int i = 0; i < 10; ++i) {
                EXPECT_EQ(out[i], i < count ? BlendOver(0x4080C0, over[i], weight) : 0xABCDEFu)
                    << count << " " << weight << " at " << i;
            }
        }
        std::vector<std::uint32_t> filled(10, 0xABCDEF);
        FillPixels(filled.data(), count, 0x102030);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(filled[i], i < count ? 0x102030u : 0xABCDEFu) << count << " at " << i;
        }
    }
}

TEST(Raster, RampAddedDownAColumnMatchesTheWordBlend) {
    // Columns of every height up to nine rows in a three-pixel-wide buffer, the ramp reached past both of its
    // ends (steps held to 0..255); the neighbouring columns and the row below must stay as they were.
    std::uint32_t ramp[256];
    for (int i = 0; i < 256; ++i) {
        ramp[i] = static_cast<std::uint32_t>(i * 0x010203 + 0x405060) & 0xFFFFFF;
    }
    constexpr int kPitch = 3, kRows = 12;
    for (int rows = 0; rows < 10; ++rows) {
        for (std::uint32_t weight : {0u, 100u, 256u}) {
            std::vector<std::uint32_t> buffer(kPitch * kRows);
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                buffer[i] = static_cast<std::uint32_t>(i * 0x0B0D11) & 0xFFFFFF;
            }
            const std::vector<std::uint32_t> before = buffer;
            // Rows 2 .. 2 + rows of the frame, bottom at 7.5, 70 steps a row: from above 255 to below 0.
            AddRampDownColumn(buffer.data() + 1, kPitch, 2, 2 + rows, 7.5f, 70.0f, ramp, weight);
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < kPitch; ++x) {
                    const std::uint32_t old = before[y * kPitch + x];
                    const int row = y + 2;
                    const int step = std::clamp(static_cast<int>((7.5f - row) * 70.0f), 0, 255);
                    const std::uint32_t expected =
                        x == 1 && y < rows ? BlendAdd(old, ramp[step], weight) : old;
                    EXPECT_EQ(buffer[y * kPitch + x], expected)
                        << rows << " " << weight << " at " << x << "," << y;
                }
            }
        }
    }
}

} // namespace
} // namespace engine
