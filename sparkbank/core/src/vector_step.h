// The vectorised steps, each in its own translation unit built for its instruction set (x86 builds only).
// Callers check MathPathAvailable first.
#pragma once

#include "sparkbank/particle_step.h"

namespace sparkbank {

#ifdef SPARKBANK_HAVE_VECTOR_STEPS
void stepParticlesSse2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out, const std::uintptr_t* vertexOrigin);
void stepParticlesAvx2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out, const std::uintptr_t* vertexOrigin);
#endif

} // namespace sparkbank
