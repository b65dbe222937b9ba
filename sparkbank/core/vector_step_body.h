// The update step several particles at a time, written once for every instruction set: L supplies the lane
// count (a whole number of the store's blocks of four), the lane types D (doubles) and F (floats) and their
// operations. The single-precision steps use the same IEEE operations as the scalar step; the
// double-precision part (motion, size, the facing angles' arguments, corners) uses the same operations in the
// same order, never fused, so it rounds exactly like the scalar code; only the sines, cosines and arc
// cosines come from the vector kernels (a few double ulps, see vector_trig.h), whose results round to the
// same floats as the C library's in all but rare cases. Every lane type computes a lane with the same
// operations, so paths with the same multiply-adds (fused or not) give the same results bit for bit.
// Internal linkage throughout: each instruction set's translation unit keeps its own copy.
#pragma once

#include "sparkbank/core/retire_dead.h"
#include "sparkbank/core/vector_step.h"
#include "sparkbank/core/vector_trig.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sparkbank {

namespace {

// The cosine and sine of the facing pitch's offset, rounded to double: the step turns by them instead of
// taking the sine and cosine of the offset angle.
constexpr double kFacingPitchOffsetCosine = 7.96326710733263345120e-04;
constexpr double kFacingPitchOffsetSine = 9.99999682931834610322e-01;

// How far ahead of the particles being computed their vertices are fetched (about one memory latency), and
// their blocks (further: a block is ten lines to the quad's four).
constexpr std::size_t kPrefetchAhead = 8;
constexpr std::size_t kBlocksAhead = 8;
static_assert(kPrefetchAhead % ParticleStore::kLanes == 0, "the vertices ahead are those of a whole block");

// A field's vector in a block.
inline float* VectorOf(float* block, ParticleField field) {
    return block + kFieldVector[field] * ParticleStore::kLanes;
}

// The pass of StepAllParticles on lanes L: the slots L::kLanes at a time, each field of a block loaded with
// one load; the lanes of holes are computed too, but never written to vertices.
template <class L>
void StepSlotsWith(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                   std::vector<DeadSlot>& dead) {
    using D = typename L::D;
    using F = typename L::F;
    constexpr std::size_t kLanes = L::kLanes;
    constexpr std::size_t kBlockLanes = ParticleStore::kLanes;
    constexpr std::size_t kBlockWords = ParticleStore::kBlockWords;
    constexpr std::size_t kStepBlocks = kLanes / kBlockLanes;
    static_assert(kLanes % kBlockLanes == 0 && ParticleStore::kCapacityStep % kLanes == 0,
                  "a step reads whole blocks inside the store's capacity");
    const D zero = L::Set(0.0);
    const D one = L::Set(1.0);
    const D half = L::Set(0.5);
    const D reach = L::Set(kCornerReach);
    const D vx = L::Set(viewer.x), vy = L::Set(viewer.y), vz = L::Set(viewer.z);
    const F zeroF = L::SetF(0.0f);
    const F fullF = L::SetF(255.0f);
    std::uint32_t* const words = store.Blocks();
    float* const blocks = reinterpret_cast<float*>(words);
    const std::size_t count = store.SlotEnd();

    for (std::size_t base = 0; base < count; base += kLanes) {
        const std::size_t lanes = count - base < kLanes ? count - base : kLanes;
        float* const block = blocks + base / kBlockLanes * kBlockWords;
        // The lanes of live particles.
        const F valid = L::AndF(L::LoadField(VectorOf(block, kLiveMask)), L::LanesBelowF(lanes));
        const int liveLanes = L::BitsF(valid);
        if (liveLanes == 0) {
            continue;
        }
        // The lanes' first vertex addresses, as stored in the blocks.
        alignas(32) std::uint32_t firstVertices[kLanes];
        for (std::size_t l = 0; l < kLanes; ++l) {
            firstVertices[l] = words[(block - blocks) + l / kBlockLanes * kBlockWords +
                                     kFieldVector[kFirstVertexAddress] * kBlockLanes + l % kBlockLanes];
        }
        for (std::size_t b = 0; b < kStepBlocks; ++b) {
            const std::size_t blockBase = base + b * kBlockLanes;
            // The blocks ahead, fetched early: the pass reads them at a pace the hardware's own stream
            // fetching does not keep up with while the vertex lines compete for memory too.
            if (blockBase + kBlocksAhead * kBlockLanes < count) {
                const auto* ahead = reinterpret_cast<const char*>(block + (b + kBlocksAhead) * kBlockWords);
                for (std::size_t offset = 0; offset < kBlockWords * sizeof(float); offset += 64) {
                    L::PrefetchForLoad(ahead + offset);
                }
            }
            if (target.plain && blockBase + kPrefetchAhead < count) {
                // Slots past the last one in that block hold addresses of old or no quads: a prefetch of
                // them is harmless.
                const std::uint32_t* const aheadVertices = words + (block - blocks) +
                                                           (b + kPrefetchAhead / kBlockLanes) * kBlockWords +
                                                           kFieldVector[kFirstVertexAddress] * kBlockLanes;
#pragma GCC unroll 4
                for (std::size_t l = 0; l < kBlockLanes; ++l) {
                    for (HostAddress k = 0; k < 4; ++k) {
                        L::PrefetchForStore(reinterpret_cast<const char*>(target.origin + aheadVertices[l] +
                                                                          kVertexStride * k));
                    }
                }
            }
        }
        // Each field is loaded where the step first needs it and stored as soon as it is final, so that few
        // fields stay live across the trigonometry. All lanes are computed and stored: a hole's state is
        // unused, and its lane is neither written to vertices nor found dead.
        auto loadField = [block](ParticleField field) { return L::LoadField(VectorOf(block, field)); };
        // The angles whose sines and cosines are taken: lanes of holes and past the last slot as zeros, so
        // that nothing they hold can send a block's trigonometry to its slow path (which would change the
        // live lanes' results).
        auto liveOnly = [valid](F angle) { return L::AndF(valid, angle); };
        auto storeField = [block](ParticleField field, F value) {
            L::StoreField(VectorOf(block, field), value);
        };

        // Steps 1 to 5 in single precision. Min and max keep a NaN exactly as the scalar comparisons do:
        // Min(255, v) is (255 < v ? 255 : v), Max(0, v) is (0 > v ? 0 : v).
        const ParticleField channelFields[4][2] = {
            {kRed, kRedRate}, {kGreen, kGreenRate}, {kBlue, kBlueRate}, {kAlpha, kAlphaRate}};
        F channels[4];
        for (int i = 0; i < 4; ++i) {
            const auto [value, rate] = channelFields[i];
            channels[i] = L::MaxF(zeroF, L::MinF(fullF, L::AddF(loadField(value), loadField(rate))));
            storeField(value, channels[i]);
        }
        const F alpha = channels[3];
        alignas(32) std::uint32_t colours[kLanes];
        L::StoreColours(colours, alpha, channels[0], channels[1], channels[2]);
        const F rollAngle = L::AddF(loadField(kRoll), loadField(kRollRate));
        storeField(kRoll, rollAngle);
        const F pitchRate = L::AddF(loadField(kPitchRate), loadField(kPitchAccel));
        const F yawRate = L::AddF(loadField(kYawRate), loadField(kYawAccel));
        const F pitchAngle = L::AddF(loadField(kPitch), pitchRate);
        const F yawAngle = L::AddF(loadField(kYaw), yawRate);
        storeField(kPitchRate, pitchRate);
        storeField(kYawRate, yawRate);
        storeField(kPitch, pitchAngle);
        storeField(kYaw, yawAngle);
        const ParticleField speedFields[3][2] = {{kSpeedX, kDampX}, {kSpeedY, kDampY}, {kSpeedZ, kDampZ}};
        D speeds[3];
        for (int i = 0; i < 3; ++i) {
            const auto [speed, factor] = speedFields[i];
            const F before = loadField(speed);
            const F damped =
                L::SelectF(L::GreaterF(before, zeroF), L::MulF(before, loadField(factor)), before);
            storeField(speed, damped);
            speeds[i] = L::Widen(damped);
        }

        // Step 6: own motion.
        const SinCos<L> pitch = VectorSinCos<L>(L::Widen(liveOnly(pitchAngle)));
        const SinCos<L> yaw = VectorSinCos<L>(L::Widen(liveOnly(yawAngle)));
        const D sa = pitch.sin, ca = pitch.cos, sb = yaw.sin, cb = yaw.cos;
        const D sx = speeds[0], sy = speeds[1], sz = speeds[2];
        F position[3] = {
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
            const F moved = L::AddF(loadField(velocity), loadField(acceleration));
            storeField(velocity, moved);
            position[i] = L::AddF(position[i], moved);
            storeField(coordinate, position[i]);
        }
        // Step 8: size; a tapered size of 0 stays 0.
        const F oldSize = loadField(kSize), growth = loadField(kGrowth);
        const F plainSize = L::MulF(oldSize, growth);
        const D size = L::Widen(oldSize);
        const D halfGrowth = L::Mul(L::Widen(growth), half); // exactly growth / 2
        const D taperFactor =
            L::Add(L::Mul(halfGrowth, L::Sqrt(L::Div(L::Widen(loadField(kStartSize)), size))), halfGrowth);
        const F taperedSize =
            L::SelectF(L::EqualF(oldSize, zeroF), oldSize, L::Narrow(L::Mul(size, taperFactor)));
        const F newSize = L::SelectF(L::ZeroWordsF(loadField(kGrowthMode)), plainSize, taperedSize);
        storeField(kSize, newSize);
        // Step 12's ageing, here so that its fields are done with: the alpha is compared in double precision.
        const F life = L::SubF(loadField(kLife), L::SetF(1.0f));
        storeField(kLife, life);
        const int deadLanes =
            (L::BitsF(L::LessF(life, zeroF)) | L::Bits(L::Less(L::Widen(alpha), L::Set(kFadedAlpha)))) &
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
        // Corner k's x, y, z of every lane.
        F corners[12] = {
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
        if (target.plain) {
            L::WriteQuads(target.origin, corners, colours, firstVertices, liveLanes);
        } else {
            alignas(32) float coordinates[12][kLanes];
            for (int i = 0; i < 12; ++i) {
                L::StoreLanes(coordinates[i], corners[i]);
            }
            for (std::size_t l = 0; l < kLanes; ++l) {
                if ((liveLanes >> l & 1) == 0) {
                    continue;
                }
                HostAddress vertex[4];
                QuadOutput quad;
                for (HostAddress k = 0; k < 4; ++k) {
                    vertex[k] = firstVertices[l] + kVertexStride * k;
                    for (HostAddress axis = 0; axis < 3; ++axis) {
                        quad.corner[k][axis] = coordinates[3 * k + axis][l];
                    }
                }
                quad.argb = colours[l];
                target.memory.StoreQuad(vertex, quad);
            }
        }

        for (std::size_t l = 0; deadLanes != 0 && l < lanes; ++l) {
            if ((deadLanes >> l & 1) != 0) {
                RecordDeath(dead, base + l, firstVertices[l]);
            }
        }
    }
}

} // namespace

} // namespace sparkbank
