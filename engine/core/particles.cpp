#include "particles.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kSnowTop = 12.0f; // height where flakes start
} // namespace

Vec3 ParticleSource::InFront(const Pose& camera, float nearest, float farthest) {
    // Distance drawn so that the ground area in view is filled evenly, and a sideways spread a little wider
    // than the field of view so that the camera's sway does not show empty edges.
    const float distance = std::sqrt(Uniform(nearest * nearest, farthest * farthest));
    const float side = Uniform(-0.95f, 0.95f) * distance;
    const float fx = std::sin(camera.yaw), fz = std::cos(camera.yaw);
    return {camera.position.x + fx * distance + fz * side, 0.0f,
            camera.position.z + fz * distance - fx * side};
}

ParticleLaunch ParticleSource::Snowflake(const ScenePlan& plan, const Pose& camera, float updateSeconds,
                                         bool scattered) {
    ParticleLaunch p{};
    const Vec3 at = InFront(camera, 2.0f, 24.0f);
    p.x = at.x;
    p.z = at.z;
    p.y = scattered ? Uniform(0.05f, kSnowTop) : Uniform(kSnowTop * 0.75f, kSnowTop);
    const float fall = plan.snowFallPerSecond * updateSeconds * Uniform(0.7f, 1.3f);
    p.velX = 0.22f * updateSeconds;
    p.velY = -fall;
    p.velZ = 0.08f * updateSeconds;
    // A small own speed whose heading keeps turning: the flake sways in slow circles as it falls.
    p.yawDegrees = Uniform(0.0f, 360.0f);
    p.speedX = 0.3f * updateSeconds * Uniform(0.4f, 1.0f);
    p.dampX = p.dampY = p.dampZ = 1.0f;
    p.yawRate = kTwoPi * Uniform(0.12f, 0.4f) * updateSeconds;
    p.red = 236;
    p.green = 242;
    p.blue = 255;
    p.rollDegrees = Uniform(0.0f, 90.0f);
    p.rollRateDegrees = Uniform(-90.0f, 90.0f) * updateSeconds;
    p.alpha = Uniform(150.0f, 255.0f);
    p.size = Uniform(0.04f, 0.095f);
    p.growth = 1.0f;
    p.life = std::floor(p.y / fall);
    return p;
}

ParticleLaunch ParticleSource::Mote(const Pose& camera, float updateSeconds) {
    ParticleLaunch p{};
    const Vec3 at = InFront(camera, 2.0f, 24.0f);
    p.x = at.x;
    p.z = at.z;
    p.y = Uniform(0.1f, 2.6f);
    const float updates = std::max(1.0f, std::floor(Uniform(2.5f, 6.0f) / updateSeconds));
    p.velY = 0.12f * updateSeconds;
    p.yawDegrees = Uniform(0.0f, 360.0f);
    p.speedX = 0.1f * updateSeconds;
    p.dampX = p.dampY = p.dampZ = 1.0f;
    p.yawRate = kTwoPi * 0.2f * updateSeconds;
    p.red = 130;
    p.green = 220;
    p.blue = 255;
    p.redRate = 110.0f / updates;
    p.greenRate = -110.0f / updates;
    p.rollDegrees = Uniform(0.0f, 90.0f);
    p.rollRateDegrees = 100.0f * updateSeconds;
    p.alpha = 255;
    p.alphaRate = -255.0f / updates;
    p.size = Uniform(0.09f, 0.22f);
    p.growth = 1.0f;
    p.life = updates;
    return p;
}

int DrawQuads(FrameView frame, const Camera& camera, const std::uint8_t* vertices, int quadCount,
              const AlphaTexture& texture, BlendMode mode) {
    int drawn = 0;
    for (int q = 0; q < quadCount; ++q) {
        const std::uint8_t* quad = vertices + static_cast<std::ptrdiff_t>(q) * 4 * kVertexBytes;
        std::uint32_t argb;
        std::memcpy(&argb, quad + kVertexColourOffset, 4);
        const std::uint32_t alpha = argb >> 24;
        if (alpha == 0) {
            continue;
        }
        TexturedPoint corner[4];
        bool visible = true;
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        for (int k = 0; k < 4 && visible; ++k) {
            Vec3 world;
            std::memcpy(&world, quad + k * kVertexBytes, sizeof world);
            const Vec3 view = camera.ToView(world);
            if (!(view.z > Camera::kNear)) {
                visible = false;
                break;
            }
            const float sx = camera.ScreenX(view), sy = camera.ScreenY(view);
            corner[k] = {sx, sy, static_cast<float>(k == 1 || k == 2), static_cast<float>(k >= 2)};
            minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy),
            maxY = std::max(maxY, sy);
        }
        if (!visible || maxX < 0 || maxY < 0 || minX > frame.width || minY > frame.height) {
            continue;
        }
        const std::uint32_t rgb = argb & 0xFFFFFF;
        DrawTexturedQuad(frame, corner, texture, rgb, alpha, mode);
        ++drawn;
    }
    return drawn;
}

} // namespace engine
