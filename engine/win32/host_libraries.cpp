/*
 * Backs the engine's allocator and particle interfaces with the process heap and sparkbank.dll.
 * ProcessMemory keeps every zeroed block it hands out and frees them all when it is destroyed, so
 * the blocks must outlive any library holding their addresses. SparkLibrary looks up its three
 * exports once, at construction, and forwards each call unchanged, so Ready() must be true before
 * any call.
 */
#include "engine/win32/host_libraries.h"

namespace engine::win32 {

ProcessMemory::~ProcessMemory() {
    for (void* block : blocks_) {
        HeapFree(GetProcessHeap(), 0, block);
    }
}

engine::HostBlock ProcessMemory::Allocate(std::uint32_t bytes) {
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
    if (!block) {
        throw std::bad_alloc();
    }
    blocks_.push_back(block);
    // The first field is the address as the library is given it, the second the engine's pointer
    // to the same bytes.
    return {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block)),
            static_cast<std::uint8_t*>(block)};
}

SparkLibrary::SparkLibrary() : library_("sparkbank.dll") {
    library_.Find(sparkbank::kCreateBankName, createBank_);
    library_.Find(sparkbank::kAddParticleName, addParticle_);
    library_.Find(sparkbank::kUpdateParticleName, update_);
}

void SparkLibrary::CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) {
    createBank_(surface, vertexCount, viewer);
}

bool SparkLibrary::AddParticle(std::uint32_t surface, const engine::ParticleLaunch& l) {
    // True only when the library answers kEmitted; any other answer counts as no particle added.
    return addParticle_(surface, l.x, l.y, l.z, l.pitchDegrees, l.yawDegrees, l.speedX, l.speedY, l.speedZ,
                        l.dampX, l.dampY, l.dampZ, l.pitchRate, l.yawRate, l.pitchAccel, l.yawAccel, l.velX,
                        l.velY, l.velZ, l.accX, l.accY, l.accZ, l.red, l.green, l.blue, l.redRate,
                        l.greenRate, l.blueRate, l.rollDegrees, l.rollRateDegrees, l.alpha, l.alphaRate,
                        l.size, l.growth, l.growthMode, l.life) == sparkbank::kEmitted;
}

std::uint32_t SparkLibrary::Update() {
    return static_cast<std::uint32_t>(update_());
}

} // namespace engine::win32
