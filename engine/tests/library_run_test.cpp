// The whole particle path with the particle library's own core: surfaces in host memory, banks, launches,
// updates, and quads drawn from the vertices the library wrote.
#include "engine/core/particle_system.h"
#include "engine/core/valley.h"
#include "engine/native/flat_host.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LibraryRun, SnowFillsTheAirAndTheFramesMove) {
    ScenePlan plan;
    plan.snowCount = 600;
    plan.moteCount = 60;
    FlatHost host(HostBytesFor(plan));
    CoreParticleLibrary library(host);
    ParticleSystem particles(host, library, plan);
    std::vector<std::uint8_t> disc(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            disc[y * 16 + x] = (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 36 ? 255 : 0;
        }
    }
    const AlphaTexture texture{disc.data(), 4};

    std::vector<std::uint32_t> previous;
    int differentFrames = 0;
    for (int frameNumber = 0; frameNumber < 12; ++frameNumber) {
        const Pose pose = PoseAt(plan.flight, frameNumber / 30.0, 1.0);
        particles.Step(pose, 1.0f / 30);
        Frame frame(160, 90);
        particles.Draw(frame.View(), Camera(pose, 160, 90, 1.2f), texture, texture);
        int lit = 0;
        for (std::uint32_t p : frame.Pixels()) {
            lit += p != 0;
        }
        EXPECT_GT(lit, 30) << "frame " << frameNumber;
        differentFrames += frame.Pixels() != previous;
        previous = frame.Pixels();
    }
    EXPECT_EQ(differentFrames, 12);
    // Flakes that land are replaced as fast as they land: the population stays close to full.
    EXPECT_GT(particles.Live(), 570u);
}

TEST(LibraryRun, TheValleyPaintsEveryPixel) {
    const ScenePlan plan;
    const Valley valley(plan);
    for (double t : {0.0, 77.0}) {
        Frame frame(320, 180);
        frame.Fill(0xFF00FF);
        const Pose pose = PoseAt(plan.flight, t, 1.0);
        valley.Draw(frame.View(), Camera(pose, 320, 180, 1.2f), t);
        for (std::uint32_t p : frame.Pixels()) {
            ASSERT_NE(p, 0xFF00FFu) << t;
        }
    }
}

} // namespace
} // namespace engine
