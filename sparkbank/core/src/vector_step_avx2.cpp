// Four particles at a time: the state updates run per lane exactly as in the scalar step, and every sine,
// cosine and arc cosine goes through SLEEF's 4-wide double-precision functions (at most 3.5 double ulps),
// whose results round to the same floats as the C library's in all but vanishingly rare ties.
#include "vector_step.h"

#include <immintrin.h>
#include <sleef.h>

#include <algorithm>

namespace sparkbank {

namespace {

constexpr std::size_t kLanes = 4;

struct alignas(32) Lanes {
    double v[kLanes];
};

inline void sinCos(const Lanes& angle, Lanes& sine, Lanes& cosine) {
    const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(_mm256_load_pd(angle.v));
    _mm256_store_pd(sine.v, r.x);
    _mm256_store_pd(cosine.v, r.y);
}

inline void arcCos(const Lanes& value, Lanes& angle) {
    _mm256_store_pd(angle.v, Sleef_acosd4_u35avx2(_mm256_load_pd(value.v)));
}

} // namespace

void stepParticlesAvx2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out) {
    for (std::size_t base = 0; base < count; base += kLanes) {
        const std::size_t lanes = std::min(kLanes, count - base);
        Particle* const* group = particles + base;
        // Unused lanes compute on zeros and are never read back.
        Lanes pitch{}, yaw{}, roll{}, sa, ca, sb, cb;
        for (std::size_t l = 0; l < lanes; ++l) {
            advanceState(*group[l]);
            pitch.v[l] = group[l]->pitch;
            yaw.v[l] = group[l]->yaw;
            roll.v[l] = group[l]->roll;
        }
        sinCos(pitch, sa, ca);
        sinCos(yaw, sb, cb);

        Lanes pitchCosine{}, yawCosine{}, yawSign{}, pitchAcos, yawAcos;
        for (std::size_t l = 0; l < lanes; ++l) {
            moveAndGrow(*group[l], sa.v[l], ca.v[l], sb.v[l], cb.v[l]);
            const FacingInputs in = facingInputs(*group[l], viewer);
            pitchCosine.v[l] = in.pitchCosine;
            yawCosine.v[l] = in.yawCosine;
            yawSign.v[l] = in.yawSign;
        }
        arcCos(pitchCosine, pitchAcos);
        arcCos(yawCosine, yawAcos);

        Lanes facingP{}, facingY{}, sP, cP, sY, cY, sinRoll, cosRoll;
        for (std::size_t l = 0; l < lanes; ++l) {
            facingP.v[l] = facingPitch(pitchAcos.v[l]);
            facingY.v[l] = facingYaw(yawAcos.v[l], yawSign.v[l]);
        }
        sinCos(facingP, sP, cP);
        sinCos(facingY, sY, cY);
        sinCos(roll, sinRoll, cosRoll);
        for (std::size_t l = 0; l < lanes; ++l) {
            writeQuad(*group[l], sinRoll.v[l], cosRoll.v[l], sP.v[l], cP.v[l], sY.v[l], cY.v[l],
                      out[base + l]);
        }
    }
}

} // namespace sparkbank
