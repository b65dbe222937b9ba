// The per-call update: every live particle in list order, then the banks' dirty words.
#include "sparkbank/core/spark_bank.h"

#include <new>

namespace sparkbank {

namespace {

constexpr std::uint32_t kScatterSpread = 10; // parked vertices scatter by 0 .. 10 times their index

} // namespace

// Hands the dead particle's quad back to its bank after the cursor of the free quads and parks it
// transparent, scattered from the particle's position.
bool SparkBank::Retire(const Particle& dead, std::size_t slot) {
    FreeQuad quad{};
    for (int k = 0; k < 4; ++k) {
        quad.vertex[k] = dead.vertex[k];
    }
    quad.surface = dead.surface;
    quad.firstVertex = dead.firstVertex;
    quad.slotHint = static_cast<std::uint32_t>(slot);
    try {
        freeQuadList_.Insert(quad);
    } catch (const std::bad_alloc&) {
        return false; // stays live with its life spent, and dies in a later call
    }
    QuadOutput parked{};
    for (int k = 0; k < 4; ++k) {
        const float t = static_cast<float>(random_.UpTo(kScatterSpread) * static_cast<std::uint32_t>(k));
        parked.corner[k][0] = dead.x + t;
        parked.corner[k][1] = dead.y + t;
        parked.corner[k][2] = dead.z - t;
    }
    parked.argb = kTransparentWhite;
    memory_.StoreQuad(dead.vertex, parked);
    return true;
}

std::uint32_t SparkBank::UpdateParticles() {
    // No viewer before the first CreateBank, and then no bank and no particle either.
    if (!viewer_) {
        return 0;
    }
    const ViewerPosition eye{memory_.LoadFloat(*viewer_ + kViewerPositionOffset),
                             memory_.LoadFloat(*viewer_ + kViewerPositionOffset + 4),
                             memory_.LoadFloat(*viewer_ + kViewerPositionOffset + 8)};
    VertexTarget target{memory_, false, 0};
    target.plain = memory_.PlainAddresses(target.origin);
    StepAllParticles(particleList_, eye, mathPath_, target, *this, dead_);
    bankList_.StartWalk();
    while (bankList_.StepForward()) {
        memory_.Store32(bankList_.Current().surface + kSurfaceDirtyWordOffset, 0);
    }
    return static_cast<std::uint32_t>(particleList_.Count());
}

} // namespace sparkbank
