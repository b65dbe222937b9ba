#include "engine/core/camera.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

Camera::Camera(const Pose& pose, int width, int height, float horizontalFov)
    : pose_(pose), sinYaw_(std::sin(pose.yaw)), cosYaw_(std::cos(pose.yaw)), sinPitch_(std::sin(pose.pitch)),
      cosPitch_(std::cos(pose.pitch)),
      focal_(static_cast<float>(width * 0.5 / std::tan(horizontalFov * 0.5))), centreX_(width * 0.5f),
      centreY_(height * 0.5f) {}

float Camera::HorizonY() const {
    return RowOfElevation(0.0f);
}

float Camera::RowOfElevation(float elevation) const {
    return centreY_ - focal_ * std::tan(elevation - pose_.pitch);
}

float Camera::AzimuthAt(float x) const {
    return pose_.yaw + std::atan((x - centreX_) / focal_);
}

float Camera::ElevationAt(float y) const {
    return pose_.pitch + std::atan((centreY_ - y) / focal_);
}

Pose PoseAt(const FlightPlan& plan, double seconds, double speedFactor) {
    // The phase is reduced to one loop first, so float precision does not wear away over hours.
    const double loops = seconds * speedFactor / plan.secondsPerLoop;
    const double a = (loops - std::floor(loops)) * kTwoPi;
    // A loop with a slight breathing of the radius and height; the heading looks at the centre, swaying.
    const double radius = plan.orbitRadius * (1.0 + 0.08 * std::sin(2 * a));
    Pose pose{};
    pose.position.x = static_cast<float>(radius * std::sin(a));
    pose.position.z = static_cast<float>(-radius * std::cos(a));
    pose.position.y = static_cast<float>(plan.eyeHeight + 0.6 * std::sin(3 * a));
    // From (r sin a, -r cos a) the centre lies along heading -a.
    const double towardCentre = -a;
    pose.yaw = static_cast<float>(std::remainder(towardCentre + 0.35 * std::sin(4 * a + 1.0), kTwoPi));
    pose.pitch = static_cast<float>(0.06 + 0.025 * std::sin(5 * a));
    return pose;
}

} // namespace engine
