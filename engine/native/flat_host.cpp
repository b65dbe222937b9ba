/*
 * Backs the engine with one flat memory and the particle library's portable core. FlatHost hands
 * out 64-byte-aligned blocks by bumping a cursor. CoreParticleLibrary forwards the engine's
 * particle calls to a sparkbank::SparkBank built on that same host memory, copying each launch
 * field by field into an Emission. HostBytesFor sizes the host for a plan, so FlatHost can be
 * built before the library and the particle system that use it.
 */
#include "engine/native/flat_host.h"

#include <stdexcept>

namespace engine {

HostBlock FlatHost::Allocate(std::uint32_t bytes) {
    // Each block starts at the next multiple of 64 bytes: with 100 bytes used, (100 + 63) & ~63
    // gives 128.
    const std::uint32_t start = (used_ + 63) & ~63u;
    // Nothing here releases a block, so once the capacity is passed every later call throws.
    if (start + bytes > Size()) {
        throw std::length_error("host memory exhausted");
    }
    used_ = start + bytes;
    // The block's address is its offset from kBase in the 32-bit space; the pointer is the same
    // byte in this process.
    return {kBase + start, Data() + start};
}

// The lambda handed to the bank always returns 12345u, so every run gets the same value from it.
CoreParticleLibrary::CoreParticleLibrary(FlatHost& host) : bank_(host, [] { return 12345u; }) {
    // The path the shipped library takes at load when nothing is requested: the fastest this CPU runs.
    bank_.SetMathPath(sparkbank::ChooseMathPath(nullptr));
}

void CoreParticleLibrary::CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) {
    bank_.CreateBank(surface, vertexCount, viewer);
}

// Emission is filled by aggregate initialization, so this field order must follow Emission's
// member order; swapping two lines would silently swap their values.
bool CoreParticleLibrary::AddParticle(std::uint32_t surface, const ParticleLaunch& l) {
    const sparkbank::Emission e{l.x,
                                l.y,
                                l.z,
                                l.pitchDegrees,
                                l.yawDegrees,
                                l.speedX,
                                l.speedY,
                                l.speedZ,
                                l.dampX,
                                l.dampY,
                                l.dampZ,
                                l.pitchRate,
                                l.yawRate,
                                l.pitchAccel,
                                l.yawAccel,
                                l.velX,
                                l.velY,
                                l.velZ,
                                l.accX,
                                l.accY,
                                l.accZ,
                                l.red,
                                l.green,
                                l.blue,
                                l.redRate,
                                l.greenRate,
                                l.blueRate,
                                l.rollDegrees,
                                l.rollRateDegrees,
                                l.alpha,
                                l.alphaRate,
                                l.size,
                                l.growth,
                                l.growthMode,
                                l.life};
    return bank_.AddParticle(surface, e);
}

std::uint32_t CoreParticleLibrary::Update() {
    return bank_.UpdateParticles();
}

std::uint32_t HostBytesFor(const ScenePlan& plan) {
    // Four vertices for each snow and mote particle plus two more, with 4096 bytes on top: 1000
    // snow and 100 motes give 4096 + 1102 * 4 * kVertexBytes.
    return static_cast<std::uint32_t>(4096 + (plan.snowCount + plan.moteCount + 2) * 4 * kVertexBytes);
}

} // namespace engine
