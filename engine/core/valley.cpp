/*
 * Generates a moonlit frozen valley and draws it from back to front. The constructor runs once
 * from the plan's seed: it scatters trees and stars, builds two closed ridge profiles and fills
 * the aurora colour ramps. Each call to Draw paints the sky gradient, stars, moon, aurora, the far
 * range and then the near one, the ground with its ice lake, and finally the depth-sorted trees,
 * each layer blending over those before it. The per-column headings are computed once per frame
 * and shared by the aurora and both ranges. The ice reads rows above the horizon, so everything
 * above it must be drawn before DrawGround.
 */
#include "engine/core/valley.h"

#include "engine/core/blend.h"
#include "engine/core/pixel_rows.h"
#include "engine/core/raster.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kMoonAzimuth = 0.55f, kMoonElevation = 0.40f, kMoonRadius = 0.032f;
constexpr std::uint32_t kMoonColour = 0xF4F2E6;
constexpr std::uint32_t kIce = 0x2A5C78;
constexpr std::uint32_t kTrunk = 0x2A1E18;

std::uint32_t Scale(std::uint32_t rgb, float factor) {
    auto channel = [&](int shift) {
        return static_cast<std::uint32_t>(std::clamp((rgb >> shift & 0xFF) * factor, 0.0f, 255.0f));
    };
    return Rgb(channel(16), channel(8), channel(0));
}

// Maps 0..1 onto a 0..256 blend weight, clamping outside values: 0.5 gives 128 and 1 gives a full
// 256.
std::uint32_t Weight(float t) {
    return static_cast<std::uint32_t>(std::clamp(t, 0.0f, 1.0f) * 256.0f);
}

// The clamp keeps huge projected coordinates within int range before the conversion.
int Row(float y) {
    return static_cast<int>(std::floor(std::clamp(y, -1e6f, 1e6f)));
}

} // namespace

Valley::Valley(const ScenePlan& plan) : plan_(plan) {
    // The same seed gives the same valley, as long as the sequence of random draws below keeps its
    // order; inserting or moving a draw shifts every later placement.
    std::mt19937 random(plan.seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

    // Trees on the shore and up the slopes, but never on the ice nor across the camera's path.
    const float inner = std::max(plan.lakeRadiusX, plan.lakeRadiusZ) + 3.0f;
    // A ring from 0.82 to 1.22 of the orbit radius is kept clear of trees. With an orbit of 50,
    // that ring is 41 to 61.
    const float pathNear = plan.flight.orbitRadius * 0.82f, pathFar = plan.flight.orbitRadius * 1.22f;
    // The 50x try cap ends the loop when the lake rejects too many draws, so fewer than treeCount
    // trees may be placed.
    for (int placed = 0, tries = 0; placed < plan.treeCount && tries < plan.treeCount * 50; ++tries) {
        const float angle = uniform(0.0f, kTwoPi);
        const float radius =
            uniform(0.0f, 1.0f) < 0.35f ? uniform(inner - 6.0f, pathNear) : uniform(pathFar, 150.0f);
        const float x = radius * std::sin(angle), z = radius * std::cos(angle);
        // Testing at 0.92 of the position widens the lake ellipse by about 1.087, which leaves a
        // strip of bare shore around the ice.
        if (OnLake(x * 0.92f, z * 0.92f)) {
            continue;
        }
        // Trees beyond radius 90 are 1.4 times taller. shade scales the pine colour in DrawTrees.
        trees_.push_back({x, z, uniform(3.0f, 7.5f) * (radius > 90 ? 1.4f : 1.0f), uniform(0.8f, 1.1f)});
        ++placed;
    }

    for (int i = 0; i < 420; ++i) {
        // Because sin(e) is uniform over 0.02..1, elevations run from about 0.02 rad to pi/2, with
        // fewer stars near the zenith, where there is less sky per radian.
        const float e = std::asin(uniform(0.02f, 1.0f)); // even over the sky dome
        stars_.push_back({uniform(0.0f, kTwoPi), e, uniform(0.25f, 1.0f), uniform(0.0f, kTwoPi)});
    }

    // Ridges: sums of whole-number harmonics, so each profile closes around the full circle.
    const float bases[2] = {0.13f, 0.055f}, amplitudes[2] = {0.075f, 0.03f};
    // Range 0 sits higher (base 0.13) and is drawn first as the far range; range 1 is lower (base
    // 0.055) and drawn over it.
    for (int range = 0; range < 2; ++range) {
        float phase[6];
        for (float& p : phase) {
            p = uniform(0.0f, kTwoPi);
        }
        constexpr int kHarmonic[6] = {2, 3, 5, 9, 17, 31};
        ridges_[range].resize(kRidgeSamples);
        for (int s = 0; s < kRidgeSamples; ++s) {
            const float a = kTwoPi * s / kRidgeSamples;
            float h = 0, weight = 1;
            for (int k = 0; k < 6; ++k) {
                // Folded sines give sharp peaks and rounded valleys.
                h += weight * (1.0f - 2.0f * std::fabs(std::sin(kHarmonic[k] * a * 0.5f + phase[k])));
                weight *= 0.55f;
            }
            // The 0.004 floor keeps every ridge sample above the horizon.
            ridges_[range][s] = std::max(0.004f, bases[range] + amplitudes[range] * h);
        }
    }

    // Aurora colour along a curtain's height: bright green at the lower edge fading through teal to violet.
    for (int band = 0; band < 2; ++band) {
        // Index 0 is the curtain's lower edge. Brightness rises linearly over the first 6%
        // (indices 0..15) and then decays to about 0.087 at the top. The colour weight s x 1.3
        // reaches its full 256 from s of about 0.77.
        for (int i = 0; i < 256; ++i) {
            const float s = i / 255.0f;
            const float edge = s < 0.06f ? s / 0.06f : std::exp(-2.6f * (s - 0.06f));
            const std::uint32_t low = band == 0 ? Rgb(70, 255, 150) : Rgb(90, 220, 255);
            const std::uint32_t high = band == 0 ? Rgb(120, 90, 255) : Rgb(220, 90, 230);
            auroraRamp_[band][i] = Scale(Mix(low, high, Weight(s * 1.3f)), edge);
        }
    }
}

// The test is strict, so a point exactly on the ellipse counts as shore.
bool Valley::OnLake(float x, float z) const {
    const float u = x / plan_.lakeRadiusX, v = z / plan_.lakeRadiusZ;
    return u * u + v * v < 1.0f;
}

// Turns an azimuth into a fractional sample index, wraps it into [0, kRidgeSamples) so negative
// and multi-turn headings work, and interpolates linearly, with the last sample joined back to the
// first. The % on the index catches a float s that rounds up to exactly kRidgeSamples.
float Valley::Ridge(int range, float azimuth) const {
    float s = azimuth / kTwoPi * kRidgeSamples;
    s -= std::floor(s / kRidgeSamples) * kRidgeSamples;
    const int i = static_cast<int>(s) % kRidgeSamples;
    const float t = s - std::floor(s);
    const auto& r = ridges_[range];
    return r[i] + (r[(i + 1) % kRidgeSamples] - r[i]) * t;
}

void Valley::Draw(FrameView frame, const Camera& camera, double seconds) const {
    DrawSky(frame, camera);
    DrawStars(frame, camera, seconds);
    DrawMoon(frame, camera);
    // The heading seen in each column, shared by the sky's curtains and both ranges.
    std::vector<float> azimuths(static_cast<std::size_t>(std::max(frame.width, 0)));
    for (int x = 0; x < frame.width; ++x) {
        azimuths[x] = camera.AzimuthAt(x + 0.5f);
    }
    DrawAurora(frame, camera, azimuths, seconds);
    DrawRange(frame, camera, azimuths, 0);
    DrawRange(frame, camera, azimuths, 1);
    DrawGround(frame, camera);
    DrawTrees(frame, camera);
}

void Valley::DrawSky(FrameView frame, const Camera& camera) const {
    // The +1 includes the row that contains the horizon. Rows from here down are left for the
    // ranges and the ground.
    const int horizon = std::clamp(Row(camera.HorizonY()) + 1, 0, frame.height);
    for (int y = 0; y < horizon; ++y) {
        const float e = std::max(0.0f, camera.ElevationAt(y + 0.5f));
        // The 0.6 power pulls the colour away from the horizon quickly: e = 0.45 gives 0.5^0.6 ≈
        // 0.66, a weight of 168.
        const float t = std::pow(std::min(1.0f, e / 0.9f), 0.6f);
        FillPixels(frame.Row(y), frame.width, Mix(plan_.skyHorizon, plan_.skyTop, Weight(t)));
    }
}

void Valley::DrawStars(FrameView frame, const Camera& camera, double seconds) const {
    const Vec3& eye = camera.GetPose().position;
    for (const Star& s : stars_) {
        // Placing the star 1000 units from the eye makes it move only with the camera's rotation,
        // never with its travel.
        const Vec3 far{eye.x + std::sin(s.azimuth) * std::cos(s.elevation) * 1000.0f,
                       eye.y + std::sin(s.elevation) * 1000.0f,
                       eye.z + std::cos(s.azimuth) * std::cos(s.elevation) * 1000.0f};
        const Vec3 view = camera.ToView(far);
        // Points behind or barely in front of the eye are skipped before projection.
        if (view.z <= 1.0f) {
            continue;
        }
        const int x = static_cast<int>(camera.ScreenX(view)), y = static_cast<int>(camera.ScreenY(view));
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
            continue;
        }
        // The twinkle swings between 0.5 and 1.0, so the weight never exceeds 256.
        const float twinkle = 0.75f + 0.25f * std::sin(static_cast<float>(seconds) * 2.3f + s.phase);
        const std::uint32_t w = Weight(s.brightness * twinkle);
        std::uint32_t& p = frame.Row(y)[x];
        p = BlendAdd(p, 0xE8F0FF, w);
        // Stars brighter than 0.85 spread to two half-weight neighbours, but only in frames at
        // least 640 wide. The bounds checks keep x + 1 and y + 1 inside the frame.
        if (s.brightness > 0.85f && frame.width >= 640 && x + 1 < frame.width && y + 1 < frame.height) {
            frame.Row(y)[x + 1] = BlendAdd(frame.Row(y)[x + 1], 0xE8F0FF, w / 2);
            frame.Row(y + 1)[x] = BlendAdd(frame.Row(y + 1)[x], 0xE8F0FF, w / 2);
        }
    }
}

void Valley::DrawMoon(FrameView frame, const Camera& camera) const {
    const Vec3& eye = camera.GetPose().position;
    const Vec3 far{eye.x + std::sin(kMoonAzimuth) * std::cos(kMoonElevation) * 1000.0f,
                   eye.y + std::sin(kMoonElevation) * 1000.0f,
                   eye.z + std::cos(kMoonAzimuth) * std::cos(kMoonElevation) * 1000.0f};
    const Vec3 view = camera.ToView(far);
    if (view.z <= 1.0f) {
        return;
    }
    const float cx = camera.ScreenX(view), cy = camera.ScreenY(view);
    // The disc radius is 0.032 of the focal length in pixels. The glow is drawn out to four radii,
    // inside a square clamped to the frame.
    const float radius = camera.Focal() * kMoonRadius;
    const float reach = radius * 4.0f;
    const int x0 = std::max(0, Row(cx - reach)), x1 = std::min(frame.width, Row(cx + reach) + 1);
    const int y0 = std::max(0, Row(cy - reach)), y1 = std::min(frame.height, Row(cy + reach) + 1);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = frame.Row(y);
        for (int x = x0; x < x1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d < 1.0f) {
                // The disc, slightly darker towards its rim, with a soft one-pixel edge.
                const float edge = std::min(1.0f, (1.0f - d) * radius);
                row[x] = BlendOver(row[x], Scale(kMoonColour, 1.0f - 0.12f * d * d), Weight(edge));
            } else {
                // The glow peaks at 0.28 at the rim, falls to 0.02 at d = 2 and reaches zero at d
                // = 4. The square's corners go negative there and Weight clamps them to 0.
                const float glow = 0.28f / (1.0f + 6.0f * (d - 1.0f) * (d - 1.0f)) * (1.0f - d / 4.0f);
                row[x] = BlendAdd(row[x], 0x9FB4D8, Weight(glow));
            }
        }
    }
}

void Valley::DrawAurora(FrameView frame, const Camera& camera, const std::vector<float>& azimuths,
                        double seconds) const {
    // Wrapping the time keeps the float sines' arguments small enough to stay precise over long
    // runs.
    const float t = static_cast<float>(std::fmod(seconds, 10000.0));
    for (int x = 0; x < frame.width; ++x) {
        const float a = azimuths[x];
        for (int band = 0; band < 2; ++band) {
            const float b = static_cast<float>(band);
            // Band 0 sits at elevation 0.30 and band 1 at 0.46, each swaying about 0.085 with
            // heading and time. Curtain heights range over 0.13..0.27.
            const float base = 0.30f + 0.16f * b + 0.06f * std::sin(2.0f * a + 0.05f * t + 1.7f * b) +
                               0.025f * std::sin(5.0f * a - 0.09f * t);
            const float height = 0.20f + 0.07f * std::sin(3.0f * a + 0.04f * t + b);
            const float glow = 0.5f + 0.5f * std::sin(1.3f * a + 0.13f * t + 2.1f * b);
            const float rays =
                0.65f + 0.35f * std::sin(41.0f * a + 0.5f * t) * std::sin(23.0f * a - 0.3f * t + b);
            // glow² ranges 0..1 and rays 0.3..1, so the weight is at most 0.9 x 256 = 230.
            const std::uint32_t intensity = Weight(glow * glow * rays * 0.9f);
            // Columns where the curtain is dark skip the column pass entirely.
            if (intensity == 0) {
                continue;
            }
            const float bottom = camera.RowOfElevation(base), top = camera.RowOfElevation(base + height);
            const int yBegin = std::max(0, Row(top)), yEnd = std::min(frame.height, Row(bottom) + 1);
            // Ramp steps per row: one multiply per pixel rather than a division.
            const float stepsPerRow = 255.0f / std::max(1.0f, bottom - top);
            if (yBegin < yEnd) {
                // The pointer starts at this column in the first row and moves down by pitch.
                AddRampDownColumn(frame.Row(yBegin) + x, frame.pitch, yBegin, yEnd, bottom, stepsPerRow,
                                  auroraRamp_[band], intensity);
            }
        }
    }
}

void Valley::DrawRange(FrameView frame, const Camera& camera, const std::vector<float>& azimuths,
                       int range) const {
    const float horizonRow = camera.HorizonY();
    // The +2 also covers the row just below the horizon. DrawGround skips rows whose ray does not
    // yet point down, and those rows keep the range's foot colour.
    const int yEnd = std::min(frame.height, Row(horizonRow) + 2);
    // Far peaks are bluer and hazier; the near range is whiter. The moon lights slopes that face it.
    const std::uint32_t snow = range == 0 ? Mix(plan_.snow, plan_.skyHorizon, 120) : Scale(plan_.snow, 0.95f);
    const std::uint32_t foot = range == 0 ? Mix(0x4A5E86, plan_.skyHorizon, 110) : 0x7B8CB0;
    const float step = kTwoPi / kRidgeSamples;
    for (int x = 0; x < frame.width; ++x) {
        const float a = azimuths[x];
        const float ridge = Ridge(range, a);
        // Slopes from a smoothed ridge, so the light changes across faces rather than at every small crease.
        const float slope = (Ridge(range, a + 10 * step) - Ridge(range, a - 10 * step)) / (20 * step);
        const float light = std::clamp(0.82f - slope * 2.5f, 0.55f, 1.0f);
        const float top = camera.RowOfElevation(ridge);
        // Row(top) + 1 is the first row wholly below the ridge line; the partly covered row above
        // is handled at the end.
        const int yBegin = std::max(0, Row(top) + 1);
        if (yBegin >= yEnd) {
            continue;
        }
        const std::uint32_t capColour = Scale(snow, light), footColour = Scale(foot, light * 0.95f);
        // Snow down to a quarter of the way, then a quick fade to the blue foot: the mix weight
        // (depth - 0.25) x 2.2 as a straight function of the row, with depth = (y - top) / span.
        const float perRow = 2.2f / std::max(1.0f, horizonRow - top);
        // (depth - 0.25) x 2.2 expands to y x perRow - top x perRow - 0.55. With a span of 100
        // rows, the fade starts 25 rows below the ridge and reaches its full weight about 70 rows
        // below it.
        const float atTop = -top * perRow - 0.55f;
        std::uint32_t* p = frame.pixels + static_cast<std::ptrdiff_t>(yBegin) * frame.pitch + x;
        for (int y = yBegin; y < yEnd; ++y, p += frame.pitch) {
            *p = Mix(capColour, footColour, Weight(atTop + y * perRow));
        }
        // Anti-aliased ridge line.
        if (yBegin > 0) {
            std::uint32_t& above = frame.Row(yBegin - 1)[x];
            // The weight is the fraction of the row above that lies under the ridge: a top of 40.3
            // with yBegin = 41 covers 0.7, a weight of 179.
            above = BlendOver(above, capColour, Weight(static_cast<float>(yBegin) - top));
        }
    }
}

void Valley::DrawGround(FrameView frame, const Camera& camera) const {
    const Pose& pose = camera.GetPose();
    const float sinP = std::sin(pose.pitch), cosP = std::cos(pose.pitch);
    const float sinY = std::sin(pose.yaw), cosY = std::cos(pose.yaw);
    const float horizon = camera.HorizonY();
    const float f = camera.Focal(), cx = camera.CentreX();
    const float ax = plan_.lakeRadiusX, az = plan_.lakeRadiusZ;
    // The ground starts on the first row wholly below the horizon.
    for (int y = std::max(0, Row(horizon) + 1); y < frame.height; ++y) {
        // The ray through this row's pixels: its world height component is the same along the row, and its
        // ground point moves linearly with the column.
        const float vy = (camera.CentreY() - (y + 0.5f)) / f;
        // Rotating the unit-depth view ray by the pitch gives its world vertical part dy and its
        // forward part zr.
        const float dy = vy * cosP + sinP;
        const float zr = -vy * sinP + cosP;
        // A ray that does not point down never meets the ground; such rows keep the ranges'
        // pixels.
        if (dy >= -1e-4f) {
            continue;
        }
        // This is the ray parameter at which the ray meets the plane y = 0: an eye height of 5
        // with dy = -0.1 gives 50.
        const float distance = pose.position.y / -dy;
        // Haze reaches 0.63 at 90 units and is scaled by 0.75 in the mix. nearLight brightens the
        // snow within 60 units.
        const float haze = 1.0f - std::exp(-distance / 90.0f);
        const float nearLight = std::clamp(1.0f - distance / 60.0f, 0.0f, 1.0f);
        const std::uint32_t ground =
            Mix(Scale(plan_.snow, 0.78f + 0.18f * nearLight), plan_.skyHorizon, Weight(haze * 0.75f));
        std::uint32_t* row = frame.Row(y);
        FillPixels(row, frame.width, ground);

        // The lake's span on this row: where the ground point falls inside the ellipse.
        const float x0 = pose.position.x + distance * zr * sinY, xa = distance * cosY;
        const float z0 = pose.position.z + distance * zr * cosY, za = -distance * sinY;
        // Putting that point into the ellipse equation gives qa v² + qb v + qc < 0 inside the
        // lake. The two roots bound the icy span of the row.
        const float qa = xa * xa / (ax * ax) + za * za / (az * az);
        const float qb = 2.0f * (x0 * xa / (ax * ax) + z0 * za / (az * az));
        const float qc = x0 * x0 / (ax * ax) + z0 * z0 / (az * az) - 1.0f;
        const float disc = qb * qb - 4.0f * qa * qc;
        if (disc <= 0 || qa <= 0) {
            continue;
        }
        const float root = std::sqrt(disc);
        const float v1 = (-qb - root) / (2 * qa), v2 = (-qb + root) / (2 * qa);
        // ceil(... - 0.5) picks the first pixel whose centre lies at or past the crossing; the
        // clamp keeps the span inside the row.
        const int xBegin = std::clamp(static_cast<int>(std::ceil(cx + f * v1 - 0.5f)), 0, frame.width);
        const int xEnd = std::clamp(static_cast<int>(std::ceil(cx + f * v2 - 0.5f)), 0, frame.width);
        // Ice: the mirrored sky and mountains, tinted, with faint bands of polished and frosted ice.
        const int mirrorRow = Row(2.0f * horizon - y);
        // sheen lies in 0..1. More sheen tints the ice toward snow and lowers the mirror weight
        // from 140 to 89.
        const float sheen = 0.5f + 0.5f * std::sin(distance * 0.9f) * std::sin(distance * 0.23f + 1.0f);
        const std::uint32_t tint = Mix(kIce, plan_.snow, Weight(0.15f * sheen));
        const std::uint32_t mirrorWeight = Weight(0.55f - 0.2f * sheen);
        const std::uint32_t* mirror =
            mirrorRow >= 0 && mirrorRow < frame.height && mirrorRow < y ? frame.Row(mirrorRow) : nullptr;
        if (mirror) {
            OverlayPixels(row + xBegin, mirror + xBegin, xEnd - xBegin, tint, mirrorWeight);
        } else {
            FillPixels(row + xBegin, xEnd - xBegin, tint);
        }
        // A rim of bright snow where ice meets shore.
        if (xBegin > 0 && xBegin < frame.width) {
            // The checks keep the rim pixels, just outside the span on either side, inside the
            // row.
            row[xBegin - 1] = Mix(row[xBegin - 1], plan_.snow, 160);
        }
        if (xEnd < frame.width && xEnd > 0) {
            row[xEnd] = Mix(row[xEnd], plan_.snow, 160);
        }
    }
}

void Valley::DrawTrees(FrameView frame, const Camera& camera) const {
    struct Visible {
        float depth, x, baseY, topY;
        const Tree* tree;
    };
    std::vector<Visible> visible;
    visible.reserve(trees_.size());
    for (const Tree& t : trees_) {
        const Vec3 base = camera.ToView({t.x, 0.0f, t.z});
        // Trees whose base is behind or too near the eye are dropped before projection.
        if (base.z <= 1.0f) {
            continue;
        }
        const Vec3 top = camera.ToView({t.x, t.height, t.z});
        const float sx = camera.ScreenX(base), by = camera.ScreenY(base), ty = camera.ScreenY(top);
        const float halfWidth = (by - ty) * 0.24f;
        // The cull drops trees under 2 pixels tall, trees wholly off the sides and trees wholly
        // below the frame. The 0.24 h half-width covers the widest tier, whose half-width is 0.23
        // h.
        if (by - ty < 2.0f || sx + halfWidth < 0 || sx - halfWidth > frame.width || ty > frame.height) {
            continue;
        }
        visible.push_back({base.z, sx, by, ty, &t});
    }
    // Painter's order: the farthest trees are drawn first so nearer ones cover them.
    std::sort(visible.begin(), visible.end(),
              [](const Visible& a, const Visible& b) { return a.depth > b.depth; });

    for (const Visible& v : visible) {
        const float h = v.baseY - v.topY;
        const float w = h * 0.46f;
        // Haze grows with depth up to its 0.75 cap, reached at 127.5 units.
        const float haze = std::clamp(v.depth / 170.0f, 0.0f, 0.75f);
        auto fog = [&](std::uint32_t c) { return Mix(c, plan_.skyHorizon, Weight(haze)); };
        const std::uint32_t dark = fog(Scale(plan_.pine, v.tree->shade * 0.7f));
        const std::uint32_t lit = fog(Scale(plan_.pine, v.tree->shade * 1.15f));
        const std::uint32_t snowShade = fog(Scale(plan_.snow, 0.82f)), snowLit = fog(plan_.snow);
        const float trunkHalf = std::max(0.6f, w * 0.06f);
        const float trunkTop = v.baseY - h * 0.16f;
        // The two triangles make the trunk's rectangle, at least 1.2 pixels wide and 0.16 h tall.
        FillTriangle(frame,
                     {{v.x - trunkHalf, v.baseY}, {v.x + trunkHalf, v.baseY}, {v.x + trunkHalf, trunkTop}},
                     fog(kTrunk));
        FillTriangle(frame,
                     {{v.x - trunkHalf, v.baseY}, {v.x + trunkHalf, trunkTop}, {v.x - trunkHalf, trunkTop}},
                     fog(kTrunk));
        constexpr int kTiers = 4;
        // Tier bottoms sit at 0.1, 0.3, 0.5 and 0.7 of h, with half-widths 0.5, 0.4, 0.3 and 0.2
        // of w. Each tier is 0.36 h tall except the top one, which reaches the tip, so the tiers
        // overlap and each higher tier is drawn over the one below.
        for (int i = 0; i < kTiers; ++i) {
            const float bottom = v.baseY - h * (0.1f + 0.2f * i);
            const float top = i == kTiers - 1 ? v.topY : bottom - h * 0.36f;
            const float half = w * (0.5f - 0.1f * i);
            const ScreenPoint apex{v.x, top};
            // The moonlit side and the shaded side, then a cap of snow on the upper part of the tier and a
            // lip of snow along its lower edge.
            FillTriangle(frame, {apex, {v.x - half, bottom}, {v.x, bottom}}, lit);
            FillTriangle(frame, {apex, {v.x, bottom}, {v.x + half, bottom}}, dark);
            // The snow cap ends 42% of the way down the tier, with its middle point dipping a
            // further 0.02 h.
            const float capY = top + (bottom - top) * 0.42f;
            const float capHalf = half * 0.42f;
            FillTriangle(frame, {apex, {v.x - capHalf, capY}, {v.x, capY + h * 0.02f}}, snowLit);
            FillTriangle(frame, {apex, {v.x, capY + h * 0.02f}, {v.x + capHalf, capY}}, snowShade);
            // The lip is at least one pixel thick, so small trees still show it.
            const float lip = std::max(1.0f, h * 0.025f);
            FillTriangle(
                frame, {{v.x - half, bottom}, {v.x + half * 0.1f, bottom - lip}, {v.x + half * 0.2f, bottom}},
                snowLit);
            FillTriangle(
                frame,
                {{v.x + half * 0.2f, bottom}, {v.x + half * 0.7f, bottom - lip * 0.7f}, {v.x + half, bottom}},
                snowShade);
        }
    }
}

} // namespace engine
