#include "engine/core/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

void StoreWord(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}

} // namespace

ParticleSystem::Surface ParticleSystem::MakeSurface(HostAllocator& memory, int quads) {
    Surface s;
    s.quads = quads;
    s.object = memory.Allocate(kSurfaceObjectBytes);
    // At least one quad's worth, so an empty population still has a valid array address.
    s.vertices = memory.Allocate(static_cast<std::uint32_t>(std::max(quads, 1)) * 4 * kVertexBytes);
    StoreWord(s.object.bytes + kSurfaceVertexArrayOffset, s.vertices.address);
    library_.CreateBank(s.object.address, quads * 4, viewer_.address);
    return s;
}

ParticleSystem::ParticleSystem(HostAllocator& memory, ParticleLibrary& library, const ScenePlan& plan)
    : library_(library), plan_(plan), viewer_(memory.Allocate(kViewerObjectBytes)),
      snowSource_(plan.seed * 2654435761u + 1), moteSource_(plan.seed * 2246822519u + 2) {
    snow_ = MakeSurface(memory, plan.snowCount);
    motes_ = MakeSurface(memory, plan.moteCount);
}

void ParticleSystem::Step(const Pose& camera, float frameSeconds) {
    const float dt = std::clamp(frameSeconds, 0.005f, 0.25f);
    const float eye[3] = {camera.position.x, camera.position.y, camera.position.z};
    std::memcpy(viewer_.bytes + kViewerPositionOffset, eye, sizeof eye);

    // The first frame fills the air with flakes at every height; later frames replace what has landed at
    // about the rate it lands, with some slack so the population stays full.
    const float snowLifeSeconds = 10.5f / plan_.snowFallPerSecond;
    const int snowBudget =
        filled_ ? static_cast<int>(std::ceil(plan_.snowCount * dt / snowLifeSeconds * 1.5f)) + 1
                : plan_.snowCount;
    for (int i = 0; i < snowBudget; ++i) {
        if (!library_.AddParticle(snow_.object.address, snowSource_.Snowflake(plan_, camera, dt, !filled_))) {
            break;
        }
    }
    const int moteBudget = static_cast<int>(std::ceil(plan_.moteCount * dt / 4.0f * 1.5f)) + 1;
    for (int i = 0; i < moteBudget; ++i) {
        if (!library_.AddParticle(motes_.object.address, moteSource_.Mote(camera, dt))) {
            break;
        }
    }
    filled_ = true;
    live_ = library_.Update();
}

void ParticleSystem::Draw(FrameView frame, const Camera& camera, const AlphaTexture& flake,
                          const AlphaTexture& glint) const {
    DrawQuads(frame, camera, snow_.vertices.bytes, snow_.quads, flake, BlendMode::Over);
    DrawQuads(frame, camera, motes_.vertices.bytes, motes_.quads, glint, BlendMode::Add);
}

} // namespace engine
