// The demo engine's frames at 1280x720 with 20,000 live particles, on one core.
// BM_EngineFrame: one frame, split into the particle update (launches and the library's update of every
//   particle), the valley, and the particles drawn from vertex memory; processor milliseconds per frame.
// BM_PacedSecond / BM_UnpacedSecond: a second of the engine's frame loop with its frame pacer (at 60 Hz, and
//   at 20 Hz), and the same second with frames drawn back to back. Per second of wall time: frames, processor
//   time in all (cpu_ms), the frames' drawing time (draw_ms) and what the loop costs besides drawing
//   (overhead_ms).
#include "engine/core/assets.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/particle_system.h"
#include "engine/core/valley.h"
#include "engine/native/flat_host.h"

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

double Milliseconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time of this thread: the parts stay comparable on a loaded machine.
double CpuMs() {
    return Milliseconds(CLOCK_THREAD_CPUTIME_ID);
}

// The scene with full particle populations in motion.
struct Scene {
    engine::EngineAssets assets = Assets();
    engine::ScenePlan plan = WithParticles(assets.plan);
    engine::FlatHost host{engine::HostBytesFor(plan)};
    engine::CoreParticleLibrary library{host};
    engine::ParticleSystem particles{host, library, plan};
    const engine::Valley valley{plan};
    engine::Frame frame{kWidth, kHeight};
    double seconds = 20.0;

    static engine::ScenePlan WithParticles(engine::ScenePlan plan) {
        plan.snowCount = 18000;
        plan.moteCount = 2000;
        return plan;
    }
    Scene() {
        // Ten seconds of flight first, so the populations are full and in motion.
        for (int i = 0; i < 600; ++i, seconds += kFrameSeconds) {
            particles.Step(engine::PoseAt(plan.flight, seconds, 1.0), kFrameSeconds);
        }
    }
    // One frame as the engine draws it; the processor milliseconds of its update, valley and particles.
    void Draw(double& updateMs, double& valleyMs, double& particlesMs) {
        const engine::Pose pose = engine::PoseAt(plan.flight, seconds, 1.0);
        const double t0 = CpuMs();
        particles.Step(pose, kFrameSeconds);
        const double t1 = CpuMs();
        const engine::Camera camera(pose, kWidth, kHeight, 1.2f);
        valley.Draw(frame.View(), camera, seconds);
        const double t2 = CpuMs();
        particles.Draw(frame.View(), camera, assets.flake.View(), assets.glint.View());
        const double t3 = CpuMs();
        benchmark::DoNotOptimize(frame.Pixels().data());
        updateMs += t1 - t0;
        valleyMs += t2 - t1;
        particlesMs += t3 - t2;
        seconds += kFrameSeconds;
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene scene;
    double updateMs = 0, valleyMs = 0, particlesMs = 0;
    std::uint64_t live = 0;
    for (auto _ : state) {
        scene.Draw(updateMs, valleyMs, particlesMs);
        live += scene.particles.Live();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = updateMs / n;
    state.counters["valley_ms"] = valleyMs / n;
    state.counters["particles_ms"] = particlesMs / n;
    state.counters["frame_ms"] = (updateMs + valleyMs + particlesMs) / n;
    state.counters["live"] = static_cast<double>(live) / n;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The monotonic clock and a sleep, as the engine's timer is on Windows.
class SleepingClock : public engine::FrameClock {
  public:
    double Now() override { return Milliseconds(CLOCK_MONOTONIC) / 1e3; }
    bool WaitFor(double seconds) override {
        const auto ns = static_cast<long long>(seconds * 1e9);
        const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, nullptr);
        return true;
    }
};

// One second of the frame loop per iteration, paced at `hz` or (0) not at all.
void FrameLoopSecond(benchmark::State& state, int hz) {
    const bool paced = hz > 0;
    Scene scene;
    SleepingClock clock;
    engine::FramePacer pacer(hz);
    double frames = 0, cpuMs = 0, drawMs = 0, wallMs = 0;
    for (auto _ : state) {
        const double cpuStart = CpuMs();
        const double wallStart = clock.Now();
        while (clock.Now() - wallStart < 1.0) {
            if (paced && !pacer.WaitForNextFrame(clock)) {
                break;
            }
            double update = 0, valley = 0, particles = 0;
            scene.Draw(update, valley, particles);
            drawMs += update + valley + particles;
            ++frames;
        }
        cpuMs += CpuMs() - cpuStart;
        wallMs += (clock.Now() - wallStart) * 1e3;
    }
    // Per second of wall time.
    const double perSecond = 1000.0 / wallMs;
    state.counters["frames"] = frames * perSecond;
    state.counters["cpu_ms"] = cpuMs * perSecond;
    state.counters["draw_ms"] = drawMs * perSecond;
    state.counters["overhead_ms"] = (cpuMs - drawMs) * perSecond;
}
void BM_PacedSecond(benchmark::State& state) {
    FrameLoopSecond(state, static_cast<int>(state.range(0)));
}
void BM_UnpacedSecond(benchmark::State& state) {
    FrameLoopSecond(state, 0);
}
// 60 Hz as most displays; 20 Hz shows the pacer at work on a machine too busy to draw 60 frames a second.
BENCHMARK(BM_PacedSecond)->Arg(60)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UnpacedSecond)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
