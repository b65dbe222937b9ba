#include "sparkbank/particle_step.h"

#include "vector_step.h"

namespace sparkbank {

void stepParticle(Particle& p, const ViewerPosition& viewer, QuadOutput& out) {
    advanceState(p);
    moveAndGrow(p, std::sin(static_cast<double>(p.pitch)), std::cos(static_cast<double>(p.pitch)),
                std::sin(static_cast<double>(p.yaw)), std::cos(static_cast<double>(p.yaw)));
    const FacingInputs in = facingInputs(p, viewer);
    const double facingP = facingPitch(std::acos(in.pitchCosine));
    const double facingY = facingYaw(std::acos(in.yawCosine), in.yawSign);
    writeQuad(p, std::sin(static_cast<double>(p.roll)), std::cos(static_cast<double>(p.roll)),
              std::sin(facingP), std::cos(facingP), std::sin(facingY), std::cos(facingY), out);
}

bool vectorMathAvailable() {
#ifdef SPARKBANK_HAVE_VECTOR_MATH
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
#else
    return false;
#endif
}

void stepParticles(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                   QuadOutput* out, MathPath path) {
#ifdef SPARKBANK_HAVE_VECTOR_MATH
    if (path == MathPath::Vector && vectorMathAvailable()) {
        stepParticlesAvx2(particles, count, viewer, out);
        return;
    }
#else
    (void)path;
#endif
    for (std::size_t i = 0; i < count; ++i) {
        stepParticle(*particles[i], viewer, out[i]);
    }
}

} // namespace sparkbank
