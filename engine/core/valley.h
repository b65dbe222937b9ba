// The frosty valley behind the particles: night sky with stars, a moon and moving aurora curtains, two ranges
// of snowy mountains, the snowfield with its frozen lake mirroring the sky, and pine trees around the shore.
#pragma once

#include "engine/core/camera.h"
#include "engine/core/frame.h"
#include "engine/core/scene_plan.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Valley {
  public:
    explicit Valley(const ScenePlan& plan);
    // The whole background for the camera, every pixel of the frame written; `seconds` animates the sky.
    void Draw(FrameView frame, const Camera& camera, double seconds) const;

    // Whether a ground point lies on the ice.
    bool OnLake(float x, float z) const;

  private:
    struct Tree {
        float x, z, height;
        float shade; // 0.8 .. 1.1, a little variety in colour
    };

    void DrawSky(FrameView frame, const Camera& camera) const;
    void DrawStars(FrameView frame, const Camera& camera, double seconds) const;
    void DrawMoon(FrameView frame, const Camera& camera) const;
    // azimuths: the heading seen in each column of the frame.
    void DrawAurora(FrameView frame, const Camera& camera, const std::vector<float>& azimuths,
                    double seconds) const;
    void DrawRange(FrameView frame, const Camera& camera, const std::vector<float>& azimuths,
                   int range) const;
    void DrawGround(FrameView frame, const Camera& camera) const;
    void DrawTrees(FrameView frame, const Camera& camera) const;
    float Ridge(int range, float azimuth) const;

    ScenePlan plan_;
    std::vector<Tree> trees_;
    struct Star {
        float azimuth, elevation, brightness, phase;
    };
    std::vector<Star> stars_;
    static constexpr int kRidgeSamples = 2048;
    std::array<std::vector<float>, 2> ridges_; // elevation in radians per azimuth sample, far range first
    std::uint32_t auroraRamp_[2][256];
};

} // namespace engine
