/*
 * Drives the library's emission path against FakeHost, whose surfaces and viewer sit in host
 * memory that the library reaches by address. CreateBank adds a surface's quads to FreeQuads(),
 * and AddParticle takes one of them and records a particle in Particles(). Each test then reads
 * back those two lists and the vertex memory. The tests check which quad is taken, how each
 * emission argument is stored and where the parked quad's vertices land.
 */
#include "sparkbank/tests/fake_host.h"

#include <gtest/gtest.h>

using namespace sparkbank;
using namespace sparkbank::testing;

namespace {

// The first particle appears first in Particles() and took vertex 4, and the second took vertex 0.
// Each particle records the host address of all four of its vertices.
TEST(Emission, NewestFreeQuadFirstUntilTheBankIsFull) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(8);
    host.lib.CreateBank(s, 8, host.viewer);
    ASSERT_TRUE(host.lib.AddParticle(s, PlainEmission()));
    ASSERT_TRUE(host.lib.AddParticle(s, PlainEmission()));
    EXPECT_FALSE(host.lib.AddParticle(s, PlainEmission()));
    std::vector<std::int32_t> taken;
    host.lib.Particles().ForEach([&](const Particle& p) {
        taken.push_back(p.firstVertex);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p.vertex[k], host.VertexAddress(s, p.firstVertex + k));
        }
        EXPECT_EQ(p.surface, s);
    });
    EXPECT_EQ(taken, (std::vector<std::int32_t>{4, 0}));
    EXPECT_EQ(host.lib.FreeQuads().Count(), 0u);
}

TEST(Emission, OnlyFreeQuadsOfTheSurfaceAreTaken) {
    FakeHost host;
    const HostAddress a = host.MakeSurface(8), b = host.MakeSurface(8), bare = host.MakeSurface(8);
    host.lib.CreateBank(a, 8, host.viewer);
    host.lib.CreateBank(b, 8, host.viewer);
    // A surface without a bank has no free quads, so the emit fails and nothing changes.
    EXPECT_FALSE(host.lib.AddParticle(bare, PlainEmission()));
    EXPECT_EQ(host.lib.Particles().Count(), 0u);
    EXPECT_EQ(host.lib.FreeQuads().Count(), 4u);
    ASSERT_TRUE(host.lib.AddParticle(a, PlainEmission())); // walks over b's two quads to a4
    ASSERT_EQ(host.lib.Particles().Count(), 1u);
    const Particle taken = host.lib.Particles().Get(0);
    EXPECT_EQ(taken.surface, a);
    EXPECT_EQ(taken.firstVertex, 4);
    std::vector<std::pair<HostAddress, std::int32_t>> left;
    host.lib.FreeQuads().ForEach([&](const FreeQuad& q) { left.emplace_back(q.surface, q.firstVertex); });
    EXPECT_EQ(left, (std::vector<std::pair<HostAddress, std::int32_t>>{{a, 0}, {b, 0}, {b, 4}}));
}

TEST(Emission, StoresArgumentsWithTheEnginesAngleConversions) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(4);
    host.lib.CreateBank(s, 4, host.viewer);
    Emission e = PlainEmission(1, 2, 3);
    e.pitchDegrees = 90;
    e.yawDegrees = -180;
    e.pitchRate = 0.5f; // radians, unconverted
    e.yawAccel = 0.25f;
    e.rollDegrees = 0;
    e.rollRateDegrees = 10;
    e.size = 2.5f;
    e.growthMode = 3;
    ASSERT_TRUE(host.lib.AddParticle(s, e));
    ASSERT_EQ(host.lib.Particles().Count(), 1u);
    const Particle p = host.lib.Particles().Get(0);
    // Degrees are multiplied by 0.017453, so 90 becomes 1.57077. Roll is first shifted down by 45
    // degrees, which is why a roll of 45 below stores exactly 0.
    EXPECT_NEAR(p.pitch, 1.57077, 1e-6); // 90 x 0.017453, short of pi/2
    EXPECT_NEAR(p.yaw, -3.14154, 1e-6);
    EXPECT_NEAR(p.roll, -0.785385, 1e-6); // 45 degrees below the given roll
    EXPECT_NEAR(p.rollRate, 0.17453, 1e-7);
    EXPECT_EQ(p.pitchRate, 0.5f);
    EXPECT_EQ(p.yawAccel, 0.25f);
    EXPECT_EQ(p.size, 2.5f);
    EXPECT_EQ(p.startSize, 2.5f);
    EXPECT_EQ(p.growthMode, 3);

    // A fresh host gives a library whose only particle is this one.
    FakeHost upright;
    const HostAddress u = upright.MakeSurface(4);
    upright.lib.CreateBank(u, 4, upright.viewer);
    Emission r = PlainEmission();
    r.rollDegrees = 45;
    ASSERT_TRUE(upright.lib.AddParticle(u, r));
    upright.lib.Particles().ForEach([&](const Particle& q) { EXPECT_EQ(q.roll, 0.0f); });
}

TEST(Emission, ParksTheQuadTransparentAroundTheStart) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(4);
    host.lib.CreateBank(s, 4, host.viewer);
    ASSERT_TRUE(host.lib.AddParticle(s, PlainEmission(10, 20, 30)));
    // Before any update the quad lies in the start's plane z = 30, one unit out from the start on
    // x and y, and fully transparent.
    const float expected[4][3] = {{9, 21, 30}, {11, 21, 30}, {11, 19, 30}, {9, 19, 30}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        const VertexView v = host.Vertex(s, k);
        EXPECT_EQ(v.x, expected[k][0]) << k;
        EXPECT_EQ(v.y, expected[k][1]) << k;
        EXPECT_EQ(v.z, expected[k][2]) << k;
        EXPECT_EQ(v.argb, kTransparentWhite) << k;
    }
    EXPECT_TRUE(host.FencesIntact(s));
}

} // namespace
