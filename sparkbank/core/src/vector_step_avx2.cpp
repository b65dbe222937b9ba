// The update step for CPUs with AVX2 and FMA: four lanes of doubles are one AVX register; the kernels'
// polynomials use fused multiply-adds. Built with -mavx2 -mfma and entered only after the CPU check.
#include "vector_lanes_avx2.h"
#include "vector_step_body.h"

namespace sparkbank {

void stepParticlesAvx2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out, const std::uintptr_t* vertexOrigin) {
    StepParticlesWith<Avx2Lanes>(particles, count, viewer, out, vertexOrigin);
}

} // namespace sparkbank
