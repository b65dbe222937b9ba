// The viewer: a position, a heading (yaw about the vertical axis, 0 looking along +z, positive turning
// right) and a small pitch, with a pinhole projection onto a frame. World y is up.
#pragma once

namespace engine {

struct Vec3 {
    float x, y, z;
};

struct Pose {
    Vec3 position;
    float yaw;   // radians
    float pitch; // radians, positive looks up
};

class Camera {
  public:
    // horizontalFov in radians, across the frame's width.
    Camera(const Pose& pose, int width, int height, float horizontalFov);

    // Point in camera space: x right, y up, z forward.
    Vec3 ToView(const Vec3& world) const {
        const float dx = world.x - pose_.position.x, dy = world.y - pose_.position.y,
                    dz = world.z - pose_.position.z;
        const float xr = dx * cosYaw_ - dz * sinYaw_;
        const float zr = dx * sinYaw_ + dz * cosYaw_;
        return {xr, dy * cosPitch_ - zr * sinPitch_, dy * sinPitch_ + zr * cosPitch_};
    }
    // Screen position of a camera-space point in front of the near plane.
    float ScreenX(const Vec3& view) const { return centreX_ + focal_ * view.x / view.z; }
    float ScreenY(const Vec3& view) const { return centreY_ - focal_ * view.y / view.z; }

    // The terms of ToView, ScreenX and ScreenY, for code that projects several points side by side with the
    // same arithmetic.
    struct Terms {
        Vec3 eye;
        float sinYaw, cosYaw, sinPitch, cosPitch, focal, centreX, centreY;
    };
    Terms GetTerms() const {
        return {pose_.position, sinYaw_, cosYaw_, sinPitch_, cosPitch_, focal_, centreX_, centreY_};
    }

    const Pose& GetPose() const { return pose_; }
    float Focal() const { return focal_; } // pixels per unit at distance 1
    float CentreX() const { return centreX_; }
    float CentreY() const { return centreY_; }
    // Screen row of the horizon (a direction level with the viewer).
    float HorizonY() const;
    // Azimuth (world heading, radians) seen at screen column x, and the elevation at row y on the centre
    // line.
    float AzimuthAt(float x) const;
    float ElevationAt(float y) const;
    // Screen row at which a direction of the given elevation crosses the frame's centre column.
    float RowOfElevation(float elevation) const;

    static constexpr float kNear = 0.25f;

  private:
    Pose pose_;
    float sinYaw_, cosYaw_, sinPitch_, cosPitch_;
    float focal_, centreX_, centreY_;
};

// The slow flight around the frozen lake: a loop around the valley's centre at about eye height, looking over
// the lake with a gentle sway. Continuous in time, and periodic.
struct FlightPlan {
    float orbitRadius = 46.0f;
    float eyeHeight = 3.2f;
    float secondsPerLoop = 240.0f; // at Normal speed
};

Pose PoseAt(const FlightPlan& plan, double seconds, double speedFactor);

} // namespace engine
