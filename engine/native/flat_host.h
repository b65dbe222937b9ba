// The engine's host memory in a 64-bit process: one flat stretch of bytes given 32-bit addresses from a fixed
// base, shared by the engine (which lays out its surfaces and viewer there) and the particle library's
// portable core (which writes the vertices). Used by the native tools and the benchmark.
#pragma once

#include "engine/core/particle_system.h"
#include "sparkbank/core/flat_memory.h"
#include "sparkbank/core/spark_bank.h"

#include <cstdint>

namespace engine {

class FlatHost final : public HostAllocator, public sparkbank::FlatMemory {
  public:
    explicit FlatHost(std::uint32_t capacityBytes) : FlatMemory(kBase, capacityBytes) {}
    HostBlock Allocate(std::uint32_t bytes) override;

  private:
    static constexpr std::uint32_t kBase = 0x10000;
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
