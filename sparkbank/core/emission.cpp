// Emitting a particle into a free quad of its surface's bank.
#include "sparkbank/core/spark_bank.h"

namespace sparkbank {

namespace {

// The engine's degree factor, deliberately short of full precision.
constexpr float kDegree = 0.017453f;
// Roll is kept 45 degrees below the given value so that a roll of 0 gives an upright square.
constexpr float kRollOffsetDegrees = 45.0f;

void FillState(Particle& p, const Emission& e) {
    p.x = e.x;
    p.y = e.y;
    p.z = e.z;
    p.pitch = e.pitchDegrees * kDegree;
    p.yaw = e.yawDegrees * kDegree;
    p.speedX = e.speedX;
    p.speedY = e.speedY;
    p.speedZ = e.speedZ;
    p.dampX = e.dampX;
    p.dampY = e.dampY;
    p.dampZ = e.dampZ;
    p.pitchRate = e.pitchRate; // radians, as given
    p.yawRate = e.yawRate;
    p.pitchAccel = e.pitchAccel;
    p.yawAccel = e.yawAccel;
    p.velX = e.velX;
    p.velY = e.velY;
    p.velZ = e.velZ;
    p.accX = e.accX;
    p.accY = e.accY;
    p.accZ = e.accZ;
    p.red = e.red;
    p.green = e.green;
    p.blue = e.blue;
    p.redRate = e.redRate;
    p.greenRate = e.greenRate;
    p.blueRate = e.blueRate;
    p.roll = (e.rollDegrees - kRollOffsetDegrees) * kDegree;
    p.alpha = e.alpha;
    p.size = e.size;
    p.startSize = e.size;
    p.growthMode = e.growthMode;
    p.rollRate = e.rollRateDegrees * kDegree;
    p.alphaRate = e.alphaRate;
    p.growth = e.growth;
    p.life = e.life;
}

} // namespace

bool SparkBank::AddParticle(HostAddress surface, const Emission& emission) {
    // The newest free quad of the surface: walk back from the tail.
    bool found = false;
    if (freeQuadList_.StartBackwardWalk()) {
        do {
            found = freeQuadList_.Current().surface == surface;
        } while (!found && freeQuadList_.StepBackward());
    }
    if (!found) {
        return false;
    }
    const FreeQuad quad = freeQuadList_.Current();
    Particle p{};
    for (int k = 0; k < 4; ++k) {
        p.vertex[k] = quad.vertex[k];
    }
    p.surface = quad.surface;
    p.firstVertex = quad.firstVertex;
    FillState(p, emission);
    particleList_.Append(p, quad.slotHint); // the list's cursor is on its tail (see ParticleStore)
    // Parked transparent as a square of side 2 facing the z axis, until the next update paints it.
    const float x = p.x, y = p.y, z = p.z;
    const QuadOutput parked{
        {{x - 1.0f, y + 1.0f, z}, {x + 1.0f, y + 1.0f, z}, {x + 1.0f, y - 1.0f, z}, {x - 1.0f, y - 1.0f, z}},
        kTransparentWhite};
    memory_.StoreQuad(quad.vertex, parked);
    freeQuadList_.Remove();
    return true;
}

} // namespace sparkbank
