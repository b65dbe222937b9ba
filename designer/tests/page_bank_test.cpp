// The page's bank lays its objects out as the engine does, so that the library (which finds the vertex array
// and the viewer through them) writes where the page draws from. The page-against-native tests cannot see a
// layout fault, which both builds would share; these cases can.
#include "designer/core/page_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using designer::PageBank;
using designer::PageLayout;

struct Vertex {
    float x, y, z, u, v;
    std::uint32_t argb;
};

Vertex VertexAt(const PageBank& bank, int index) {
    const std::uint8_t* at = bank.Vertices() + sparkbank::kVertexStride * index;
    Vertex vertex;
    std::memcpy(&vertex.x, at, 4);
    std::memcpy(&vertex.y, at + 4, 4);
    std::memcpy(&vertex.z, at + 8, 4);
    std::memcpy(&vertex.argb, at + sparkbank::kVertexColourOffset, 4);
    std::memcpy(&vertex.u, at + PageLayout::kVertexUOffset, 4);
    std::memcpy(&vertex.v, at + PageLayout::kVertexVOffset, 4);
    return vertex;
}

// A still particle at `at`: upright square of side 0.99, opaque orange, for `life` updates.
sparkbank::Emission StillParticle(float x, float y, float z, float life) {
    sparkbank::Emission e{};
    e.x = x;
    e.y = y;
    e.z = z;
    e.dampX = e.dampY = e.dampZ = 1;
    e.red = 255;
    e.green = 128;
    e.alpha = 255;
    e.size = 1;
    e.growth = 1;
    e.life = life;
    return e;
}

TEST(PageBank, MakesTransparentQuadsWithUprightTextureCorners) {
    PageBank bank;
    ASSERT_TRUE(bank.Reset(3, sparkbank::MathPath::Scalar));
    EXPECT_EQ(bank.QuadCount(), 3);
    EXPECT_EQ(bank.VertexBytes(), 3u * 4 * sparkbank::kVertexStride);
    const float corners[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int v = 0; v < 12; ++v) {
        const Vertex vertex = VertexAt(bank, v);
        EXPECT_EQ(vertex.argb, sparkbank::kTransparentWhite) << v;
        EXPECT_EQ(vertex.u, corners[v % 4][0]) << v;
        EXPECT_EQ(vertex.v, corners[v % 4][1]) << v;
    }
    EXPECT_EQ(bank.Update(), 0u);
}

TEST(PageBank, ParticlesFaceTheViewerItIsGiven) {
    PageBank bank;
    ASSERT_TRUE(bank.Reset(2, sparkbank::MathPath::Scalar));
    bank.SetViewer(0, 0, 0);
    ASSERT_TRUE(bank.Emit(StillParticle(0, 0, 10, 5)));
    EXPECT_EQ(bank.Update(), 1u);
    // The newest free quad is the last one; seen along +z its corner 0 is on the upper right.
    const Vertex first = VertexAt(bank, 4);
    EXPECT_NEAR(first.x, 0.495, 1e-3);
    EXPECT_NEAR(first.y, 0.495, 1e-3);
    EXPECT_NEAR(first.z, 10, 1e-3);
    EXPECT_EQ(first.argb, sparkbank::MakeArgb(255, 255, 128, 0));

    // A viewer off to the +x side: the square turns to face it, spreading along z instead of x.
    bank.SetViewer(10, 0, 10);
    bank.Update();
    const Vertex turned = VertexAt(bank, 4);
    EXPECT_NEAR(turned.x, 0, 1e-3);
    EXPECT_NEAR(std::abs(turned.z - 10), 0.495, 1e-3);
}

TEST(PageBank, ABankAsksNoMoreThanItsQuads) {
    PageBank bank;
    ASSERT_TRUE(bank.Reset(1, sparkbank::MathPath::Scalar));
    EXPECT_TRUE(bank.Emit(StillParticle(0, 0, 5, 10)));
    EXPECT_FALSE(bank.Emit(StillParticle(0, 0, 5, 10)));
    EXPECT_EQ(bank.LiveCount(), 1u);

    ASSERT_TRUE(bank.Reset(-4, sparkbank::MathPath::Scalar));
    EXPECT_EQ(bank.QuadCount(), 0);
    EXPECT_FALSE(bank.Emit(StillParticle(0, 0, 5, 10)));
    EXPECT_EQ(bank.LiveCount(), 0u);
}

} // namespace
