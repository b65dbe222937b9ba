// The update step for CPUs with AVX2 and FMA: four lanes of doubles are one AVX register; the kernels'
// polynomials use fused multiply-adds. Built with -mavx2 -mfma and entered only after the CPU check.
#include "sparkbank/core/vector_lanes_avx2.h"
#include "sparkbank/core/vector_step_body.h"

namespace sparkbank {

void StepSlotsAvx2(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                   DeathHandler& handler, std::vector<DeadSlot>& dead) {
    StepSlotsWith<Avx2Lanes>(store, viewer, target, dead);
    RetireInListOrder(store, target, handler, dead, [](const char* at) { _mm_prefetch(at, _MM_HINT_T0); });
}

} // namespace sparkbank
