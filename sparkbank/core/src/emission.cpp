// Emitting a particle into a free quad of its surface's bank.
#include "sparkbank/spark_bank.h"

namespace sparkbank {

namespace {

// The engine's degree factor, deliberately short of full precision.
constexpr float kDegree = 0.017453f;
// Roll is kept 45 degrees below the given value so that a roll of 0 gives an upright square.
constexpr float kRollOffsetDegrees = 45.0f;

void fillState(Particle& p, const Emission& e) {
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

bool SparkBank::addParticle(HostAddress surface, const Emission& emission) {
    // The newest free quad of the surface: walk back from the tail.
    bool found = false;
    if (freeQuadList.startBackwardWalk()) {
        do {
            found = freeQuadList.current().surface == surface;
        } while (!found && freeQuadList.stepBackward());
    }
    if (!found) {
        return false;
    }
    const FreeQuad quad = freeQuadList.current();
    Particle p{};
    for (int k = 0; k < 4; ++k) {
        p.vertex[k] = quad.vertex[k];
    }
    p.surface = quad.surface;
    p.firstVertex = quad.firstVertex;
    fillState(p, emission);
    particleList.insert(p);
    // Parked transparent as a square of side 2 facing the z axis, until the next update paints it.
    const float x = p.x, y = p.y, z = p.z;
    const QuadOutput parked{
        {{x - 1.0f, y + 1.0f, z}, {x + 1.0f, y + 1.0f, z}, {x + 1.0f, y - 1.0f, z}, {x - 1.0f, y - 1.0f, z}},
        kTransparentWhite};
    memory_.storeQuad(quad.vertex, parked);
    freeQuadList.remove();
    return true;
}

} // namespace sparkbank
