#include "engine/core/particles.h"

#include "engine/core/four_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kSnowTop = 12.0f; // height where flakes start

// Screen positions of a quad's four corners from vertex memory, projected side by side with the camera's
// own arithmetic, so each lands exactly where Camera::ScreenX and ScreenY put it.
class QuadProjector {
  public:
    explicit QuadProjector(const Camera& camera) {
        const Camera::Terms t = camera.GetTerms();
        eyeX_ = _mm_set1_ps(t.eye.x), eyeY_ = _mm_set1_ps(t.eye.y), eyeZ_ = _mm_set1_ps(t.eye.z);
        sinYaw_ = _mm_set1_ps(t.sinYaw), cosYaw_ = _mm_set1_ps(t.cosYaw);
        sinPitch_ = _mm_set1_ps(t.sinPitch), cosPitch_ = _mm_set1_ps(t.cosPitch);
        focal_ = _mm_set1_ps(t.focal), centreX_ = _mm_set1_ps(t.centreX), centreY_ = _mm_set1_ps(t.centreY);
    }

    // False when a corner is not in front of the near plane or its position is not a number.
    bool Project(const std::uint8_t* quad, __m128& xs, __m128& ys) const {
        // Each corner's position and the word after it; the transpose turns them into x, y and z rows.
        __m128 x = Load(quad), y = Load(quad + kVertexBytes), z = Load(quad + 2 * kVertexBytes),
               rest = Load(quad + 3 * kVertexBytes);
        _MM_TRANSPOSE4_PS(x, y, z, rest);
        const __m128 dx = _mm_sub_ps(x, eyeX_), dy = _mm_sub_ps(y, eyeY_), dz = _mm_sub_ps(z, eyeZ_);
        const __m128 xr = _mm_sub_ps(_mm_mul_ps(dx, cosYaw_), _mm_mul_ps(dz, sinYaw_));
        const __m128 zr = _mm_add_ps(_mm_mul_ps(dx, sinYaw_), _mm_mul_ps(dz, cosYaw_));
        const __m128 viewY = _mm_sub_ps(_mm_mul_ps(dy, cosPitch_), _mm_mul_ps(zr, sinPitch_));
        const __m128 viewZ = _mm_add_ps(_mm_mul_ps(dy, sinPitch_), _mm_mul_ps(zr, cosPitch_));
        if (_mm_movemask_ps(_mm_cmpgt_ps(viewZ, _mm_set1_ps(Camera::kNear))) != 0xF) {
            return false;
        }
        xs = _mm_add_ps(centreX_, _mm_div_ps(_mm_mul_ps(focal_, xr), viewZ));
        ys = _mm_sub_ps(centreY_, _mm_div_ps(_mm_mul_ps(focal_, viewY), viewZ));
        return _mm_movemask_ps(_mm_cmpunord_ps(xs, ys)) == 0;
    }

  private:
    static __m128 Load(const std::uint8_t* vertex) {
        return _mm_loadu_ps(reinterpret_cast<const float*>(vertex));
    }

    __m128 eyeX_, eyeY_, eyeZ_, sinYaw_, cosYaw_, sinPitch_, cosPitch_, focal_, centreX_, centreY_;
};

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
    const QuadProjector projector(camera);
    int drawn = 0;
    for (int q = 0; q < quadCount; ++q) {
        const std::uint8_t* quad = vertices + static_cast<std::ptrdiff_t>(q) * 4 * kVertexBytes;
        std::uint32_t argb;
        std::memcpy(&argb, quad + kVertexColourOffset, 4);
        const std::uint32_t alpha = argb >> 24;
        if (alpha == 0) {
            continue;
        }
        __m128 xs, ys;
        if (!projector.Project(quad, xs, ys) || Most(xs) < 0 || Most(ys) < 0 || Least(xs) > frame.width ||
            Least(ys) > frame.height) {
            continue;
        }
        // Texture corners in the library's order: top left, top right, bottom right, bottom left.
        alignas(16) float x[4], y[4];
        _mm_store_ps(x, xs);
        _mm_store_ps(y, ys);
        const TexturedPoint corner[4] = {
            {x[0], y[0], 0, 0}, {x[1], y[1], 1, 0}, {x[2], y[2], 1, 1}, {x[3], y[3], 0, 1}};
        DrawTexturedQuad(frame, corner, texture, argb & 0xFFFFFF, alpha, mode);
        ++drawn;
    }
    return drawn;
}

} // namespace engine
