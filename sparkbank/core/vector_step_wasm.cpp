// The update step for WebAssembly with SIMD (128-bit vectors): built with -msimd128. WebAssembly has no
// processor check; a module with SIMD needs a browser that has it (every current one does).
#include "sparkbank/core/vector_lanes_wasm.h"
#include "sparkbank/core/vector_step_body.h"

namespace sparkbank {

void StepSlotsSimd128(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                      DeathHandler& handler, std::vector<DeadSlot>& dead) {
    StepSlotsWith<WasmLanes>(store, viewer, target, dead);
    RetireInListOrder(store, target, handler, dead, [](const char*) {});
}

} // namespace sparkbank
