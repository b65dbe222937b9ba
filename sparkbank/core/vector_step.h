// The vectorised update passes, each in its own translation unit built for its instruction set (SSE2 and AVX2
// on x86, SIMD on WebAssembly). Callers check MathPathAvailable first.
#pragma once

#include "sparkbank/core/particle_step.h"

namespace sparkbank {

#ifdef SPARKBANK_HAVE_VECTOR_STEPS
// StepAllParticles on each vector path.
void StepSlotsSse2(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                   DeathHandler& handler, std::vector<DeadSlot>& dead);
void StepSlotsAvx2(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                   DeathHandler& handler, std::vector<DeadSlot>& dead);
#endif
#ifdef SPARKBANK_HAVE_SIMD128
void StepSlotsSimd128(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                      DeathHandler& handler, std::vector<DeadSlot>& dead);
#endif

} // namespace sparkbank
