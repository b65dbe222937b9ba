// The vector kernels' sine, cosine and arc cosine against the C library, in double ulps, over dense sweeps of
// the ranges the update feeds them and over the edges of their branches. The SSE2 lanes are the x86-64
// baseline; the AVX2 lanes differ only in fusing the polynomials' multiply-adds, which rounds less.
#include "sparkbank/core/vector_lanes_sse2.h"
#include "sparkbank/core/vector_trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace sparkbank;

namespace {

std::int64_t OrderedBits(double d) {
    const auto bits = std::bit_cast<std::int64_t>(d);
    return bits < 0 ? -(bits & INT64_MAX) : bits;
}
std::int64_t UlpDistance(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
    }
    return std::llabs(OrderedBits(a) - OrderedBits(b));
}

using L = Sse2Lanes;

// Arc cosine arguments spread evenly over [-1, 1].
std::vector<double> RandomCosines(unsigned seed) {
    std::vector<double> cosines;
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> cosine(-1.0, 1.0);
    for (int i = 0; i < 400000; ++i) {
        cosines.push_back(cosine(rng));
    }
    return cosines;
}

// Worst distance of the sines and cosines from the C library's over the inputs, each checked.
std::int64_t WorstSinCos(const std::vector<double>& inputs) {
    std::int64_t worst = 0;
    for (std::size_t i = 0; i + 4 <= inputs.size(); i += 4) {
        alignas(16) double sines[4], cosines[4];
        const SinCos<L> r = VectorSinCos<L>(L::Load(&inputs[i]));
        L::Store(sines, r.sin);
        L::Store(cosines, r.cos);
        for (int l = 0; l < 4; ++l) {
            const double x = inputs[i + l];
            // One rule for every input, those whose sine is near zero (0, denormals, the multiples of pi)
            // included: within 3 ulps of the C library's result.
            const std::int64_t sinUlps = UlpDistance(sines[l], std::sin(x));
            const std::int64_t cosUlps = UlpDistance(cosines[l], std::cos(x));
            worst = std::max({worst, sinUlps, cosUlps});
            EXPECT_LE(sinUlps, 3) << x;
            EXPECT_LE(cosUlps, 3) << x;
        }
    }
    return worst;
}

TEST(VectorTrig, SineAndCosineWithinThreeUlps) {
    std::vector<double> inputs;
    std::mt19937_64 rng(7);
    // Float angles as the particle state holds them, facing angles in double, and the quadrant edges.
    std::uniform_real_distribution<float> wide(-1000.0f, 1000.0f);
    std::uniform_real_distribution<double> facing(-3.2, 3.2);
    for (int i = 0; i < 200000; ++i) {
        inputs.push_back(wide(rng));
        inputs.push_back(facing(rng));
    }
    for (int n = -400; n <= 400; ++n) {
        const double edge = n * (M_PI / 4);
        for (double x : {std::nextafter(edge, -1e9), edge, std::nextafter(edge, 1e9)}) {
            inputs.push_back(x);
        }
    }
    for (double x : {0.0, -0.0, 1e-300, -1e-310, 262143.9, -262144.0, 355.0, 710.0, 103993.0}) {
        inputs.push_back(x);
    }
    while (inputs.size() % 4 != 0) {
        inputs.push_back(0.5);
    }
    RecordProperty("worst_ulps", static_cast<int>(WorstSinCos(inputs)));
}

TEST(VectorTrig, HugeOrNonFiniteArgumentsTakeTheLibraryFunctions) {
    const std::vector<double> inputs = {1e6, -3e9, 1e300, 0.25, HUGE_VAL, std::nan(""), 2.0, -1.0};
    alignas(16) double sines[4], cosines[4];
    for (std::size_t i = 0; i < inputs.size(); i += 4) {
        const SinCos<L> r = VectorSinCos<L>(L::Load(&inputs[i]));
        L::Store(sines, r.sin);
        L::Store(cosines, r.cos);
        for (int l = 0; l < 4; ++l) {
            EXPECT_EQ(UlpDistance(sines[l], std::sin(inputs[i + l])), 0) << inputs[i + l];
            EXPECT_EQ(UlpDistance(cosines[l], std::cos(inputs[i + l])), 0) << inputs[i + l];
        }
    }
}

TEST(VectorTrig, ArcCosineWithinTwoUlps) {
    std::vector<double> inputs = RandomCosines(11);
    for (double edge : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
        for (double x : {std::nextafter(edge, -2.0), edge, std::nextafter(edge, 2.0)}) {
            inputs.push_back(x);
        }
    }
    for (double x : {1e-300, -1e-17, 0.9999999999, -0.9999999999, 1.5, -1.5, double{NAN}, 0.0}) {
        inputs.push_back(x);
    }
    while (inputs.size() % 4 != 0) {
        inputs.push_back(0.0);
    }
    std::int64_t worst = 0;
    for (std::size_t i = 0; i < inputs.size(); i += 4) {
        alignas(16) double results[4];
        L::Store(results, VectorAcos<L>(L::Load(&inputs[i])));
        for (int l = 0; l < 4; ++l) {
            const std::int64_t d = UlpDistance(results[l], std::acos(inputs[i + l]));
            worst = std::max(worst, d);
            ASSERT_LE(d, 2) << inputs[i + l];
        }
    }
    RecordProperty("worst_ulps", static_cast<int>(worst));
}

// A group whose arguments all lie in one branch (all within 0.5 of zero, or all 0.5 and above) takes that
// branch alone: each lane must get the very bits it gets in a group that mixes branches, or a quad's corners
// would depend on its neighbours in the store. Both groups' values are the arc cosines themselves, so that a
// branch taken alone cannot agree with the mixed group by being wrong in the same way.
TEST(VectorTrig, ArcCosineOfALaneDoesNotDependOnItsGroup) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> centre(-0.5, 0.5), upper(0.5, 1.0);
    // Lane 3 of a mixed group comes from another branch.
    const double outsiders[2][2] = {{-0.75, 0.75}, {0.25, -0.75}};
    for (int shape = 0; shape < 2; ++shape) {
        for (int i = 0; i < 50000; ++i) {
            alignas(16) double lanes[4];
            for (double& lane : lanes) {
                lane = shape == 0 ? centre(rng) : upper(rng);
            }
            if (i % 97 == 0) {
                lanes[i % 4] = shape == 0 ? -0.0 : 1.0; // the edges of each branch
            }
            alignas(16) double alone[4], mixed[4];
            L::Store(alone, VectorAcos<L>(L::Load(lanes)));
            const double kept = lanes[3];
            lanes[3] = outsiders[shape][i % 2];
            L::Store(mixed, VectorAcos<L>(L::Load(lanes)));
            for (int l = 0; l < 3; ++l) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(alone[l]), std::bit_cast<std::uint64_t>(mixed[l]))
                    << lanes[l] << " beside " << kept;
                ASSERT_LE(UlpDistance(alone[l], std::acos(lanes[l])), 2) << lanes[l];
            }
            ASSERT_LE(UlpDistance(alone[3], std::acos(kept)), 2) << kept;
            ASSERT_LE(UlpDistance(mixed[3], std::acos(lanes[3])), 2) << lanes[3];
        }
    }
}

// The facing angles' arc cosine rounded to float, with its sine and cosine taken from the arc cosine's
// argument: the angle is the float nearest the C library's arc cosine, and the sine and cosine are those of
// that float angle to within the arc cosine's own error (2 ulps of an angle up to pi: 2^-50) and 4 ulps of 1
// (absolute errors: the corners scale them by the size).
TEST(VectorTrig, FloatArcCosineWithItsSineAndCosine) {
    std::vector<double> inputs = RandomCosines(13);
    // Near 1 and -1 the angle's float rounding is widest against it; near 0 the cosine cancels.
    for (double edge : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
        for (double step = 1e-17; step < 1e-3; step *= 3.7) {
            inputs.push_back(std::clamp(edge - step, -1.0, 1.0));
            inputs.push_back(std::clamp(edge + step, -1.0, 1.0));
        }
        inputs.push_back(edge);
    }
    while (inputs.size() % 4 != 0) {
        inputs.push_back(1.0);
    }
    double worst = 0;
    for (std::size_t i = 0; i < inputs.size(); i += 4) {
        alignas(16) double angles[4], sines[4], cosines[4];
        const FloatArcCosine<L> r = VectorFloatAcos<L>(L::Load(&inputs[i]));
        L::Store(angles, r.angle);
        L::Store(sines, r.sinCos.sin);
        L::Store(cosines, r.sinCos.cos);
        for (int l = 0; l < 4; ++l) {
            const double angle = static_cast<float>(std::acos(inputs[i + l]));
            ASSERT_EQ(angles[l], angle) << inputs[i + l];
            const double error =
                std::max(std::fabs(sines[l] - std::sin(angle)), std::fabs(cosines[l] - std::cos(angle)));
            worst = std::max(worst, error);
            ASSERT_LE(error, 0x1p-50 + 0x1p-51) << inputs[i + l];
        }
    }
    RecordProperty("worst_error_in_2^-53", static_cast<int>(worst / 0x1p-53));
}

} // namespace
