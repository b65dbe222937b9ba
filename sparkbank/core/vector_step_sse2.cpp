// The update step for CPUs with SSE2: four lanes of doubles are two SSE2 registers. Built with -msse2 (and
// SSE arithmetic, not x87) and entered only after the CPU check.
#include "sparkbank/core/vector_lanes_sse2.h"
#include "sparkbank/core/vector_step_body.h"

namespace sparkbank {

void StepSlotsSse2(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                   DeathHandler& handler, std::vector<DeadSlot>& dead) {
    StepSlotsWith<Sse2Lanes>(store, viewer, target, dead);
    RetireInListOrder(store, target, handler, dead, [](const char* at) { _mm_prefetch(at, _MM_HINT_T0); });
}

} // namespace sparkbank
