// One frame of the demo engine at 1280x720 with 20,000 live particles, on one core: the particle update
// (launches and the library's update of every particle), the valley, and the particles drawn from vertex
// memory. The counters give each part's processor time per frame in milliseconds.
#include "assets.h"
#include "flat_host.h"
#include "particle_system.h"
#include "valley.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrameSeconds = 1.0f / 60;

// The pack's own scene description and particle pictures, read from the asset folder.
engine::EngineAssets Assets() {
    std::string failed;
    auto assets = engine::LoadAssets(engine::FolderReader(ENGINE_ASSET_DIR), failed);
    if (!assets) {
        throw std::runtime_error("cannot read " + failed);
    }
    return std::move(*assets);
}

void BM_EngineFrame(benchmark::State& state) {
    const engine::EngineAssets assets = Assets();
    engine::ScenePlan plan = assets.plan;
    plan.snowCount = 18000;
    plan.moteCount = 2000;
    engine::FlatHost host(engine::HostBytesFor(plan));
    engine::CoreParticleLibrary library(host);
    engine::ParticleSystem particles(host, library, plan);
    const engine::Valley valley(plan);
    engine::Frame frame(kWidth, kHeight);

    // Ten seconds of flight first, so the populations are full and in motion.
    double seconds = 20.0;
    for (int i = 0; i < 600; ++i, seconds += kFrameSeconds) {
        particles.Step(engine::PoseAt(plan.flight, seconds, 1.0), kFrameSeconds);
    }
    // Processor time of this thread: the parts stay comparable on a loaded machine.
    auto now = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    double updateMs = 0, valleyMs = 0, particlesMs = 0;
    std::uint64_t live = 0;
    for (auto _ : state) {
        const engine::Pose pose = engine::PoseAt(plan.flight, seconds, 1.0);
        const double t0 = now();
        particles.Step(pose, kFrameSeconds);
        const double t1 = now();
        const engine::Camera camera(pose, kWidth, kHeight, 1.2f);
        valley.Draw(frame.View(), camera, seconds);
        const double t2 = now();
        particles.Draw(frame.View(), camera, assets.flake.View(), assets.glint.View());
        const double t3 = now();
        benchmark::DoNotOptimize(frame.Pixels().data());
        updateMs += t1 - t0;
        valleyMs += t2 - t1;
        particlesMs += t3 - t2;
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
