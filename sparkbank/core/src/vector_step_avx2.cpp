// Four particles at a time. The single-precision state steps run per lane exactly as in the scalar step; the
// double-precision part (motion, size, facing, corners) runs in 4-wide vectors with the same operations in
// the same order, so it rounds exactly like the scalar code; every sine, cosine and arc cosine goes through
// SLEEF's 4-wide double-precision functions (error at most 3.5 double ulps, against the C library's < 1),
// whose results round to the same floats as the C library's in all but vanishingly rare cases.
#include "vector_step.h"

#include <immintrin.h>
#include <sleef.h>

#include <algorithm>

namespace sparkbank {

namespace {

constexpr std::size_t kLanes = 4;

struct alignas(32) Doubles {
    double v[kLanes];
    __m256d load() const { return _mm256_load_pd(v); }
    void store(__m256d x) { _mm256_store_pd(v, x); }
};
struct alignas(16) Floats {
    float v[kLanes];
    __m128 load() const { return _mm_load_ps(v); }
    void store(__m128 x) { _mm_store_ps(v, x); }
};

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
    for (std::size_t base = 0; base < count; base += kLanes) {
        const std::size_t lanes = std::min(kLanes, count - base);
        Particle* const* group = particles + base;
        // Unused lanes compute on zeros and are never read back.
        Floats x{}, y{}, z{}, pitch{}, yaw{}, speedX{}, speedY{}, speedZ{}, dampX{}, dampY{}, dampZ{};
        Floats pitchRate{}, yawRate{}, pitchAccel{}, yawAccel{}, velX{}, velY{}, velZ{}, accX{}, accY{},
            accZ{};
        Floats red{}, green{}, blue{}, redRate{}, greenRate{}, blueRate{}, roll{}, rollRate{}, alpha{},
            alphaRate{};
        Floats size{}, startSize{}, growth{};
        Doubles tapered{};
        for (std::size_t l = 0; l < lanes; ++l) {
            const Particle& p = *group[l];
            x.v[l] = p.x, y.v[l] = p.y, z.v[l] = p.z, pitch.v[l] = p.pitch, yaw.v[l] = p.yaw;
            speedX.v[l] = p.speedX, speedY.v[l] = p.speedY, speedZ.v[l] = p.speedZ;
            dampX.v[l] = p.dampX, dampY.v[l] = p.dampY, dampZ.v[l] = p.dampZ;
            pitchRate.v[l] = p.pitchRate, yawRate.v[l] = p.yawRate;
            pitchAccel.v[l] = p.pitchAccel, yawAccel.v[l] = p.yawAccel;
            velX.v[l] = p.velX, velY.v[l] = p.velY, velZ.v[l] = p.velZ;
            accX.v[l] = p.accX, accY.v[l] = p.accY, accZ.v[l] = p.accZ;
            red.v[l] = p.red, green.v[l] = p.green, blue.v[l] = p.blue;
            redRate.v[l] = p.redRate, greenRate.v[l] = p.greenRate, blueRate.v[l] = p.blueRate;
            roll.v[l] = p.roll, rollRate.v[l] = p.rollRate, alpha.v[l] = p.alpha,
            alphaRate.v[l] = p.alphaRate;
            size.v[l] = p.size, startSize.v[l] = p.startSize, growth.v[l] = p.growth;
            tapered.v[l] = p.growthMode != 0 ? 1.0 : 0.0;
        }

        // Steps 1 to 5 in single precision. min/max keep a NaN exactly as the scalar comparisons do.
        auto clampChannel = [&](Floats& channel, const Floats& rate) {
            const __m128 sum = _mm_add_ps(channel.load(), rate.load());
            channel.store(
                _mm_max_ps(zeroF, _mm_min_ps(fullF, sum))); // (255 < v ? 255 : v), then (0 > v ? 0 : v)
        };
        clampChannel(red, redRate);
        clampChannel(green, greenRate);
        clampChannel(blue, blueRate);
        clampChannel(alpha, alphaRate);
        roll.store(_mm_add_ps(roll.load(), rollRate.load()));
        pitchRate.store(_mm_add_ps(pitchRate.load(), pitchAccel.load()));
        yawRate.store(_mm_add_ps(yawRate.load(), yawAccel.load()));
        pitch.store(_mm_add_ps(pitch.load(), pitchRate.load()));
        yaw.store(_mm_add_ps(yaw.load(), yawRate.load()));
        auto damp = [&](Floats& speed, const Floats& factor) {
            const __m128 v = speed.load();
            speed.store(_mm_blendv_ps(v, _mm_mul_ps(v, factor.load()), _mm_cmpgt_ps(v, zeroF)));
        };
        damp(speedX, dampX);
        damp(speedY, dampY);
        damp(speedZ, dampZ);

        // Step 6: own motion.
        const Sleef___m256d_2 pitchSinCos = Sleef_sincosd4_u35avx2(widen(pitch.load()));
        const Sleef___m256d_2 yawSinCos = Sleef_sincosd4_u35avx2(widen(yaw.load()));
        const __m256d sa = pitchSinCos.x, ca = pitchSinCos.y, sb = yawSinCos.x, cb = yawSinCos.y;
        const __m256d sx = widen(speedX.load()), sy = widen(speedY.load()), sz = widen(speedZ.load());
        __m128 fx =
            narrow(sub(sub(add(widen(x.load()), mul(sx, cb)), mul(mul(sy, sa), sb)), mul(mul(sz, ca), sb)));
        __m128 fy = narrow(sub(add(widen(y.load()), mul(sy, ca)), mul(sz, sa)));
        __m128 fz =
            narrow(add(add(add(widen(z.load()), mul(sx, sb)), mul(mul(sy, sa), cb)), mul(mul(sz, ca), cb)));
        // Step 7: drift, in single precision.
        const __m128 newVelX = _mm_add_ps(velX.load(), accX.load());
        const __m128 newVelY = _mm_add_ps(velY.load(), accY.load());
        const __m128 newVelZ = _mm_add_ps(velZ.load(), accZ.load());
        fx = _mm_add_ps(fx, newVelX);
        fy = _mm_add_ps(fy, newVelY);
        fz = _mm_add_ps(fz, newVelZ);
        // Step 8: size; a tapered size of 0 stays 0.
        const __m128 plainSize = _mm_mul_ps(size.load(), growth.load());
        const __m256d dSize = widen(size.load());
        const __m256d halfGrowth = _mm256_div_pd(widen(growth.load()), two);
        const __m256d taperFactor =
            add(mul(halfGrowth, _mm256_sqrt_pd(_mm256_div_pd(widen(startSize.load()), dSize))), halfGrowth);
        const __m128 taperedSize = _mm_blendv_ps(narrow(mul(dSize, taperFactor)), size.load(),
                                                 _mm_cmpeq_ps(size.load(), _mm_setzero_ps()));
        const __m128 newSize =
            _mm_blendv_ps(plainSize, taperedSize, narrow(_mm256_cmp_pd(tapered.load(), zero, _CMP_NEQ_OQ)));
        x.store(fx), y.store(fy), z.store(fz), size.store(newSize);
        velX.store(newVelX), velY.store(newVelY), velZ.store(newVelZ);

        // Step 9: facing angles, with the scalar step's fallbacks where it would divide zero by zero.
        const __m256d px = widen(fx), py = widen(fy), pz = widen(fz);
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
        const Sleef___m256d_2 rollSinCos = Sleef_sincosd4_u35avx2(widen(roll.load()));
        const __m256d sP = pSinCos.x, cP = pSinCos.y, sY = ySinCos.x, cY = ySinCos.y;
        const __m256d reachSize = mul(reach, widen(newSize));
        const __m256d s = mul(reachSize, rollSinCos.x), c = mul(reachSize, rollSinCos.y);
        const __m256d cSP = mul(c, sP), sSP = mul(s, sP);
        const __m256d cornerValues[4][3] = {
            {sub(sub(px, mul(s, cY)), mul(cSP, sY)), add(py, mul(c, cP)),
             add(sub(pz, mul(s, sY)), mul(cSP, cY))},
            {sub(add(px, mul(c, cY)), mul(sSP, sY)), add(py, mul(s, cP)),
             add(add(pz, mul(c, sY)), mul(sSP, cY))},
            {add(add(px, mul(s, cY)), mul(cSP, sY)), sub(py, mul(c, cP)),
             sub(add(pz, mul(s, sY)), mul(cSP, cY))},
            {add(sub(px, mul(c, cY)), mul(sSP, sY)), sub(py, mul(s, cP)),
             sub(sub(pz, mul(c, sY)), mul(sSP, cY))},
        };
        Floats corners[4][3];
        for (int k = 0; k < 4; ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                corners[k][axis].store(narrow(cornerValues[k][axis]));
            }
        }

        // Step 11's channels: nearest integer, halves to even, by an explicit rounding (not the FPU's mode).
        auto channel = [&](const Floats& value) {
            const __m128 v = value.load();
            const __m128i whole =
                _mm_cvtps_epi32(_mm_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
            return _mm_and_si128(whole, _mm_castps_si128(_mm_cmpord_ps(v, v))); // a NaN gives 0
        };
        const __m128i argb =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi32(channel(alpha), 24), _mm_slli_epi32(channel(red), 16)),
                         _mm_or_si128(_mm_slli_epi32(channel(green), 8), channel(blue)));
        alignas(16) std::uint32_t colours[kLanes];
        _mm_store_si128(reinterpret_cast<__m128i*>(colours), argb);

        for (std::size_t l = 0; l < lanes; ++l) {
            Particle& p = *group[l];
            p.x = x.v[l], p.y = y.v[l], p.z = z.v[l], p.pitch = pitch.v[l], p.yaw = yaw.v[l];
            p.speedX = speedX.v[l], p.speedY = speedY.v[l], p.speedZ = speedZ.v[l];
            p.pitchRate = pitchRate.v[l], p.yawRate = yawRate.v[l];
            p.velX = velX.v[l], p.velY = velY.v[l], p.velZ = velZ.v[l];
            p.red = red.v[l], p.green = green.v[l], p.blue = blue.v[l];
            p.roll = roll.v[l], p.alpha = alpha.v[l], p.size = size.v[l];
            QuadOutput& quad = out[base + l];
            for (int k = 0; k < 4; ++k) {
                for (int axis = 0; axis < 3; ++axis) {
                    quad.corner[k][axis] = corners[k][axis].v[l];
                }
            }
            quad.argb = colours[l];
        }
    }
}

} // namespace sparkbank
