// Falling snow and glinting motes, run through the particle library exactly as the engine hosts it: two
// surfaces and a viewer object laid out in host memory, one bank per surface, launches as flakes are born and
// one update per frame; the quads are then drawn from the vertex memory the library wrote.
#pragma once

#include "engine/core/camera.h"
#include "engine/core/frame.h"
#include "engine/core/particles.h"
#include "engine/core/raster.h"
#include "engine/core/scene_plan.h"

#include <cstdint>

namespace engine {

// Host memory as the library addresses it: 32-bit addresses and the bytes behind them.
struct HostBlock {
    std::uint32_t address = 0;
    std::uint8_t* bytes = nullptr;
};

class HostAllocator {
  public:
    virtual ~HostAllocator() = default;
    // Zeroed bytes that stay put for the allocator's lifetime.
    virtual HostBlock Allocate(std::uint32_t bytes) = 0;
};

// The particle library's calls the engine makes.
class ParticleLibrary {
  public:
    virtual ~ParticleLibrary() = default;
    virtual void CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) = 0;
    virtual bool AddParticle(std::uint32_t surface, const ParticleLaunch& launch) = 0;
    virtual std::uint32_t Update() = 0;
};

class ParticleSystem {
  public:
    ParticleSystem(HostAllocator& memory, ParticleLibrary& library, const ScenePlan& plan);
    // One frame: the viewer moves to the camera, new particles are launched, the library updates them all.
    // `frameSeconds` is the recent frame time, which sets how far a particle moves per update.
    void Step(const Pose& camera, float frameSeconds);
    void Draw(FrameView frame, const Camera& camera, const AlphaTexture& flake,
              const AlphaTexture& glint) const;
    std::uint32_t Live() const { return live_; }

  private:
    struct Surface {
        HostBlock object;
        HostBlock vertices;
        int quads = 0;
    };
    Surface MakeSurface(HostAllocator& memory, int quads);

    ParticleLibrary& library_;
    ScenePlan plan_;
    HostBlock viewer_;
    Surface snow_, motes_;
    ParticleSource snowSource_, moteSource_;
    bool filled_ = false;
    std::uint32_t live_ = 0;
};

} // namespace engine
