/*
 * Builds a ScenePlan from ini text, starting from the struct's built-in values and replacing each
 * one the text supplies. Counts are clamped into a fixed ceiling, sizes and speeds are kept only
 * when they are in range, and colours keep only their low 24 bits.
 */
#include "engine/core/scene_plan.h"

#include "engine/core/ini_text.h"

#include <algorithm>

namespace engine {

ScenePlan ParseScenePlan(std::string_view text) {
    const IniText ini(text);
    ScenePlan p;
    // Out-of-range counts are clamped rather than rejected: trees = 5000 becomes 2000, and -3
    // becomes 0.
    auto count = [&](std::string_view section, std::string_view key, int fallback, int most) {
        return std::clamp(ini.Int(section, key, fallback), 0, most);
    };
    // An out-of-range value is dropped whole and the fallback stays. For example, lake_radius_x =
    // 0 keeps 30, so Valley::OnLake never divides by zero.
    auto positive = [&](std::string_view section, std::string_view key, float fallback) {
        const double v = ini.Number(section, key, fallback);
        return v > 0 && v < 1e6 ? static_cast<float>(v) : fallback;
    };
    // The mask strips any top byte, so 0xFF112233 reads as 0x112233.
    auto colour = [&](std::string_view key, std::uint32_t fallback) {
        return static_cast<std::uint32_t>(ini.Int("colours", key, static_cast<std::int32_t>(fallback))) &
               0xFFFFFF;
    };
    // Any 32-bit value is accepted as the seed; negative ones wrap to unsigned.
    p.seed = static_cast<std::uint32_t>(ini.Int("valley", "seed", static_cast<std::int32_t>(p.seed)));
    p.lakeRadiusX = positive("valley", "lake_radius_x", p.lakeRadiusX);
    p.lakeRadiusZ = positive("valley", "lake_radius_z", p.lakeRadiusZ);
    p.treeCount = count("valley", "trees", p.treeCount, 2000);
    p.snowCount = count("particles", "snow", p.snowCount, 200000);
    p.moteCount = count("particles", "motes", p.moteCount, 200000);
    p.snowFallPerSecond = positive("particles", "snow_fall", p.snowFallPerSecond);
    p.flight.orbitRadius = positive("flight", "orbit_radius", p.flight.orbitRadius);
    p.flight.eyeHeight = positive("flight", "eye_height", p.flight.eyeHeight);
    p.flight.secondsPerLoop = positive("flight", "seconds_per_loop", p.flight.secondsPerLoop);
    p.skyTop = colour("sky_top", p.skyTop);
    p.skyHorizon = colour("sky_horizon", p.skyHorizon);
    p.snow = colour("snow", p.snow);
    p.pine = colour("pine", p.pine);
    return p;
}

} // namespace engine
