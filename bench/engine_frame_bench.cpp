// One frame of the demo engine at 1280x720 with 20,000 live particles, on one core: the particle update
// (launches and the library's update of every particle), the valley, and the particles drawn from vertex
// memory. The counters give each part's share of the frame in milliseconds.
#include "flat_host.h"
#include "particle_system.h"
#include "valley.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrameSeconds = 1.0f / 60;

// A soft disc like the pack's flake, so the drawing cost matches real coverage.
std::vector<std::uint8_t> Disc() {
    std::vector<std::uint8_t> texels(32 * 32);
    for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x) {
            const double d = ((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5)) / (15.0 * 15.0);
            texels[y * 32 + x] = d < 1 ? static_cast<std::uint8_t>(255 * (1 - d)) : 0;
        }
    }
    return texels;
}

void BM_EngineFrame(benchmark::State& state) {
    engine::ScenePlan plan;
    plan.snowCount = 18000;
    plan.moteCount = 2000;
    engine::FlatHost host(engine::HostBytesFor(plan));
    engine::CoreParticleLibrary library(host);
    engine::ParticleSystem particles(host, library, plan);
    const engine::Valley valley(plan);
    const std::vector<std::uint8_t> texels = Disc();
    const engine::AlphaTexture texture{texels.data(), 5};
    engine::Frame frame(kWidth, kHeight);

    // Ten seconds of flight first, so the populations are full and in motion.
    double seconds = 20.0;
    for (int i = 0; i < 600; ++i, seconds += kFrameSeconds) {
        particles.Step(engine::PoseAt(plan.flight, seconds, 1.0), kFrameSeconds);
    }
    using Clock = std::chrono::steady_clock;
    double updateMs = 0, valleyMs = 0, particlesMs = 0;
    std::uint64_t live = 0;
    for (auto _ : state) {
        const engine::Pose pose = engine::PoseAt(plan.flight, seconds, 1.0);
        const auto t0 = Clock::now();
        particles.Step(pose, kFrameSeconds);
        const auto t1 = Clock::now();
        const engine::Camera camera(pose, kWidth, kHeight, 1.2f);
        valley.Draw(frame.View(), camera, seconds);
        const auto t2 = Clock::now();
        particles.Draw(frame.View(), camera, texture, texture);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(frame.Pixels().data());
        updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        valleyMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        particlesMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        live += particles.Live();
        seconds += kFrameSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = updateMs / n;
    state.counters["valley_ms"] = valleyMs / n;
    state.counters["particles_ms"] = particlesMs / n;
    state.counters["frame_ms"] = (updateMs + valleyMs + particlesMs) / n;
    state.counters["live"] = static_cast<double>(live) / n;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
