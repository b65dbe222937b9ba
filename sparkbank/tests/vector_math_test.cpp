// The vectorised steps against the straightforward scalar one over random particles, and the choice of path.
#include "sparkbank/particle_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace sparkbank;

namespace {

std::int64_t orderedBits(float f) {
    const std::int32_t bits = std::bit_cast<std::int32_t>(f);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFF) : bits;
}
std::int64_t ulpDistance(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
    }
    return std::llabs(orderedBits(a) - orderedBits(b));
}

Particle randomParticle(std::mt19937& rng, const ViewerPosition& viewer) {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    Particle p{};
    p.x = uniform(-500, 500);
    p.y = uniform(-500, 500);
    p.z = uniform(-500, 500);
    switch (rng() % 16) { // now and then a particle where the facing angles degenerate
    case 0:
        p.x = viewer.x, p.y = viewer.y, p.z = viewer.z;
        break;
    case 1:
        p.x = viewer.x, p.z = viewer.z;
        break;
    case 2:
        p.x = viewer.x;
        break;
    default:
        break;
    }
    p.pitch = uniform(-20, 20);
    p.yaw = uniform(-20, 20);
    p.speedX = uniform(-2, 2);
    p.speedY = uniform(-2, 2);
    p.speedZ = uniform(-2, 2);
    if (rng() % 4 == 0) {
        p.speedX = p.speedY = p.speedZ = 0; // keep exact viewer positions exact
    }
    p.dampX = uniform(0.8f, 1.1f);
    p.dampY = uniform(0.8f, 1.1f);
    p.dampZ = uniform(0.8f, 1.1f);
    p.pitchRate = uniform(-0.2f, 0.2f);
    p.yawRate = uniform(-0.2f, 0.2f);
    p.pitchAccel = uniform(-0.01f, 0.01f);
    p.yawAccel = uniform(-0.01f, 0.01f);
    p.red = uniform(-10, 300);
    p.green = uniform(-10, 300);
    p.blue = uniform(-10, 300);
    p.redRate = uniform(-5, 5);
    p.greenRate = uniform(-5, 5);
    p.blueRate = uniform(-5, 5);
    p.alpha = uniform(0, 255);
    p.alphaRate = uniform(-5, 5);
    p.roll = uniform(-50, 50);
    p.rollRate = uniform(-0.3f, 0.3f);
    p.size = uniform(0, 40);
    p.startSize = uniform(0.1f, 40);
    p.growth = uniform(0.9f, 1.1f);
    p.growthMode = static_cast<std::int32_t>(rng() % 2);
    p.life = uniform(0, 100);
    return p;
}

class VectorPath : public ::testing::TestWithParam<MathPath> {};

TEST_P(VectorPath, MatchesTheScalarStepWithinTwoUlps) {
    if (!MathPathAvailable(GetParam())) {
        GTEST_SKIP() << "this CPU cannot run the path";
    }
    std::mt19937 rng(20240611);
    constexpr std::size_t kCount = 200003; // not a multiple of the vector width
    std::int64_t worstCorner = 0, worstState = 0;
    for (int round = 0; round < 3; ++round) {
        const ViewerPosition viewer{static_cast<float>(rng() % 200) - 100.0f, 3.0f * round, -7.25f};
        std::vector<Particle> reference(kCount), fast;
        for (Particle& p : reference) {
            p = randomParticle(rng, viewer);
        }
        if (round == 2) {
            for (std::size_t i = 0; i < kCount; i += 97) {
                reference[i].roll = 3e5f + static_cast<float>(i); // beyond the kernels' reduction range
            }
        }
        fast = reference;
        std::vector<QuadOutput> expected(kCount), actual(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            stepParticle(reference[i], viewer, expected[i]);
        }
        std::vector<Particle*> pointers(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            pointers[i] = &fast[i];
        }
        stepParticles(pointers.data(), kCount, viewer, actual.data(), GetParam());
        for (std::size_t i = 0; i < kCount; ++i) {
            ASSERT_EQ(actual[i].argb, expected[i].argb) << i;
            for (int k = 0; k < 4; ++k) {
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_TRUE(std::isfinite(expected[i].corner[k][axis])) << i;
                    const std::int64_t d =
                        ulpDistance(actual[i].corner[k][axis], expected[i].corner[k][axis]);
                    worstCorner = std::max(worstCorner, d);
                    ASSERT_LE(d, 2) << "particle " << i << " corner " << k << " axis " << axis;
                }
            }
            for (auto field : {&Particle::x, &Particle::y, &Particle::z, &Particle::size, &Particle::pitch,
                               &Particle::roll, &Particle::red, &Particle::alpha}) {
                worstState = std::max(worstState, ulpDistance(fast[i].*field, reference[i].*field));
            }
        }
    }
    EXPECT_LE(worstState, 2);
    RecordProperty("worst_corner_ulps", static_cast<int>(worstCorner));
}

// The update's own vertex writes: each vertex gets exactly its corner's 12 position bytes and the colour
// word, and every other byte of the vertex array stays as the host left it. The quads' vertices are
// scattered through the array, so that a lane or corner mix-up lands in the wrong vertex.
TEST_P(VectorPath, WritesEachVertexsPositionAndColourOnly) {
    if (!MathPathAvailable(GetParam())) {
        GTEST_SKIP() << "this CPU cannot run the path";
    }
    std::mt19937 rng(77);
    const ViewerPosition viewer{1.0f, -2.0f, 3.0f};
    constexpr std::size_t kCount = 11; // two full groups of four and a short one
    constexpr std::uint8_t kHostByte = 0xA5;
    std::vector<HostAddress> slots(4 * kCount);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = static_cast<HostAddress>(i);
    }
    std::shuffle(slots.begin(), slots.end(), rng);
    std::vector<Particle> particles(kCount), copies;
    for (std::size_t i = 0; i < kCount; ++i) {
        particles[i] = randomParticle(rng, viewer);
        for (int k = 0; k < 4; ++k) {
            particles[i].vertex[k] = kVertexStride * slots[4 * i + static_cast<std::size_t>(k)];
        }
    }
    copies = particles;
    std::vector<Particle*> pointers(kCount), copyPointers(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        pointers[i] = &particles[i];
        copyPointers[i] = &copies[i];
    }
    std::vector<QuadOutput> expected(kCount), unused(kCount);
    stepParticles(pointers.data(), kCount, viewer, expected.data(), GetParam());
    std::vector<std::uint8_t> vertices(kVertexStride * slots.size(), kHostByte);
    const auto origin = reinterpret_cast<std::uintptr_t>(vertices.data());
    stepParticles(copyPointers.data(), kCount, viewer, unused.data(), GetParam(), &origin);

    for (std::size_t i = 0; i < kCount; ++i) {
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t* v = vertices.data() + copies[i].vertex[k];
            std::uint8_t want[kVertexStride];
            std::memset(want, kHostByte, sizeof want);
            std::memcpy(want, expected[i].corner[k], sizeof expected[i].corner[k]);
            std::memcpy(want + kVertexColourOffset, &expected[i].argb, sizeof expected[i].argb);
            ASSERT_EQ(std::memcmp(v, want, kVertexStride), 0) << "particle " << i << " vertex " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, VectorPath, ::testing::Values(MathPath::Sse2, MathPath::Avx2),
                         [](const auto& info) { return info.param == MathPath::Sse2 ? "Sse2" : "Avx2"; });

TEST(MathPathChoice, RequestedWhenAvailableElseFastest) {
    const MathPath fastest = ChooseMathPath(nullptr);
    EXPECT_TRUE(MathPathAvailable(fastest));
    for (MathPath faster : {MathPath::Avx2, MathPath::Sse2}) {
        if (MathPathAvailable(faster)) {
            EXPECT_EQ(fastest, faster);
            break;
        }
    }
    EXPECT_EQ(ChooseMathPath("scalar"), MathPath::Scalar);
    EXPECT_EQ(ChooseMathPath("sse2"), MathPathAvailable(MathPath::Sse2) ? MathPath::Sse2 : fastest);
    EXPECT_EQ(ChooseMathPath("avx2"), MathPathAvailable(MathPath::Avx2) ? MathPath::Avx2 : fastest);
    EXPECT_EQ(ChooseMathPath("AVX-512"), fastest);
    EXPECT_EQ(ChooseMathPath(""), fastest);
}

} // namespace
