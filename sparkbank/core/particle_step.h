// One update step of a particle (moving, fading, growing, turning to face the viewer) and the quad it yields.
//
// Precision: the particle's state is single precision and rounded to float whenever it is stored back; the
// trigonometry, square roots and the corners are computed in double precision; each arc cosine is computed in
// double and rounded to float before it is used, and written corners are rounded to float. StepParticle is
// the straightforward scalar computation; the vector paths of StepAllParticles give the same results for a
// run of particles with vectorised math where the machine has it (every written coordinate within 2 float
// ulps, colours exact; the SSE2 and WebAssembly paths, whose multiply-adds both round twice, give each
// other's results bit for bit). Every path assumes the default floating-point environment: round to nearest,
// no flushing of denormals (and on x87, double precision); the DLL's exports set it up for their call.
#pragma once

#include "sparkbank/core/particle_store.h"
#include "sparkbank/core/records.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sparkbank {

struct ViewerPosition {
    float x, y, z;
};

// Scalar: one particle at a time with the C library's math. Sse2, Avx2 and Simd128: four at a time with the
// library's own vector kernels, for CPUs with SSE2, with AVX2 and FMA, and for WebAssembly with SIMD.
enum class MathPath { Scalar, Sse2, Avx2, Simd128 };

// Steps 1 to 11 of one particle, scalar: its new state, and its quad in `out`.
void StepParticle(Particle& p, const ViewerPosition& viewer, QuadOutput& out);

// Where the update writes quads: straight into memory in which host address a lies at origin + a (the DLL's
// plain pointers, the benchmark's flat memory), or else through the host memory's quad stores.
struct VertexTarget {
    HostMemory& memory;
    bool plain;
    std::uintptr_t origin;
};

// What the update does with a particle that its step found dead: hands its quad back and parks it (true),
// or keeps it live with its life spent when it cannot (false).
class DeathHandler {
  public:
    virtual bool Retire(const Particle& dead, std::size_t slot) = 0;

  protected:
    ~DeathHandler() = default;
};

// A particle that a pass found dead: its place in the list (filled in when the dead are handed over, apart
// from the pass, since it lies aside from the blocks), its slot, and its quad's first vertex address, so that
// the quad's lines can be fetched ahead of the handing over without a read of the slot's block first.
struct DeadSlot {
    std::uint64_t order;
    std::size_t slot;
    HostAddress firstVertex;
};

// One update pass over the store: steps every particle on `path` (which the caller has checked with
// MathPathAvailable), writes its quad and takes a life from it; then hands the dead to `handler` in list
// order (after all quads are written) and turns the slots of those it took into holes. `dead` is scratch
// space kept between calls.
void StepAllParticles(ParticleStore& store, const ViewerPosition& viewer, MathPath path,
                      const VertexTarget& target, DeathHandler& handler, std::vector<DeadSlot>& dead);

// Whether this build has the path and this CPU can run it.
bool MathPathAvailable(MathPath path);
// The path `request` names ("scalar", "sse2", "avx2" or "simd128") when it is available, else the fastest
// available one (so a missing or unknown request gets the fastest).
MathPath ChooseMathPath(const char* request);

// A particle dies once its life is spent, or once its alpha is below kFadedAlpha compared in double
// precision: the float nearest 0.01 (0.0099999998) is below it. The vector steps compare against the same
// constant.
inline constexpr double kFadedAlpha = 0.01;
inline bool IsDead(float life, float alpha) {
    return life < 0.0f || static_cast<double>(alpha) < kFadedAlpha;
}

// The pieces of the step, shared by both paths. Internal linkage: the vector path's translation unit is built
// for a wider instruction set, and its copies must never stand in for the scalar path's.
namespace {

inline constexpr double kFacingPitchOffset = 1.57; // the engine's constant, deliberately not pi/2
inline constexpr double kCornerReach = 0.7;        // corner distance from the centre per unit of size

// Steps 1 to 5: colour, opacity, roll, heading, damping.
inline void AdvanceState(Particle& p) {
    p.red += p.redRate;
    p.green += p.greenRate;
    p.blue += p.blueRate;
    for (float* channel : {&p.red, &p.green, &p.blue}) {
        if (*channel > 255.0f) {
            *channel = 255.0f;
        }
    }
    for (float* channel : {&p.red, &p.green, &p.blue}) {
        if (*channel < 0.0f) {
            *channel = 0.0f;
        }
    }
    p.alpha += p.alphaRate;
    if (p.alpha > 255.0f) {
        p.alpha = 255.0f;
    }
    if (p.alpha < 0.0f) {
        p.alpha = 0.0f;
    }
    p.roll += p.rollRate;
    p.pitchRate += p.pitchAccel;
    p.yawRate += p.yawAccel;
    p.pitch += p.pitchRate;
    p.yaw += p.yawRate;
    // A speed of 0 or less is never damped.
    if (p.speedX > 0.0f) {
        p.speedX *= p.dampX;
    }
    if (p.speedY > 0.0f) {
        p.speedY *= p.dampY;
    }
    if (p.speedZ > 0.0f) {
        p.speedZ *= p.dampZ;
    }
}

// Steps 6 to 8: own motion (local speeds turned by pitch about x, then yaw about y), drift and size.
inline void MoveAndGrow(Particle& p, double sa, double ca, double sb, double cb) {
    const double sx = p.speedX, sy = p.speedY, sz = p.speedZ;
    p.x = static_cast<float>(p.x + sx * cb - sy * sa * sb - sz * ca * sb);
    p.y = static_cast<float>(p.y + sy * ca - sz * sa);
    p.z = static_cast<float>(p.z + sx * sb + sy * sa * cb + sz * ca * cb);
    p.velX += p.accX;
    p.velY += p.accY;
    p.velZ += p.accZ;
    p.x += p.velX;
    p.y += p.velY;
    p.z += p.velZ;
    if (p.growthMode == 0) {
        p.size *= p.growth;
    } else if (p.size != 0.0f) {
        // Tapered: the factor is growth at the start size and falls towards growth / 2 as the size grows. A
        // size of 0 stays 0, the limit of the product (the square root alone would divide by zero).
        const double half = static_cast<double>(p.growth) / 2.0;
        p.size =
            static_cast<float>(p.size * (half * std::sqrt(static_cast<double>(p.startSize) / p.size) + half));
    }
}

// Step 9's arc-cosine arguments. Where they would divide zero by zero the quad still gets finite corners:
// at the viewer (d = 0) it stands upright (cosine 0), straight above or below it (h = 0) it takes yaw 0
// (cosine 1), and dx = 0 counts as positive (the arc cosine is then 0 or pi, so either sign gives the same
// quad).
struct FacingInputs {
    double pitchCosine; // dy / d
    double yawCosine;   // dz / h
    double yawSign;     // -dx / |dx|
};

inline FacingInputs FacingInputsOf(const Particle& p, const ViewerPosition& viewer) {
    const double dx = static_cast<double>(p.x) - viewer.x;
    const double dy = static_cast<double>(p.y) - viewer.y;
    const double dz = static_cast<double>(p.z) - viewer.z;
    // Squares of float differences cannot overflow a double, so d and h are 0 only when they truly are.
    const double h = std::sqrt(dx * dx + dz * dz);
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    FacingInputs in;
    in.pitchCosine = d == 0.0 ? 0.0 : dy / d;
    in.yawCosine = h == 0.0 ? 1.0 : dz / h;
    in.yawSign = dx < 0.0 ? 1.0 : -1.0;
    return in;
}

// The arc cosines arrive in double and are rounded to float before use.
inline double FacingPitch(double pitchArcCosine) {
    return static_cast<double>(static_cast<float>(pitchArcCosine)) - kFacingPitchOffset;
}
inline double FacingYaw(double yawArcCosine, double yawSign) {
    return static_cast<double>(static_cast<float>(yawArcCosine)) * yawSign;
}

// Colour channels are rounded to the nearest integer, halves to even, whatever the FPU's rounding mode.
inline std::uint32_t ColourChannel(float value) {
    if (!(value >= 0.0f && value <= 255.0f)) {
        return 0; // only a NaN gets here after the clamps of steps 1 and 2
    }
    const float below = std::floor(value);
    const float fraction = value - below;
    auto whole = static_cast<std::uint32_t>(below);
    if (fraction > 0.5f || (fraction == 0.5f && (whole & 1u) != 0)) {
        ++whole;
    }
    return whole;
}

// Steps 10 and 11: the four corners around the line from the viewer and the quad's colour.
inline void MakeQuad(const Particle& p, double sinRoll, double cosRoll, double sP, double cP, double sY,
                     double cY, QuadOutput& out) {
    const double s = kCornerReach * p.size * sinRoll;
    const double c = kCornerReach * p.size * cosRoll;
    const double x = p.x, y = p.y, z = p.z;
    const double corners[4][3] = {
        {x - s * cY - c * sP * sY, y + c * cP, z - s * sY + c * sP * cY},
        {x + c * cY - s * sP * sY, y + s * cP, z + c * sY + s * sP * cY},
        {x + s * cY + c * sP * sY, y - c * cP, z + s * sY - c * sP * cY},
        {x - c * cY + s * sP * sY, y - s * cP, z - c * sY - s * sP * cY},
    };
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            out.corner[k][axis] = static_cast<float>(corners[k][axis]);
        }
    }
    out.argb =
        MakeArgb(ColourChannel(p.alpha), ColourChannel(p.red), ColourChannel(p.green), ColourChannel(p.blue));
}

} // namespace

} // namespace sparkbank
