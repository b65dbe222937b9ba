#include "engine/native/flat_host.h"

#include <cstring>
#include <stdexcept>

namespace engine {

FlatHost::FlatHost(std::uint32_t capacityBytes) : bytes_(capacityBytes) {}

HostBlock FlatHost::Allocate(std::uint32_t bytes) {
    const std::uint32_t start = (used_ + 63) & ~63u;
    if (start + bytes > bytes_.size()) {
        throw std::length_error("host memory exhausted");
    }
    used_ = start + bytes;
    return {kBase + start, bytes_.data() + start};
}

std::uint8_t* FlatHost::At(sparkbank::HostAddress at, std::uint32_t length) {
    if (at < kBase || at - kBase + std::uint64_t{length} > bytes_.size()) {
        throw std::out_of_range("host address");
    }
    return bytes_.data() + (at - kBase);
}

std::uint32_t FlatHost::Load32(sparkbank::HostAddress at) {
    std::uint32_t v;
    std::memcpy(&v, At(at, 4), 4);
    return v;
}

void FlatHost::Store32(sparkbank::HostAddress at, std::uint32_t value) {
    std::memcpy(At(at, 4), &value, 4);
}

bool FlatHost::PlainAddresses(std::uintptr_t& origin) const {
    origin = reinterpret_cast<std::uintptr_t>(bytes_.data()) - kBase;
    return true;
}

CoreParticleLibrary::CoreParticleLibrary(FlatHost& host) : bank_(host, [] { return 12345u; }) {
    // The path the shipped library takes at load when nothing is requested: the fastest this CPU runs.
    bank_.SetMathPath(sparkbank::ChooseMathPath(nullptr));
}

void CoreParticleLibrary::CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) {
    bank_.CreateBank(surface, vertexCount, viewer);
}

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
    return static_cast<std::uint32_t>(4096 + (plan.snowCount + plan.moteCount + 2) * 4 * kVertexBytes);
}

} // namespace engine
