// Random particles for comparing the update's paths: states spread over the ranges effects use, now and then
// one where the facing angles degenerate (at the viewer, straight above or below it, level with it), a
// tapered size, a colour beyond its clamps, a death by life or by fading.
#pragma once

#include "sparkbank/core/particle_step.h"

#include <cstdint>
#include <random>

namespace sparkbank::testing {

inline Particle RandomParticle(std::mt19937& rng, const ViewerPosition& viewer) {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    Particle p{};
    p.x = uniform(-500, 500);
    p.y = uniform(-500, 500);
    p.z = uniform(-500, 500);
    switch (rng() % 16) { // now and then a particle where the facing angles degenerate
    case 0:
        p.x = viewer.x, p.y = viewer.y, p.z = viewer.z;
        break;
    case 1:
        p.x = viewer.x, p.z = viewer.z;
        break;
    case 2:
        p.x = viewer.x;
        break;
    default:
        break;
    }
    p.pitch = uniform(-20, 20);
    p.yaw = uniform(-20, 20);
    p.speedX = uniform(-2, 2);
    p.speedY = uniform(-2, 2);
    p.speedZ = uniform(-2, 2);
    if (rng() % 4 == 0) {
        p.speedX = p.speedY = p.speedZ = 0; // keep exact viewer positions exact
    }
    p.dampX = uniform(0.8f, 1.1f);
    p.dampY = uniform(0.8f, 1.1f);
    p.dampZ = uniform(0.8f, 1.1f);
    p.pitchRate = uniform(-0.2f, 0.2f);
    p.yawRate = uniform(-0.2f, 0.2f);
    p.pitchAccel = uniform(-0.01f, 0.01f);
    p.yawAccel = uniform(-0.01f, 0.01f);
    p.red = uniform(-10, 300);
    p.green = uniform(-10, 300);
    p.blue = uniform(-10, 300);
    p.redRate = uniform(-5, 5);
    p.greenRate = uniform(-5, 5);
    p.blueRate = uniform(-5, 5);
    p.alpha = uniform(0, 255);
    p.alphaRate = uniform(-5, 5);
    p.roll = uniform(-50, 50);
    p.rollRate = uniform(-0.3f, 0.3f);
    p.size = uniform(0, 40);
    p.startSize = uniform(0.1f, 40);
    p.growth = uniform(0.9f, 1.1f);
    p.growthMode = static_cast<std::int32_t>(rng() % 2);
    p.life = uniform(0, 100);
    return p;
}

} // namespace sparkbank::testing
