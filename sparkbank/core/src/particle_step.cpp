/*
 * Steps particles one at a time in scalar math or hands a batch to a vector path, and picks that
 * path from a requested name and the CPU's features. stepParticle advances the state, moves the
 * particle, turns it to face the viewer, then writes its quad; stepParticles can also store each
 * quad into plain memory as it goes.
 */
#include "sparkbank/particle_step.h"

#include "vector_step.h"

#include <cstring>

namespace sparkbank {

void stepParticle(Particle& p, const ViewerPosition& viewer, QuadOutput& out) {
    advanceState(p);
    // Pitch and yaw are read after advanceState, so the move uses the angles as it leaves them.
    moveAndGrow(p, std::sin(static_cast<double>(p.pitch)), std::cos(static_cast<double>(p.pitch)),
                std::sin(static_cast<double>(p.yaw)), std::cos(static_cast<double>(p.yaw)));
    const FacingInputs in = facingInputs(p, viewer);
    // acos yields 0 .. pi and cannot tell the two sides apart, so the yaw's side comes separately
    // as yawSign.
    const double facingP = facingPitch(std::acos(in.pitchCosine));
    const double facingY = facingYaw(std::acos(in.yawCosine), in.yawSign);
    writeQuad(p, std::sin(static_cast<double>(p.roll)), std::cos(static_cast<double>(p.roll)),
              std::sin(facingP), std::cos(facingP), std::sin(facingY), std::cos(facingY), out);
}

bool MathPathAvailable(MathPath path) {
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
    __builtin_cpu_init(); // may run before the CPU model's own initialiser, from another static initialiser
#endif
    switch (path) {
    case MathPath::Scalar:
        return true;
    case MathPath::Sse2:
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
        return __builtin_cpu_supports("sse2");
#else
        return false;
#endif
    case MathPath::Avx2:
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
        // The CPU check includes the operating system's saving of the wide registers.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        return false;
#endif
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

// A named path is taken only if the CPU offers it; a null, unknown or unavailable name falls back
// to AVX2, then SSE2, then scalar. Example: "avx2" on a CPU with SSE2 but no FMA matches a name
// but fails the check, then the fallback gives Sse2.
MathPath ChooseMathPath(const char* request) {
    struct Named {
        const char* name;
        MathPath path;
    };
    static constexpr Named kPaths[] = {
        {"scalar", MathPath::Scalar}, {"sse2", MathPath::Sse2}, {"avx2", MathPath::Avx2}};
    if (request != nullptr) {
        for (const Named& named : kPaths) {
            if (std::strcmp(request, named.name) == 0 && MathPathAvailable(named.path)) {
                return named.path;
            }
        }
    }
    for (MathPath path : {MathPath::Avx2, MathPath::Sse2}) {
        if (MathPathAvailable(path)) {
            return path;
        }
    }
    return MathPath::Scalar;
}

// With a null vertexOrigin the quads go only to out, and the caller stores them.
void stepParticles(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                   QuadOutput* out, MathPath path, const std::uintptr_t* vertexOrigin) {
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
    if (path == MathPath::Avx2) {
        stepParticlesAvx2(particles, count, viewer, out, vertexOrigin);
        return;
    }
    if (path == MathPath::Sse2) {
        stepParticlesSse2(particles, count, viewer, out, vertexOrigin);
        return;
    }
#else
    (void)path;
#endif
    // Taken for Scalar, and for every path in builds without vector steps.
    for (std::size_t i = 0; i < count; ++i) {
        stepParticle(*particles[i], viewer, out[i]);
        if (vertexOrigin != nullptr) {
            StoreQuadAt(*vertexOrigin, particles[i]->vertex, out[i]);
        }
    }
}

} // namespace sparkbank
