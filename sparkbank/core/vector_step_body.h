// The update step four particles at a time, written once for every instruction set: L supplies the lane type
// D (four doubles) and its operations; four floats are an SSE register everywhere. The single-precision steps
// use the same IEEE operations as the scalar step; the double-precision part (motion, size, the facing
// angles' arguments, corners) uses the same operations in the same order, never fused, so it rounds exactly
// like the scalar code; only the sines, cosines and arc cosines come from the vector kernels (a few double
// ulps, see vector_trig.h), whose results round to the same floats as the C library's in all but rare cases.
// Internal linkage throughout: each instruction set's translation unit keeps its own copy.
#pragma once

#include "sparkbank/core/retire_dead.h"
#include "sparkbank/core/vector_step.h"
#include "sparkbank/core/vector_trig.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace sparkbank {

namespace {

constexpr std::size_t kLanes = 4;

// Four floats where the mask is set take a, the others b.
inline __m128 SelectFloats(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Step 11's channels: nearest integer, halves to even (the rounding mode every path runs in); a NaN gives 0.
inline __m128i Channel(__m128 v) {
    return _mm_and_si128(_mm_cvtps_epi32(v), _mm_castps_si128(_mm_cmpord_ps(v, v)));
}

// The cosine and sine of the facing pitch's offset, rounded to double: the step turns by them instead of
// taking the sine and cosine of the offset angle.
constexpr double kFacingPitchOffsetCosine = 7.96326710733263345120e-04;
constexpr double kFacingPitchOffsetSine = 9.99999682931834610322e-01;

// How far ahead of the particles being computed their vertices are fetched (about one memory latency), and
// their blocks (further: a block is ten lines to the quad's four).
constexpr std::size_t kPrefetchAhead = 8;
constexpr std::size_t kBlocksAhead = 8;
static_assert(kPrefetchAhead % kLanes == 0, "the vertices ahead are those of a whole block");

// A quad's vertex lines are fetched into the second-level cache only: the stores find them there a few
// hundred cycles later, and the first level's room and fill buffers stay for the blocks, which the step
// loads from.
inline void PrefetchQuad(std::uintptr_t origin, HostAddress firstVertex) {
    for (HostAddress k = 0; k < 4; ++k) {
        _mm_prefetch(reinterpret_cast<const char*>(origin + firstVertex + kVertexStride * k), _MM_HINT_T1);
    }
}

// One lane's corners as StepParticlesWith's transposes leave them: words[j] holds floats 4 j to 4 j + 3 of
// the lane's corner[4][3] (corner 0's x, y, z and corner 1's x; corner 1's y, z and corner 2's x, y; ...).
struct LaneCorners {
    __m128 words[3];
};

// Lane's quad into its vertices, the first of which lies at `quad`: each vertex's 12 position bytes and its
// colour word, nothing in between.
inline void WriteQuad(std::uintptr_t quad, const LaneCorners& lane, std::uint32_t argb) {
    auto at = [quad](HostAddress k, std::uintptr_t offset) {
        return reinterpret_cast<float*>(quad + kVertexStride * k + offset);
    };
    const __m128 r0 = lane.words[0], r1 = lane.words[1], r2 = lane.words[2];
    _mm_storel_pi(reinterpret_cast<__m64*>(at(0, 0)), r0); // corner 0: x, y
    _mm_store_ss(at(0, 8), _mm_movehl_ps(r0, r0));         //           z
    _mm_store_ss(at(1, 0), _mm_shuffle_ps(r0, r0, 3));     // corner 1: x
    _mm_storel_pi(reinterpret_cast<__m64*>(at(1, 4)), r1); //           y, z
    _mm_storeh_pi(reinterpret_cast<__m64*>(at(2, 0)), r1); // corner 2: x, y
    _mm_store_ss(at(2, 8), r2);                            //           z
    _mm_store_ss(at(3, 0), _mm_shuffle_ps(r2, r2, 1));     // corner 3: x
    _mm_storeh_pi(reinterpret_cast<__m64*>(at(3, 4)), r2); //           y, z
    for (HostAddress k = 0; k < 4; ++k) {
        std::memcpy(reinterpret_cast<void*>(quad + kVertexStride * k + kVertexColourOffset), &argb,
                    sizeof argb);
    }
}

// A field's vector of four words in a block.
inline float* VectorOf(float* block, ParticleField field) {
    return block + kFieldVector[field] * kLanes;
}

// The pass of StepAllParticles on lanes L: the slots a block of four at a time, each field of the block
// loaded with one load; the lanes of holes are computed too, but never written to vertices.
template <class L>
void StepSlotsWith(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                   std::vector<DeadSlot>& dead) {
    using D = typename L::D;
    const D zero = L::Set(0.0);
    const D one = L::Set(1.0);
    const D half = L::Set(0.5);
    const D reach = L::Set(kCornerReach);
    const D vx = L::Set(viewer.x), vy = L::Set(viewer.y), vz = L::Set(viewer.z);
    const __m128 zeroF = _mm_setzero_ps();
    const __m128 fullF = _mm_set1_ps(255.0f);
    std::uint32_t* const words = store.Blocks();
    float* const blocks = reinterpret_cast<float*>(words);
    const std::size_t count = store.SlotEnd();

    for (std::size_t base = 0; base < count; base += kLanes) {
        const std::size_t lanes = count - base < kLanes ? count - base : kLanes;
        float* const block = blocks + base / kLanes * ParticleStore::kBlockWords;
        // The lanes of live particles.
        const __m128 valid =
            _mm_and_ps(_mm_loadu_ps(VectorOf(block, kLiveMask)),
                       _mm_castsi128_ps(_mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3),
                                                        _mm_set1_epi32(static_cast<int>(lanes)))));
        const int liveLanes = _mm_movemask_ps(valid);
        if (liveLanes == 0) {
            continue;
        }
        // The blocks ahead, fetched early: the pass reads them at a pace the hardware's own stream fetching
        // does not keep up with while the vertex lines compete for memory too.
        if (base + kBlocksAhead * kLanes < count) {
            const char* const ahead =
                reinterpret_cast<const char*>(block + kBlocksAhead * ParticleStore::kBlockWords);
            for (std::size_t offset = 0; offset < ParticleStore::kBlockWords * sizeof(float); offset += 64) {
                _mm_prefetch(ahead + offset, _MM_HINT_T0);
            }
        }
        // The lanes' first vertex addresses, as stored in the block.
        const std::uint32_t* const firstVertices =
            words + (block - blocks) + kFieldVector[kFirstVertexAddress] * kLanes;
        if (target.plain && base + kPrefetchAhead < count) {
            // Slots past the last one in that block hold addresses of old or no quads: a prefetch of them
            // is harmless.
            const std::uint32_t* const ahead =
                firstVertices + kPrefetchAhead / kLanes * ParticleStore::kBlockWords;
#pragma GCC unroll 4
            for (std::size_t l = 0; l < kLanes; ++l) {
                PrefetchQuad(target.origin, ahead[l]);
            }
        }
        // Each field is loaded where the step first needs it and stored as soon as it is final, so that few
        // fields stay live across the trigonometry. All four lanes are computed and stored: a hole's state is
        // unused, and its lane is neither written to vertices nor found dead.
        auto loadField = [block](ParticleField field) { return _mm_loadu_ps(VectorOf(block, field)); };
        // The angles whose sines and cosines are taken: lanes of holes and past the last slot as zeros, so
        // that nothing they hold can send the group's trigonometry to its slow path (which would change the
        // live lanes' results).
        auto liveOnly = [valid](__m128 angle) { return _mm_and_ps(valid, angle); };
        auto storeField = [block](ParticleField field, __m128 value) {
            _mm_storeu_ps(VectorOf(block, field), value);
        };

        // Steps 1 to 5 in single precision. min/max keep a NaN exactly as the scalar comparisons do:
        // min(255, v) is (255 < v ? 255 : v), max(0, v) is (0 > v ? 0 : v).
        const ParticleField channelFields[4][2] = {
            {kRed, kRedRate}, {kGreen, kGreenRate}, {kBlue, kBlueRate}, {kAlpha, kAlphaRate}};
        __m128 channels[4];
        for (int i = 0; i < 4; ++i) {
            const auto [value, rate] = channelFields[i];
            channels[i] = _mm_max_ps(zeroF, _mm_min_ps(fullF, _mm_add_ps(loadField(value), loadField(rate))));
            storeField(value, channels[i]);
        }
        const __m128 alpha = channels[3];
        const __m128i argb = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(Channel(alpha), 24), _mm_slli_epi32(Channel(channels[0]), 16)),
            _mm_or_si128(_mm_slli_epi32(Channel(channels[1]), 8), Channel(channels[2])));
        const __m128 rollAngle = _mm_add_ps(loadField(kRoll), loadField(kRollRate));
        storeField(kRoll, rollAngle);
        const __m128 pitchRate = _mm_add_ps(loadField(kPitchRate), loadField(kPitchAccel));
        const __m128 yawRate = _mm_add_ps(loadField(kYawRate), loadField(kYawAccel));
        const __m128 pitchAngle = _mm_add_ps(loadField(kPitch), pitchRate);
        const __m128 yawAngle = _mm_add_ps(loadField(kYaw), yawRate);
        storeField(kPitchRate, pitchRate);
        storeField(kYawRate, yawRate);
        storeField(kPitch, pitchAngle);
        storeField(kYaw, yawAngle);
        const ParticleField speedFields[3][2] = {{kSpeedX, kDampX}, {kSpeedY, kDampY}, {kSpeedZ, kDampZ}};
        D speeds[3];
        for (int i = 0; i < 3; ++i) {
            const auto [speed, factor] = speedFields[i];
            const __m128 before = loadField(speed);
            const __m128 damped =
                SelectFloats(_mm_cmpgt_ps(before, zeroF), _mm_mul_ps(before, loadField(factor)), before);
            storeField(speed, damped);
            speeds[i] = L::Widen(damped);
        }

        // Step 6: own motion.
        const SinCos<L> pitch = VectorSinCos<L>(L::Widen(liveOnly(pitchAngle)));
        const SinCos<L> yaw = VectorSinCos<L>(L::Widen(liveOnly(yawAngle)));
        const D sa = pitch.sin, ca = pitch.cos, sb = yaw.sin, cb = yaw.cos;
        const D sx = speeds[0], sy = speeds[1], sz = speeds[2];
        __m128 position[3] = {
            L::Narrow(
                L::Sub(L::Sub(L::Add(L::Widen(loadField(kX)), L::Mul(sx, cb)), L::Mul(L::Mul(sy, sa), sb)),
                       L::Mul(L::Mul(sz, ca), sb))),
            L::Narrow(L::Sub(L::Add(L::Widen(loadField(kY)), L::Mul(sy, ca)), L::Mul(sz, sa))),
            L::Narrow(
                L::Add(L::Add(L::Add(L::Widen(loadField(kZ)), L::Mul(sx, sb)), L::Mul(L::Mul(sy, sa), cb)),
                       L::Mul(L::Mul(sz, ca), cb))),
        };
        // Step 7: drift, in single precision.
        const ParticleField driftFields[3][3] = {{kX, kVelX, kAccX}, {kY, kVelY, kAccY}, {kZ, kVelZ, kAccZ}};
        for (int i = 0; i < 3; ++i) {
            const auto [coordinate, velocity, acceleration] = driftFields[i];
            const __m128 moved = _mm_add_ps(loadField(velocity), loadField(acceleration));
            storeField(velocity, moved);
            position[i] = _mm_add_ps(position[i], moved);
            storeField(coordinate, position[i]);
        }
        // Step 8: size; a tapered size of 0 stays 0.
        const __m128 oldSize = loadField(kSize), growth = loadField(kGrowth);
        const __m128 plainSize = _mm_mul_ps(oldSize, growth);
        const D size = L::Widen(oldSize);
        const D halfGrowth = L::Mul(L::Widen(growth), half); // exactly growth / 2
        const D taperFactor =
            L::Add(L::Mul(halfGrowth, L::Sqrt(L::Div(L::Widen(loadField(kStartSize)), size))), halfGrowth);
        const __m128 taperedSize =
            SelectFloats(_mm_cmpeq_ps(oldSize, zeroF), oldSize, L::Narrow(L::Mul(size, taperFactor)));
        const __m128 plain =
            _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(loadField(kGrowthMode)), _mm_setzero_si128()));
        const __m128 newSize = SelectFloats(plain, plainSize, taperedSize);
        storeField(kSize, newSize);
        // Step 12's ageing, here so that its fields are done with: the alpha is compared in double precision.
        const __m128 life = _mm_sub_ps(loadField(kLife), _mm_set1_ps(1.0f));
        storeField(kLife, life);
        const int deadLanes = (_mm_movemask_ps(_mm_cmplt_ps(life, zeroF)) |
                               L::Bits(L::Less(L::Widen(alpha), L::Set(kFadedAlpha)))) &
                              liveLanes;

        // Step 9: facing angles, with the scalar step's fallbacks where it would divide zero by zero.
        const D px = L::Widen(position[0]), py = L::Widen(position[1]), pz = L::Widen(position[2]);
        const D dx = L::Sub(px, vx), dy = L::Sub(py, vy), dz = L::Sub(pz, vz);
        const D h = L::Sqrt(L::Add(L::Mul(dx, dx), L::Mul(dz, dz)));
        const D d = L::Sqrt(L::Add(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)), L::Mul(dz, dz)));
        const D pitchCosine = L::Select(L::Equal(d, zero), zero, L::Div(dy, d));
        const D yawCosine = L::Select(L::Equal(h, zero), one, L::Div(dz, h));
        const D yawSign = L::Select(L::Less(dx, zero), one, L::Set(-1.0));
        // The arc cosines are rounded to float before use. The facing yaw is that angle with the sign of
        // yawSign, the facing pitch that angle less 1.57: their sines and cosines follow from the angles'
        // own.
        const FloatArcCosine<L> pitchArc = VectorFloatAcos<L>(pitchCosine);
        const FloatArcCosine<L> yawArc = VectorFloatAcos<L>(yawCosine);
        const D offsetCos = L::Set(kFacingPitchOffsetCosine), offsetSin = L::Set(kFacingPitchOffsetSine);
        const D sP = L::NegMulAdd(pitchArc.sinCos.cos, offsetSin, L::Mul(pitchArc.sinCos.sin, offsetCos));
        const D cP = L::MulAdd(pitchArc.sinCos.sin, offsetSin, L::Mul(pitchArc.sinCos.cos, offsetCos));
        const D sY = L::Mul(yawArc.sinCos.sin, yawSign), cY = yawArc.sinCos.cos;

        // Step 10: corners.
        const SinCos<L> roll = VectorSinCos<L>(L::Widen(liveOnly(rollAngle)));
        const D reachSize = L::Mul(reach, L::Widen(newSize));
        const D s = L::Mul(reachSize, roll.sin), c = L::Mul(reachSize, roll.cos);
        const D cSP = L::Mul(c, sP), sSP = L::Mul(s, sP);
        // Corner k's x, y, z for the 4 lanes, then transposed to 4 lanes' x, y, z.
        __m128 corners[12] = {
            L::Narrow(L::Sub(L::Sub(px, L::Mul(s, cY)), L::Mul(cSP, sY))),
            L::Narrow(L::Add(py, L::Mul(c, cP))),
            L::Narrow(L::Add(L::Sub(pz, L::Mul(s, sY)), L::Mul(cSP, cY))),
            L::Narrow(L::Sub(L::Add(px, L::Mul(c, cY)), L::Mul(sSP, sY))),
            L::Narrow(L::Add(py, L::Mul(s, cP))),
            L::Narrow(L::Add(L::Add(pz, L::Mul(c, sY)), L::Mul(sSP, cY))),
            L::Narrow(L::Add(L::Add(px, L::Mul(s, cY)), L::Mul(cSP, sY))),
            L::Narrow(L::Sub(py, L::Mul(c, cP))),
            L::Narrow(L::Sub(L::Add(pz, L::Mul(s, sY)), L::Mul(cSP, cY))),
            L::Narrow(L::Add(L::Sub(px, L::Mul(c, cY)), L::Mul(sSP, sY))),
            L::Narrow(L::Sub(py, L::Mul(s, cP))),
            L::Narrow(L::Sub(L::Sub(pz, L::Mul(c, sY)), L::Mul(sSP, cY))),
        };
        // Each output is 12 corner floats and the colour; the 4 lanes' 12 floats are 3 transposes.
        for (int group = 0; group < 3; ++group) {
            __m128* r = corners + 4 * group;
            _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
        }
        alignas(16) std::uint32_t colours[kLanes];
        _mm_store_si128(reinterpret_cast<__m128i*>(colours), argb);
        if (target.plain) {
#pragma GCC unroll 4
            for (std::size_t l = 0; l < kLanes; ++l) {
                if ((liveLanes >> l & 1) != 0) {
                    WriteQuad(target.origin + firstVertices[l],
                              {{corners[l], corners[4 + l], corners[8 + l]}}, colours[l]);
                }
            }
        } else {
            for (std::size_t l = 0; l < kLanes; ++l) {
                if ((liveLanes >> l & 1) == 0) {
                    continue;
                }
                HostAddress vertex[4];
                QuadOutput quad;
                for (HostAddress k = 0; k < 4; ++k) {
                    vertex[k] = firstVertices[l] + kVertexStride * k;
                }
                const __m128 laneCorners[3] = {corners[l], corners[4 + l], corners[8 + l]};
                for (int group = 0; group < 3; ++group) {
                    _mm_storeu_ps(&quad.corner[0][0] + 4 * group, laneCorners[group]);
                }
                quad.argb = colours[l];
                target.memory.StoreQuad(vertex, quad);
            }
        }

        for (std::size_t l = 0; deadLanes != 0 && l < lanes; ++l) {
            if ((deadLanes >> l & 1) != 0) {
                RecordDeath(dead, base + l);
            }
        }
    }
}

} // namespace

} // namespace sparkbank
