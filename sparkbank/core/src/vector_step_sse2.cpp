// The update step for CPUs with SSE2: four lanes of doubles are two SSE2 registers. Built with -msse2 (and
// SSE arithmetic, not x87) and entered only after the CPU check.
#include "vector_lanes_sse2.h"
#include "vector_step_body.h"

namespace sparkbank {

void stepParticlesSse2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out, const std::uintptr_t* vertexOrigin) {
    StepParticlesWith<Sse2Lanes>(particles, count, viewer, out, vertexOrigin);
}

} // namespace sparkbank
