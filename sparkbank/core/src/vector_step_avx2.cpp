// Four particles at a time, every step in vectors. The single-precision steps use the same IEEE operations as
// the scalar step; the double-precision part (motion, size, facing, corners) uses the same operations in the
// same order, so it rounds exactly like the scalar code; every sine, cosine and arc cosine goes through
// SLEEF's 4-wide double-precision functions (error at most 3.5 double ulps, against the C library's < 1),
// whose results round to the same floats as the C library's in all but vanishingly rare cases.
#include "vector_step.h"

#include <immintrin.h>
#include <sleef.h>

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>

namespace sparkbank {

namespace {

constexpr std::size_t kLanes = 4;

// The particle's state, x to life, is 9 groups of 4 words: group g of 4 particles loads as 4 vectors that
// transpose into 4 vectors of one field each.
constexpr std::size_t kStateWord = offsetof(Particle, x) / 4;
constexpr std::size_t kGroups = 9;
constexpr std::size_t kModifiedGroups =
    8; // the last group (roll rate, alpha rate, growth, life) is only read
enum Field : std::size_t {
    kX,
    kY,
    kZ,
    kPitch,
    kYaw,
    kSpeedX,
    kSpeedY,
    kSpeedZ,
    kDampX,
    kDampY,
    kDampZ,
    kPitchRate,
    kYawRate,
    kPitchAccel,
    kYawAccel,
    kVelX,
    kVelY,
    kVelZ,
    kAccX,
    kAccY,
    kAccZ,
    kRed,
    kGreen,
    kBlue,
    kRedRate,
    kGreenRate,
    kBlueRate,
    kRoll,
    kAlpha,
    kSize,
    kStartSize,
    kGrowthMode,
    kRollRate,
    kAlphaRate,
    kGrowth,
    kLife
};
static_assert(offsetof(Particle, x) == 4 * (kStateWord + kX));
static_assert(offsetof(Particle, y) == 4 * (kStateWord + kY));
static_assert(offsetof(Particle, z) == 4 * (kStateWord + kZ));
static_assert(offsetof(Particle, pitch) == 4 * (kStateWord + kPitch));
static_assert(offsetof(Particle, yaw) == 4 * (kStateWord + kYaw));
static_assert(offsetof(Particle, speedX) == 4 * (kStateWord + kSpeedX));
static_assert(offsetof(Particle, speedY) == 4 * (kStateWord + kSpeedY));
static_assert(offsetof(Particle, speedZ) == 4 * (kStateWord + kSpeedZ));
static_assert(offsetof(Particle, dampX) == 4 * (kStateWord + kDampX));
static_assert(offsetof(Particle, dampY) == 4 * (kStateWord + kDampY));
static_assert(offsetof(Particle, dampZ) == 4 * (kStateWord + kDampZ));
static_assert(offsetof(Particle, pitchRate) == 4 * (kStateWord + kPitchRate));
static_assert(offsetof(Particle, yawRate) == 4 * (kStateWord + kYawRate));
static_assert(offsetof(Particle, pitchAccel) == 4 * (kStateWord + kPitchAccel));
static_assert(offsetof(Particle, yawAccel) == 4 * (kStateWord + kYawAccel));
static_assert(offsetof(Particle, velX) == 4 * (kStateWord + kVelX));
static_assert(offsetof(Particle, velY) == 4 * (kStateWord + kVelY));
static_assert(offsetof(Particle, velZ) == 4 * (kStateWord + kVelZ));
static_assert(offsetof(Particle, accX) == 4 * (kStateWord + kAccX));
static_assert(offsetof(Particle, accY) == 4 * (kStateWord + kAccY));
static_assert(offsetof(Particle, accZ) == 4 * (kStateWord + kAccZ));
static_assert(offsetof(Particle, red) == 4 * (kStateWord + kRed));
static_assert(offsetof(Particle, green) == 4 * (kStateWord + kGreen));
static_assert(offsetof(Particle, blue) == 4 * (kStateWord + kBlue));
static_assert(offsetof(Particle, redRate) == 4 * (kStateWord + kRedRate));
static_assert(offsetof(Particle, greenRate) == 4 * (kStateWord + kGreenRate));
static_assert(offsetof(Particle, blueRate) == 4 * (kStateWord + kBlueRate));
static_assert(offsetof(Particle, roll) == 4 * (kStateWord + kRoll));
static_assert(offsetof(Particle, alpha) == 4 * (kStateWord + kAlpha));
static_assert(offsetof(Particle, size) == 4 * (kStateWord + kSize));
static_assert(offsetof(Particle, startSize) == 4 * (kStateWord + kStartSize));
static_assert(offsetof(Particle, growthMode) == 4 * (kStateWord + kGrowthMode));
static_assert(offsetof(Particle, rollRate) == 4 * (kStateWord + kRollRate));
static_assert(offsetof(Particle, alphaRate) == 4 * (kStateWord + kAlphaRate));
static_assert(offsetof(Particle, growth) == 4 * (kStateWord + kGrowth));
static_assert(offsetof(Particle, life) == 4 * (kStateWord + kLife));
static_assert(offsetof(Particle, x) % 4 == 0 && sizeof(Particle) == 4 * (kStateWord + 4 * kGroups));

inline float* stateWords(Particle* p) {
    return reinterpret_cast<float*>(p) + kStateWord;
}

inline void loadLanes(Particle* const (&lane)[kLanes], __m128 (&f)[4 * kGroups]) {
    for (std::size_t g = 0; g < kGroups; ++g) {
        __m128 r0 = _mm_loadu_ps(stateWords(lane[0]) + 4 * g), r1 = _mm_loadu_ps(stateWords(lane[1]) + 4 * g);
        __m128 r2 = _mm_loadu_ps(stateWords(lane[2]) + 4 * g), r3 = _mm_loadu_ps(stateWords(lane[3]) + 4 * g);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        f[4 * g] = r0, f[4 * g + 1] = r1, f[4 * g + 2] = r2, f[4 * g + 3] = r3;
    }
}

inline void storeLanes(Particle* const (&lane)[kLanes], const __m128 (&f)[4 * kGroups]) {
    for (std::size_t g = 0; g < kModifiedGroups; ++g) {
        __m128 r0 = f[4 * g], r1 = f[4 * g + 1], r2 = f[4 * g + 2], r3 = f[4 * g + 3];
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(stateWords(lane[0]) + 4 * g, r0);
        _mm_storeu_ps(stateWords(lane[1]) + 4 * g, r1);
        _mm_storeu_ps(stateWords(lane[2]) + 4 * g, r2);
        _mm_storeu_ps(stateWords(lane[3]) + 4 * g, r3);
    }
}

inline __m256d widen(__m128 x) {
    return _mm256_cvtps_pd(x);
}
inline __m128 narrow(__m256d x) {
    return _mm256_cvtpd_ps(x);
}
inline __m256d mul(__m256d a, __m256d b) {
    return _mm256_mul_pd(a, b);
}
inline __m256d add(__m256d a, __m256d b) {
    return _mm256_add_pd(a, b);
}
inline __m256d sub(__m256d a, __m256d b) {
    return _mm256_sub_pd(a, b);
}
inline __m256d select(__m256d mask, __m256d ifTrue, __m256d ifFalse) {
    return _mm256_blendv_pd(ifFalse, ifTrue, mask);
}

// Step 11's channels: nearest integer, halves to even, by an explicit rounding (not the FPU's mode).
inline __m128i channel(__m128 v) {
    const __m128i whole = _mm_cvtps_epi32(_mm_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
    return _mm_and_si128(whole, _mm_castps_si128(_mm_cmpord_ps(v, v))); // a NaN gives 0
}

} // namespace

void stepParticlesAvx2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d reach = _mm256_set1_pd(kCornerReach);
    const __m256d pitchOffset = _mm256_set1_pd(kFacingPitchOffset);
    const __m256d vx = _mm256_set1_pd(viewer.x), vy = _mm256_set1_pd(viewer.y), vz = _mm256_set1_pd(viewer.z);
    const __m128 zeroF = _mm_setzero_ps();
    const __m128 fullF = _mm_set1_ps(255.0f);
    Particle spare{}; // stands in for the lanes past the end of a short last group

    for (std::size_t base = 0; base < count; base += kLanes) {
        const std::size_t lanes = std::min(kLanes, count - base);
        Particle* lane[kLanes];
        for (std::size_t l = 0; l < kLanes; ++l) {
            lane[l] = l < lanes ? particles[base + l] : &spare;
        }
        __m128 f[4 * kGroups];
        loadLanes(lane, f);

        // Steps 1 to 5 in single precision. min/max keep a NaN exactly as the scalar comparisons do:
        // min(255, v) is (255 < v ? 255 : v), max(0, v) is (0 > v ? 0 : v).
        for (auto [value, rate] : {std::pair{kRed, kRedRate}, std::pair{kGreen, kGreenRate},
                                   std::pair{kBlue, kBlueRate}, std::pair{kAlpha, kAlphaRate}}) {
            f[value] = _mm_max_ps(zeroF, _mm_min_ps(fullF, _mm_add_ps(f[value], f[rate])));
        }
        f[kRoll] = _mm_add_ps(f[kRoll], f[kRollRate]);
        f[kPitchRate] = _mm_add_ps(f[kPitchRate], f[kPitchAccel]);
        f[kYawRate] = _mm_add_ps(f[kYawRate], f[kYawAccel]);
        f[kPitch] = _mm_add_ps(f[kPitch], f[kPitchRate]);
        f[kYaw] = _mm_add_ps(f[kYaw], f[kYawRate]);
        for (auto [speed, factor] :
             {std::pair{kSpeedX, kDampX}, std::pair{kSpeedY, kDampY}, std::pair{kSpeedZ, kDampZ}}) {
            f[speed] =
                _mm_blendv_ps(f[speed], _mm_mul_ps(f[speed], f[factor]), _mm_cmpgt_ps(f[speed], zeroF));
        }

        // Step 6: own motion.
        const Sleef___m256d_2 pitchSinCos = Sleef_sincosd4_u35avx2(widen(f[kPitch]));
        const Sleef___m256d_2 yawSinCos = Sleef_sincosd4_u35avx2(widen(f[kYaw]));
        const __m256d sa = pitchSinCos.x, ca = pitchSinCos.y, sb = yawSinCos.x, cb = yawSinCos.y;
        const __m256d sx = widen(f[kSpeedX]), sy = widen(f[kSpeedY]), sz = widen(f[kSpeedZ]);
        f[kX] = narrow(sub(sub(add(widen(f[kX]), mul(sx, cb)), mul(mul(sy, sa), sb)), mul(mul(sz, ca), sb)));
        f[kY] = narrow(sub(add(widen(f[kY]), mul(sy, ca)), mul(sz, sa)));
        f[kZ] = narrow(add(add(add(widen(f[kZ]), mul(sx, sb)), mul(mul(sy, sa), cb)), mul(mul(sz, ca), cb)));
        // Step 7: drift, in single precision.
        for (auto [position, velocity, acceleration] :
             {std::tuple{kX, kVelX, kAccX}, std::tuple{kY, kVelY, kAccY}, std::tuple{kZ, kVelZ, kAccZ}}) {
            f[velocity] = _mm_add_ps(f[velocity], f[acceleration]);
            f[position] = _mm_add_ps(f[position], f[velocity]);
        }
        // Step 8: size; a tapered size of 0 stays 0.
        const __m128 plainSize = _mm_mul_ps(f[kSize], f[kGrowth]);
        const __m256d size = widen(f[kSize]);
        const __m256d halfGrowth = _mm256_div_pd(widen(f[kGrowth]), two);
        const __m256d taperFactor =
            add(mul(halfGrowth, _mm256_sqrt_pd(_mm256_div_pd(widen(f[kStartSize]), size))), halfGrowth);
        const __m128 taperedSize =
            _mm_blendv_ps(narrow(mul(size, taperFactor)), f[kSize], _mm_cmpeq_ps(f[kSize], zeroF));
        const __m128 tapered = _mm_castsi128_ps(_mm_xor_si128(
            _mm_cmpeq_epi32(_mm_castps_si128(f[kGrowthMode]), _mm_setzero_si128()), _mm_set1_epi32(-1)));
        f[kSize] = _mm_blendv_ps(plainSize, taperedSize, tapered);
        storeLanes(lane, f);

        // Step 9: facing angles, with the scalar step's fallbacks where it would divide zero by zero.
        const __m256d px = widen(f[kX]), py = widen(f[kY]), pz = widen(f[kZ]);
        const __m256d dx = sub(px, vx), dy = sub(py, vy), dz = sub(pz, vz);
        const __m256d h = _mm256_sqrt_pd(add(mul(dx, dx), mul(dz, dz)));
        const __m256d d = _mm256_sqrt_pd(add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz)));
        const __m256d pitchCosine = select(_mm256_cmp_pd(d, zero, _CMP_EQ_OQ), zero, _mm256_div_pd(dy, d));
        const __m256d yawCosine = select(_mm256_cmp_pd(h, zero, _CMP_EQ_OQ), one, _mm256_div_pd(dz, h));
        const __m256d yawSign = select(_mm256_cmp_pd(dx, zero, _CMP_LT_OQ), one, _mm256_set1_pd(-1.0));
        // The arc cosines are rounded to float before use.
        const __m256d facingP = sub(widen(narrow(Sleef_acosd4_u35avx2(pitchCosine))), pitchOffset);
        const __m256d facingY = mul(widen(narrow(Sleef_acosd4_u35avx2(yawCosine))), yawSign);

        // Step 10: corners.
        const Sleef___m256d_2 pSinCos = Sleef_sincosd4_u35avx2(facingP);
        const Sleef___m256d_2 ySinCos = Sleef_sincosd4_u35avx2(facingY);
        const Sleef___m256d_2 rollSinCos = Sleef_sincosd4_u35avx2(widen(f[kRoll]));
        const __m256d sP = pSinCos.x, cP = pSinCos.y, sY = ySinCos.x, cY = ySinCos.y;
        const __m256d reachSize = mul(reach, widen(f[kSize]));
        const __m256d s = mul(reachSize, rollSinCos.x), c = mul(reachSize, rollSinCos.y);
        const __m256d cSP = mul(c, sP), sSP = mul(s, sP);
        // Corner k's x, y, z for the 4 lanes, then transposed to 4 lanes' x, y, z.
        const __m128 corners[4][3] = {
            {narrow(sub(sub(px, mul(s, cY)), mul(cSP, sY))), narrow(add(py, mul(c, cP))),
             narrow(add(sub(pz, mul(s, sY)), mul(cSP, cY)))},
            {narrow(sub(add(px, mul(c, cY)), mul(sSP, sY))), narrow(add(py, mul(s, cP))),
             narrow(add(add(pz, mul(c, sY)), mul(sSP, cY)))},
            {narrow(add(add(px, mul(s, cY)), mul(cSP, sY))), narrow(sub(py, mul(c, cP))),
             narrow(sub(add(pz, mul(s, sY)), mul(cSP, cY)))},
            {narrow(add(sub(px, mul(c, cY)), mul(sSP, sY))), narrow(sub(py, mul(s, cP))),
             narrow(sub(sub(pz, mul(c, sY)), mul(sSP, cY)))},
        };
        const __m128i argb = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(channel(f[kAlpha]), 24), _mm_slli_epi32(channel(f[kRed]), 16)),
            _mm_or_si128(_mm_slli_epi32(channel(f[kGreen]), 8), channel(f[kBlue])));
        // Each output is 12 corner floats and the colour: 13 words; the 4 lanes' 12 floats are 3 transposes.
        alignas(16) float words[kLanes][12];
        for (int group = 0; group < 3; ++group) {
            // Words 4 group .. 4 group + 3 of every lane: corner values (4 group + i) / 3, axis (4 group + i)
            // % 3.
            __m128 r[4];
            for (int i = 0; i < 4; ++i) {
                const int word = 4 * group + i;
                r[i] = corners[word / 3][word % 3];
            }
            _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
            for (std::size_t l = 0; l < kLanes; ++l) {
                _mm_store_ps(&words[l][4 * group], r[l]);
            }
        }
        alignas(16) std::uint32_t colours[kLanes];
        _mm_store_si128(reinterpret_cast<__m128i*>(colours), argb);
        for (std::size_t l = 0; l < lanes; ++l) {
            QuadOutput& quad = out[base + l];
            std::copy(words[l], words[l] + 12, &quad.corner[0][0]);
            quad.argb = colours[l];
        }
    }
}

} // namespace sparkbank
