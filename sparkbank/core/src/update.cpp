// The per-call update: every live particle in list order, then the banks' dirty words.
#include "sparkbank/spark_bank.h"

#include <new>

namespace sparkbank {

namespace {

// A particle dies once its life is spent or it has faded out.
constexpr float kFadedAlpha = 0.01f;
constexpr std::uint32_t kScatterSpread = 10; // parked vertices scatter by 0 .. 10 times their index

} // namespace

// Hands the particle's quad back to its bank, parks it transparent and removes the particle (the cursor
// entry).
void SparkBank::retire(Particle& p) {
    FreeQuad quad{};
    for (int k = 0; k < 4; ++k) {
        quad.vertex[k] = p.vertex[k];
    }
    quad.surface = p.surface;
    quad.firstVertex = p.firstVertex;
    try {
        freeQuadList.insert(quad);
    } catch (const std::bad_alloc&) {
        return; // stays live with its life spent, and dies in a later call
    }
    QuadOutput parked{};
    for (int k = 0; k < 4; ++k) {
        const float t = static_cast<float>(random_.upTo(kScatterSpread) * static_cast<std::uint32_t>(k));
        parked.corner[k][0] = p.x + t;
        parked.corner[k][1] = p.y + t;
        parked.corner[k][2] = p.z - t;
    }
    parked.argb = kTransparentWhite;
    memory_.storeQuad(p.vertex, parked);
    particleList.remove();
}

std::uint32_t SparkBank::updateParticles() {
    // No viewer before the first createBank, and then no bank and no particle either.
    if (!viewer) {
        return 0;
    }
    const ViewerPosition eye{memory_.loadFloat(*viewer + kViewerPositionOffset),
                             memory_.loadFloat(*viewer + kViewerPositionOffset + 4),
                             memory_.loadFloat(*viewer + kViewerPositionOffset + 8)};
    std::uintptr_t origin = 0;
    const bool plain = memory_.plainAddresses(origin);
    std::size_t backward = 0; // links that lead back in memory
    particleList.startWalk();
    for (;;) {
        // The math of a batch runs ahead of the walk: particles never affect each other's math, and each
        // particle's quad is its own, so the batch's quads are written before the walk parks the dead ones.
        std::size_t n = 0;
        for (auto i = particleList.following(); i != CursorList<Particle>::kNone && n < kBatch;
             i = particleList.nextOf(i)) {
            batch_[n++] = &particleList.at(i);
            backward += particleList.nextOf(i) < i ? 1 : 0; // kNone, the end, is past every slot
        }
        if (n == 0) {
            break;
        }
        if (plain) {
            stepParticles(batch_.data(), n, eye, quads_.data(), mathPath_, &origin);
        } else {
            stepParticles(batch_.data(), n, eye, quads_.data(), mathPath_);
            memory_.storeQuads(batch_.data(), quads_.data(), n);
        }
        for (std::size_t i = 0; i < n; ++i) {
            particleList.stepForward();
            Particle& p = particleList.current();
            p.life -= 1.0f;
            if (p.life < 0.0f || p.alpha < kFadedAlpha) {
                retire(p);
            }
        }
    }
    bankList.startWalk();
    while (bankList.stepForward()) {
        memory_.store32(bankList.current().surface + kSurfaceDirtyWordOffset, 0);
    }
    // Particles that die and are emitted again leave holes in the list's memory, and those emitted into
    // reused slots scatter it: a walk forward over holes reads memory in order, one that leads back waits
    // for memory at every such step. Once a sixteenth of the links lead back, or a quarter of the slots are
    // holes, the list is laid out in order again.
    const std::size_t live = particleList.count();
    if (backward > live / 16 || particleList.slotCount() - live > live / 4) {
        try {
            particleList.compact();
        } catch (const std::bad_alloc&) {
            // stays scattered: slower, not wrong
        }
    }
    return static_cast<std::uint32_t>(particleList.count());
}

} // namespace sparkbank
