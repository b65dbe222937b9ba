// The camera's projection and the flight around the lake.
#include "engine/core/camera.h"
#include "settings/camera_speed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Camera, ProjectsAheadToTheCentreAndKeepsSides) {
    const Camera camera({{10, 2, -5}, 0.7f, 0.0f}, 640, 360, 1.2f);
    const Vec3 ahead = camera.ToView({10 + 20 * std::sin(0.7f), 2, -5 + 20 * std::cos(0.7f)});
    EXPECT_NEAR(ahead.z, 20.0f, 1e-4f);
    EXPECT_NEAR(camera.ScreenX(ahead), 320.0f, 1e-3f);
    EXPECT_NEAR(camera.ScreenY(ahead), 180.0f, 1e-3f);
    EXPECT_NEAR(camera.HorizonY(), 180.0f, 1e-3f);
    // A point to the right of the heading and above eye height lands right of and above the centre.
    const float rx = std::cos(0.7f), rz = -std::sin(0.7f);
    const Vec3 rightUp =
        camera.ToView({10 + 20 * std::sin(0.7f) + 3 * rx, 4, -5 + 20 * std::cos(0.7f) + 3 * rz});
    EXPECT_GT(camera.ScreenX(rightUp), 320.0f);
    EXPECT_LT(camera.ScreenY(rightUp), 180.0f);
    // Half the field of view to the side reaches the frame's edge.
    EXPECT_NEAR(camera.AzimuthAt(640.0f) - 0.7f, 0.6f, 1e-5f);
    // Looking up moves the horizon down the frame, and RowOfElevation undoes ElevationAt.
    const Camera up({{0, 2, 0}, 0.0f, 0.1f}, 640, 360, 1.2f);
    EXPECT_GT(up.HorizonY(), 180.0f);
    EXPECT_NEAR(up.RowOfElevation(up.ElevationAt(37.0f)), 37.0f, 1e-3f);
}

TEST(Flight, IsSmoothPeriodicAndScaledBySpeed) {
    const FlightPlan plan;
    const double loop = plan.secondsPerLoop;
    for (double t : {0.0, 13.7, 100.0, 1e6 + 0.3}) {
        const Pose a = PoseAt(plan, t, 1.0), b = PoseAt(plan, t + 1.0 / 60, 1.0);
        // A sixtieth of a second moves the camera a little and turns it a little, never jumps.
        const float moved = std::hypot(a.position.x - b.position.x, a.position.z - b.position.z);
        EXPECT_LT(moved, 0.05f) << t;
        EXPECT_LT(std::fabs(std::remainder(a.yaw - b.yaw, 6.2831853f)), 0.01f) << t;
        const Pose again = PoseAt(plan, t + loop, 1.0);
        EXPECT_NEAR(again.position.x, a.position.x, 1e-2f) << t;
        EXPECT_NEAR(again.position.z, a.position.z, 1e-2f) << t;
    }
    // Slow covers in two seconds what Normal covers in one; Fast in half a second.
    for (settings::CameraSpeed speed : {settings::CameraSpeed::Slow, settings::CameraSpeed::Fast}) {
        const double factor = settings::RowOf(speed).factor;
        const Pose scaled = PoseAt(plan, 40.0 / factor, factor);
        const Pose normal = PoseAt(plan, 40.0, 1.0);
        EXPECT_NEAR(scaled.position.x, normal.position.x, 1e-3f);
        EXPECT_NEAR(scaled.yaw, normal.yaw, 1e-5f);
    }
    EXPECT_NE(PoseAt(plan, 10, 1.0).position.x, PoseAt(plan, 10, 2.0).position.x);
}

TEST(Flight, StaysAboveTheSnowAndLooksOverTheLake) {
    const FlightPlan plan;
    for (int i = 0; i < 200; ++i) {
        const Pose pose = PoseAt(plan, plan.secondsPerLoop * i / 200.0, 1.0);
        EXPECT_GT(pose.position.y, 1.5f);
        EXPECT_GT(std::hypot(pose.position.x, pose.position.z), 35.0f) << "over the ice at step " << i;
        // The lake's centre stays inside the picture.
        const Camera camera(pose, 640, 360, 1.2f);
        const Vec3 centre = camera.ToView({0, 0, 0});
        ASSERT_GT(centre.z, 0.0f) << i;
        EXPECT_GT(camera.ScreenX(centre), 0.0f) << i;
        EXPECT_LT(camera.ScreenX(centre), 640.0f) << i;
    }
}

} // namespace
} // namespace engine
