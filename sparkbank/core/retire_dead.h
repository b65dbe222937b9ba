// The dead of an update pass: recorded as the pass finds them, then handed over in list order. Written once
// for the scalar and the vector translation units; Prefetch says how a unit asks for memory ahead (the vector
// units with their own instruction set, the scalar one not at all, as each runs in the DLL).
#pragma once

#include "sparkbank/core/particle_step.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace sparkbank {

namespace {

// Records a dead particle found by a pass; one that cannot be recorded stays live with its life spent, and
// dies in a later call.
inline void RecordDeath(std::vector<DeadSlot>& dead, std::size_t slot, HostAddress firstVertex) {
    try {
        dead.push_back(DeadSlot{0, slot, firstVertex});
    } catch (const std::bad_alloc&) {
    }
}

// How many of the dead ahead of the one being handed over have their memory fetched: their slot's block and
// their quad's vertices lie anywhere, and the pass has long moved on from them.
constexpr std::size_t kDeadAhead = 8;

template <class Prefetch>
void RetireInListOrder(ParticleStore& store, const VertexTarget& target, DeathHandler& handler,
                       std::vector<DeadSlot>& dead, Prefetch&& prefetch) {
    // New particles fill holes, so slot order is not list order.
    for (DeadSlot& d : dead) {
        d.order = store.OrderOf(d.slot);
    }
    auto byOrder = [](const DeadSlot& a, const DeadSlot& b) { return a.order < b.order; };
    if (!std::is_sorted(dead.begin(), dead.end(), byOrder)) {
        std::sort(dead.begin(), dead.end(), byOrder);
    }
    const std::uint32_t* const words = store.Blocks();
    for (std::size_t i = 0; i < dead.size(); ++i) {
        if (i + kDeadAhead < dead.size()) {
            const std::size_t slot = dead[i + kDeadAhead].slot;
            const auto* block = reinterpret_cast<const char*>(words + slot / ParticleStore::kLanes *
                                                                          ParticleStore::kBlockWords);
            for (std::size_t offset = 0; offset < ParticleStore::kBlockWords * 4; offset += 64) {
                prefetch(block + offset);
            }
            if (target.plain) {
                for (HostAddress k = 0; k < 4; ++k) {
                    prefetch(reinterpret_cast<const char*>(target.origin + dead[i + kDeadAhead].firstVertex +
                                                           kVertexStride * k));
                }
            }
        }
        if (handler.Retire(store.Get(dead[i].slot), dead[i].slot)) {
            store.Release(dead[i].slot);
        }
    }
    store.TrimHoles();
}

} // namespace

} // namespace sparkbank
