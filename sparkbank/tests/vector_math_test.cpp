// The vectorised steps against the straightforward scalar one over random particles, and the choice of path.
#include "sparkbank/core/particle_step.h"
#include "sparkbank/tests/random_particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace sparkbank;
using sparkbank::testing::RandomParticle;

namespace {

std::int64_t OrderedBits(float f) {
    const std::int32_t bits = std::bit_cast<std::int32_t>(f);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFF) : bits;
}
std::int64_t UlpDistance(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
    }
    return std::llabs(OrderedBits(a) - OrderedBits(b));
}

// Memory that is not plain: the update hands it every quad, recorded in order with its first vertex.
class QuadRecorder final : public HostMemory {
  public:
    std::uint32_t Load32(HostAddress) override { return 0; }
    void Store32(HostAddress, std::uint32_t) override {}
    void StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) override {
        quads.emplace_back(vertex[0], quad);
    }
    std::vector<std::pair<HostAddress, QuadOutput>> quads;
};

// Records the dead in the order they are handed over, and refuses every third, as a free quad list that
// cannot grow does: that particle must stay live.
class DeadRecorder final : public DeathHandler {
  public:
    bool Retire(const Particle& dead, std::size_t) override {
        offered.push_back(dead);
        return offered.size() % 3 != 0;
    }
    std::vector<Particle> offered;
};

ParticleStore StoreOf(const std::vector<Particle>& particles) {
    ParticleStore store;
    for (const Particle& p : particles) {
        store.Append(p);
    }
    return store;
}

std::vector<Particle> ContentsOf(const ParticleStore& store) {
    std::vector<Particle> out;
    store.ForEach([&](const Particle& p) { out.push_back(p); });
    return out;
}

class VectorPath : public ::testing::TestWithParam<MathPath> {};

// A whole pass on the vector path against the scalar pass over the same particles: the same quads in the
// same order (coordinates within 2 float ulps, colours exact), the same particles found dead in the same
// order, and the same survivors in the same order.
TEST_P(VectorPath, PassMatchesTheScalarPassWithinTwoUlps) {
    if (!MathPathAvailable(GetParam())) {
        GTEST_SKIP() << "this CPU cannot run the path";
    }
    std::mt19937 rng(20240611);
    constexpr std::size_t kCount = 200003; // not a multiple of the vector width
    std::int64_t worstCorner = 0, worstState = 0;
    for (int round = 0; round < 3; ++round) {
        const ViewerPosition viewer{static_cast<float>(rng() % 200) - 100.0f, 3.0f * round, -7.25f};
        std::vector<Particle> particles(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            particles[i] = RandomParticle(rng, viewer);
            particles[i].vertex[0] = static_cast<HostAddress>(4 * kVertexStride * i);
            if (round == 2 && i % 97 == 0) {
                particles[i].roll = 3e5f + static_cast<float>(i); // beyond the kernels' reduction range
            }
        }
        ParticleStore scalarStore = StoreOf(particles), fastStore = StoreOf(particles);
        QuadRecorder scalarQuads, fastQuads;
        std::vector<DeadSlot> scratch;
        DeadRecorder scalarDead, fastDead;
        StepAllParticles(scalarStore, viewer, MathPath::Scalar, VertexTarget{scalarQuads, false, 0},
                         scalarDead, scratch);
        StepAllParticles(fastStore, viewer, GetParam(), VertexTarget{fastQuads, false, 0}, fastDead, scratch);

        ASSERT_EQ(fastQuads.quads.size(), kCount);
        ASSERT_EQ(scalarQuads.quads.size(), kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            const auto& [vertex, actual] = fastQuads.quads[i];
            const QuadOutput& expected = scalarQuads.quads[i].second;
            ASSERT_EQ(vertex, particles[i].vertex[0]) << "quads in list order";
            ASSERT_EQ(actual.argb, expected.argb) << i;
            for (int k = 0; k < 4; ++k) {
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_TRUE(std::isfinite(expected.corner[k][axis])) << i;
                    const std::int64_t d = UlpDistance(actual.corner[k][axis], expected.corner[k][axis]);
                    worstCorner = std::max(worstCorner, d);
                    ASSERT_LE(d, 2) << "particle " << i << " corner " << k << " axis " << axis;
                }
            }
        }
        ASSERT_GT(scalarDead.offered.size(), 100u) << "the round must have deaths";
        ASSERT_EQ(fastDead.offered.size(), scalarDead.offered.size());
        for (std::size_t i = 0; i < scalarDead.offered.size(); ++i) {
            ASSERT_EQ(fastDead.offered[i].vertex[0], scalarDead.offered[i].vertex[0]) << i;
            ASSERT_EQ(fastDead.offered[i].life, scalarDead.offered[i].life) << i;
            ASSERT_LE(UlpDistance(fastDead.offered[i].x, scalarDead.offered[i].x), 2) << i;
        }
        const std::vector<Particle> expected = ContentsOf(scalarStore), actual = ContentsOf(fastStore);
        ASSERT_EQ(expected.size(),
                  kCount - 2 * (scalarDead.offered.size() / 3) - scalarDead.offered.size() % 3);
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(actual[i].vertex[0], expected[i].vertex[0]) << "survivors in list order";
            ASSERT_EQ(actual[i].life, expected[i].life);
            ASSERT_EQ(actual[i].growthMode, expected[i].growthMode);
            ASSERT_EQ(actual[i].dampY, expected[i].dampY);
            for (auto field : {&Particle::x, &Particle::y, &Particle::z, &Particle::size, &Particle::pitch,
                               &Particle::roll, &Particle::red, &Particle::alpha}) {
                worstState = std::max(worstState, UlpDistance(actual[i].*field, expected[i].*field));
            }
        }
    }
    EXPECT_LE(worstState, 2);
    RecordProperty("worst_corner_ulps", static_cast<int>(worstCorner));
}

// The update's own vertex writes: each vertex gets exactly its corner's 12 position bytes and the colour
// word that the path hands to memory that is not plain, and every other byte of the vertex array stays as
// the host left it. The quads lie in the array in shuffled order, so that a lane or corner mix-up lands in
// the wrong vertex; some particles die, so that lanes of a group go different ways.
TEST_P(VectorPath, WritesEachVertexsPositionAndColourOnly) {
    if (!MathPathAvailable(GetParam())) {
        GTEST_SKIP() << "this CPU cannot run the path";
    }
    std::mt19937 rng(77);
    const ViewerPosition viewer{1.0f, -2.0f, 3.0f};
    constexpr std::size_t kCount = 11; // two full groups of four and a short one
    constexpr std::uint8_t kHostByte = 0xA5;
    std::vector<HostAddress> slots(kCount);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = static_cast<HostAddress>(i);
    }
    std::shuffle(slots.begin(), slots.end(), rng);
    std::vector<Particle> particles(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        particles[i] = RandomParticle(rng, viewer);
        particles[i].vertex[0] = 4 * kVertexStride * slots[i];
        particles[i].life = i % 3 == 1 ? 0.5f : 10.0f; // particles 1, 4, 7 and 10 die
        particles[i].alpha = 200.0f;
        particles[i].alphaRate = 0.0f;
    }
    ParticleStore recorded = StoreOf(particles), written = StoreOf(particles);
    QuadRecorder quads;
    DeadRecorder recordedDead, writtenDead;
    std::vector<DeadSlot> scratch;
    StepAllParticles(recorded, viewer, GetParam(), VertexTarget{quads, false, 0}, recordedDead, scratch);
    std::vector<std::uint8_t> vertices(4 * kVertexStride * kCount, kHostByte);
    const auto origin = reinterpret_cast<std::uintptr_t>(vertices.data());
    StepAllParticles(written, viewer, GetParam(), VertexTarget{quads, true, origin}, writtenDead, scratch);
    ASSERT_EQ(quads.quads.size(), kCount) << "plain memory takes no quad stores";
    ASSERT_EQ(writtenDead.offered.size(), 4u);

    for (const auto& [first, quad] : quads.quads) {
        for (HostAddress k = 0; k < 4; ++k) {
            const std::uint8_t* v = vertices.data() + first + kVertexStride * k;
            std::uint8_t want[kVertexStride];
            std::memset(want, kHostByte, sizeof want);
            std::memcpy(want, quad.corner[k], sizeof quad.corner[k]);
            std::memcpy(want + kVertexColourOffset, &quad.argb, sizeof quad.argb);
            ASSERT_EQ(std::memcmp(v, want, kVertexStride), 0) << "quad at " << first << " vertex " << k;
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
