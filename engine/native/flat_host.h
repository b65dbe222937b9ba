// The engine's host memory in a 64-bit process: one flat stretch of bytes given 32-bit addresses from a fixed
// base, shared by the engine (which lays out its surfaces and viewer there) and the particle library's
// portable core (which writes the vertices). Used by the native tools and the benchmark.
#pragma once

#include "engine/core/particle_system.h"
#include "sparkbank/core/spark_bank.h"

#include <cstdint>
#include <vector>

namespace engine {

class FlatHost final : public HostAllocator, public sparkbank::HostMemory {
  public:
    explicit FlatHost(std::uint32_t capacityBytes);
    HostBlock Allocate(std::uint32_t bytes) override;

    std::uint32_t Load32(sparkbank::HostAddress at) override;
    void Store32(sparkbank::HostAddress at, std::uint32_t value) override;
    // The library writes vertices straight into the flat bytes, as its Windows binding writes real memory.
    bool PlainAddresses(std::uintptr_t& origin) const override;

  private:
    std::uint8_t* At(sparkbank::HostAddress at, std::uint32_t length);
    static constexpr std::uint32_t kBase = 0x10000;
    std::vector<std::uint8_t> bytes_;
    std::uint32_t used_ = 0;
};

// The particle library's portable core behind the engine's calls.
class CoreParticleLibrary final : public ParticleLibrary {
  public:
    explicit CoreParticleLibrary(FlatHost& host);
    void CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) override;
    bool AddParticle(std::uint32_t surface, const ParticleLaunch& launch) override;
    std::uint32_t Update() override;

  private:
    sparkbank::SparkBank bank_;
};

// Host bytes needed for a plan's particle surfaces.
std::uint32_t HostBytesFor(const ScenePlan& plan);

} // namespace engine
