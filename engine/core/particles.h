// The engine's particle surfaces as the particle library sees them, the launches of the two kinds of
// particle (falling snow and glinting motes), and drawing the quads straight from vertex memory.
#pragma once

#include "engine/core/camera.h"
#include "engine/core/frame.h"
#include "engine/core/raster.h"
#include "engine/core/scene_plan.h"
#include "sparkbank/sparkbank.h"

#include <cstdint>
#include <random>

namespace engine {

// The engine's host objects as the particle library reads and writes them: a surface keeps the address of its
// vertex array at byte 28 (and a word at byte 64 that the library clears after each pass); a vertex is 64
// bytes with its position at 0, 4, 8 and its colour word (alpha in the top byte, then red, green, blue) at
// 24; the viewer's position is three floats at 64, 68, 72.
inline constexpr int kSurfaceVertexArrayOffset = 28;
inline constexpr int kSurfaceObjectBytes = 128;
inline constexpr int kVertexBytes = 64;
inline constexpr int kVertexColourOffset = 24;
inline constexpr int kViewerPositionOffset = 64;
inline constexpr int kViewerObjectBytes = 128;
static_assert(kSurfaceVertexArrayOffset == sparkbank::kSurfaceVertexArrayOffset);
static_assert(kSurfaceObjectBytes >= sparkbank::kSurfaceDirtyWordOffset + 4);
static_assert(kVertexBytes == sparkbank::kVertexStride);
static_assert(kVertexColourOffset == sparkbank::kVertexColourOffset);
static_assert(kViewerPositionOffset == sparkbank::kViewerPositionOffset);
static_assert(kViewerObjectBytes >= sparkbank::kViewerPositionOffset + 12);

// The 35 values that follow the surface in a particle launch, in the library's argument order.
struct ParticleLaunch {
    float x, y, z;
    float pitchDegrees, yawDegrees;
    float speedX, speedY, speedZ;
    float dampX, dampY, dampZ;
    float pitchRate, yawRate, pitchAccel, yawAccel;
    float velX, velY, velZ;
    float accX, accY, accZ;
    float red, green, blue;
    float redRate, greenRate, blueRate;
    float rollDegrees, rollRateDegrees;
    float alpha, alphaRate;
    float size, growth;
    std::int32_t growthMode;
    float life; // updates
};

// Launches for one kind of particle, all drawn from one seeded generator.
class ParticleSource {
  public:
    explicit ParticleSource(std::uint32_t seed) : random_(seed) {}
    // A flake falling through the space in front of the camera. `updateSeconds` is how long one update of the
    // library lasts at the current frame rate (speeds and lives are counted in updates); a `scattered` flake
    // starts anywhere along its fall, for filling the air at start-up.
    ParticleLaunch Snowflake(const ScenePlan& plan, const Pose& camera, float updateSeconds, bool scattered);
    // A glint rising slowly over the ice, fading out as it turns from ice blue to violet.
    ParticleLaunch Mote(const Pose& camera, float updateSeconds);

  private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    Vec3 InFront(const Pose& camera, float nearest, float farthest);
    std::minstd_rand random_;
};

// Draws every visible quad of a vertex array (4 vertices per quad, in the library's corner order) as a
// textured quad tinted by the quad's colour. Quads with alpha 0, reaching behind the near plane or with a
// corner that is not a number are skipped. Returns the number of quads drawn.
int DrawQuads(FrameView frame, const Camera& camera, const std::uint8_t* vertices, int quadCount,
              const AlphaTexture& texture, BlendMode mode);

} // namespace engine
