// The vectorised update passes, each in its own translation unit built for its instruction set (x86 builds
// only). Callers check MathPathAvailable first.
#pragma once

#include "sparkbank/particle_step.h"

namespace sparkbank {

#ifdef SPARKBANK_HAVE_VECTOR_STEPS
std::size_t StepAllParticlesSse2(ParticleStore& store, const ViewerPosition& viewer,
                                 const VertexTarget& target, DeathHandler& handler);
std::size_t StepAllParticlesAvx2(ParticleStore& store, const ViewerPosition& viewer,
                                 const VertexTarget& target, DeathHandler& handler);
#endif

} // namespace sparkbank
