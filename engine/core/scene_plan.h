// The scene description read from the pack ("scene.ini"): the valley's layout, the flight and the particle
// populations. Anything missing keeps the built-in value, so a partial file still gives the whole scene.
#pragma once

#include "engine/core/camera.h"

#include <cstdint>
#include <string_view>

namespace engine {

struct ScenePlan {
    std::uint32_t seed = 7;
    float lakeRadiusX = 30.0f;
    float lakeRadiusZ = 24.0f;
    int treeCount = 140;
    int snowCount = 2500;
    int moteCount = 240;
    float snowFallPerSecond = 1.1f; // units per second
    FlightPlan flight;
    std::uint32_t skyTop = 0x040A1E;
    std::uint32_t skyHorizon = 0x1C3A5A;
    std::uint32_t snow = 0xD8E4F4;
    std::uint32_t pine = 0x14402E;
};

ScenePlan ParseScenePlan(std::string_view text);

} // namespace engine
