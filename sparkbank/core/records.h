// The library's records. A quad of a bank is at any moment either in one FreeQuad or in exactly one Particle;
// both start with the same three fields, the four vertex addresses that let the update write vertex memory
// directly (recomputed only when the host says the vertex array may have moved).
#pragma once

#include "sparkbank/core/host_memory.h"

#include <cstdint>

namespace sparkbank {

struct Bank {
    HostAddress surface;     // the key by which every export finds the bank
    std::int32_t lastVertex; // index of the bank's last vertex, inclusive
};

struct FreeQuad {
    HostAddress vertex[4]; // vertices firstVertex .. firstVertex + 3
    HostAddress surface;
    std::int32_t firstVertex;
    // The particle store's slot of the particle that last had the quad: a new particle on the quad takes that
    // slot again when it is still a hole, so that the update's walk over the slots keeps meeting the quads in
    // the order it met them before.
    std::uint32_t slotHint = UINT32_MAX;
};

// Everything is per update call: rates, multipliers and life count calls, not time. Angles are radians.
struct Particle {
    HostAddress vertex[4];
    HostAddress surface;
    std::int32_t firstVertex;
    float x, y, z;
    float pitch, yaw;
    float speedX, speedY, speedZ; // along the particle's own axes
    float dampX, dampY, dampZ;    // speed multipliers
    float pitchRate, yawRate;
    float pitchAccel, yawAccel;
    float velX, velY, velZ; // world drift
    float accX, accY, accZ;
    float red, green, blue; // 0 to 255
    float redRate, greenRate, blueRate;
    float roll;
    float alpha; // 0 to 255
    float size;
    float startSize;
    std::int32_t growthMode; // 0 plain, otherwise tapered
    float rollRate;
    float alphaRate;
    float growth; // size multiplier
    float life;   // updates left
};

// The 35 values that follow the surface in an emission call, in call order and as given (angles in degrees,
// except the pitch and yaw rates and their changes, which are radians).
struct Emission {
    float x, y, z;
    float pitchDegrees, yawDegrees;
    float speedX, speedY, speedZ;
    float dampX, dampY, dampZ;
    float pitchRate, yawRate;
    float pitchAccel, yawAccel;
    float velX, velY, velZ;
    float accX, accY, accZ;
    float red, green, blue;
    float redRate, greenRate, blueRate;
    float rollDegrees;
    float rollRateDegrees;
    float alpha, alphaRate;
    float size, growth;
    std::int32_t growthMode;
    float life;
};

} // namespace sparkbank
