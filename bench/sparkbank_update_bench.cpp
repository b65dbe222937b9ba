// The per-frame cost of the particle update, over one bank of N live particles in flat host memory, and the
// floor a straightforward scalar loop cannot go below: the C library's math calls alone of one particle's
// motion, facing and corners. The summary prints ns per particle and the ratio to that floor.
#include "sparkbank/spark_bank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace sparkbank;

namespace {

// One contiguous stretch of host memory at a fixed base; bounds-checked.
class FlatMemory final : public HostMemory {
  public:
    static constexpr HostAddress kBase = 0x10000;
    explicit FlatMemory(std::size_t bytes) : bytes_(bytes) {}
    std::uint32_t load32(HostAddress at) override {
        std::uint32_t v;
        std::memcpy(&v, checked(at, 4), 4);
        return v;
    }
    void store32(HostAddress at, std::uint32_t value) override { std::memcpy(checked(at, 4), &value, 4); }
    void storeVertex(HostAddress vertex, float x, float y, float z, std::uint32_t argb) override {
        std::uint8_t* p = checked(vertex, kVertexColourOffset + 4);
        const float position[3] = {x, y, z};
        std::memcpy(p, position, sizeof position);
        std::memcpy(p + kVertexColourOffset, &argb, 4);
    }

    void storeQuad(const HostAddress (&vertex)[4], const float (&corner)[4][3], std::uint32_t argb) override {
        for (int k = 0; k < 4; ++k) {
            std::uint8_t* p = checked(vertex[k], kVertexColourOffset + 4);
            std::memcpy(p, corner[k], sizeof corner[k]);
            std::memcpy(p + kVertexColourOffset, &argb, 4);
        }
    }

    void prefetchQuad(const HostAddress (&vertex)[4]) override {
        for (HostAddress v : vertex) {
            if (v >= kBase && v - kBase < bytes_.size()) {
                __builtin_prefetch(bytes_.data() + (v - kBase), 1);
            }
        }
    }

  private:
    std::uint8_t* checked(HostAddress at, std::size_t length) {
        const std::size_t offset = at - kBase;
        if (at < kBase || offset + length > bytes_.size()) {
            throw std::out_of_range("host address");
        }
        return bytes_.data() + offset;
    }
    std::vector<std::uint8_t> bytes_;
};

std::uint32_t benchTicks() {
    return 1;
}

// Host layout: viewer at the base, the surface object after it, then the vertex array.
struct Scene {
    static constexpr HostAddress kViewer = FlatMemory::kBase;
    static constexpr HostAddress kSurface = kViewer + 128;
    static constexpr HostAddress kArray = kSurface + 128;
    FlatMemory memory;
    SparkBank lib{memory, &benchTicks};

    explicit Scene(std::uint32_t particles) : memory(256 + std::size_t{particles} * 4 * kVertexStride) {
        memory.store32(kSurface + kSurfaceVertexArrayOffset, kArray);
        memory.storeFloat(kViewer + kViewerPositionOffset + 8, -50.0f);
        lib.createBank(kSurface, static_cast<std::int32_t>(4 * particles), kViewer);
        std::mt19937 rng(1);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        for (std::uint32_t i = 0; i < particles; ++i) {
            Emission e{};
            e.x = uniform(-20, 20), e.y = uniform(-20, 20), e.z = uniform(-20, 20);
            e.pitchDegrees = uniform(-180, 180), e.yawDegrees = uniform(-180, 180);
            e.speedX = uniform(-0.1f, 0.1f), e.speedY = uniform(0, 0.1f), e.speedZ = uniform(-0.1f, 0.1f);
            e.dampX = e.dampY = e.dampZ = 0.999f;
            e.pitchRate = uniform(-0.01f, 0.01f), e.yawRate = uniform(-0.01f, 0.01f);
            e.accY = -0.0001f;
            e.red = uniform(0, 255), e.green = uniform(0, 255), e.blue = uniform(0, 255);
            e.redRate = -0.01f;
            e.rollDegrees = uniform(0, 360), e.rollRateDegrees = 1;
            e.alpha = 255;
            e.size = uniform(0.2f, 1), e.growth = 1.0001f, e.growthMode = static_cast<std::int32_t>(i % 2);
            e.life = 1e9f; // every particle stays live for the whole run
            lib.addParticle(kSurface, e);
        }
    }
};

void updateBench(benchmark::State& state, MathPath path) {
    const auto particles = static_cast<std::uint32_t>(state.range(0));
    Scene scene(particles);
    scene.lib.setMathPath(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.lib.updateParticles());
    }
    state.counters["particles"] = particles;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * particles);
}

void BM_Update(benchmark::State& state) {
    updateBench(state, MathPath::Vector);
}
void BM_UpdateScalarPath(benchmark::State& state) {
    updateBench(state, MathPath::Scalar);
}

// The C library's calls of one particle's steps 6 to 10, nothing else: sine and cosine of pitch, yaw, roll
// and both facing angles, the two square roots and the two double arc cosines.
template <bool Float>
void BM_ScalarMathFloor(benchmark::State& state) {
    constexpr std::size_t kCount = 4096;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> angle(-3, 3), cosine(-1, 1), positive(0.1f, 100);
    std::vector<float> a(kCount), b(kCount), c(kCount), u(kCount), w(kCount), q(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        a[i] = angle(rng), b[i] = angle(rng), c[i] = angle(rng), u[i] = cosine(rng), w[i] = cosine(rng);
        q[i] = positive(rng);
    }
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
            const double pitch = std::acos(static_cast<double>(u[i]));
            const double yaw = std::acos(static_cast<double>(w[i]));
            if constexpr (Float) {
                sum += std::sin(a[i]) + std::cos(a[i]) + std::sin(b[i]) + std::cos(b[i]) + std::sin(c[i]) +
                       std::cos(c[i]) + std::sqrt(q[i]) + std::sqrt(q[i] + 1.0f);
                const float p = static_cast<float>(pitch), y = static_cast<float>(yaw);
                sum += std::sin(p) + std::cos(p) + std::sin(y) + std::cos(y);
            } else {
                const double da = a[i], db = b[i], dc = c[i], dq = q[i];
                sum += std::sin(da) + std::cos(da) + std::sin(db) + std::cos(db) + std::sin(dc) +
                       std::cos(dc) + std::sqrt(dq) + std::sqrt(dq + 1.0);
                sum += std::sin(pitch) + std::cos(pitch) + std::sin(yaw) + std::cos(yaw);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["particles"] = kCount;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCount);
}

BENCHMARK(BM_Update)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateScalarPath)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalarMathFloor<false>)->Name("BM_ScalarMathFloor/double");
BENCHMARK(BM_ScalarMathFloor<true>)->Name("BM_ScalarMathFloor/float");

// Keeps every run's ns per particle for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const double particles = run.counters.at("particles");
            // Processor time, not wall time: the build machine is shared, and waiting for it is not our cost.
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            nsPerParticle[run.benchmark_name()] = seconds * 1e9 / particles;
        }
    }
    std::map<std::string, double> nsPerParticle;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& r = reporter.nsPerParticle;
    std::printf("\nvector math: %s\n", vectorMathAvailable() ? "SLEEF AVX2" : "none (scalar path)");
    // The floor is the C library's calls as the scalar step makes them (double); the cheaper single-precision
    // sines, cosines and roots (with the double arc cosines) are shown beside it as a stricter yardstick.
    const char* const kFloor = "BM_ScalarMathFloor/double";
    const char* const kFloatFloor = "BM_ScalarMathFloor/float";
    const double floor = r.count(kFloor) ? r.at(kFloor) : 0.0;
    const double floatFloor = r.count(kFloatFloor) ? r.at(kFloatFloor) : 0.0;
    std::printf("scalar math floor: %.1f ns per particle (single-precision calls: %.1f ns)\n", floor,
                floatFloor);
    std::printf("processor time:\n%-10s %12s %10s %15s %21s\n", "particles", "ns/particle", "ms/call",
                "ratio to floor", "ratio to float calls");
    for (int n : {1000, 10000, 100000, 1000000}) {
        const std::string name = "BM_Update/" + std::to_string(n);
        if (r.count(name)) {
            const double ns = r.at(name);
            std::printf("%-10d %12.1f %10.3f %15.2f %21.2f\n", n, ns, ns * n * 1e-6,
                        floor > 0 ? ns / floor : 0.0, floatFloor > 0 ? ns / floatFloor : 0.0);
        }
    }
    if (r.count("BM_UpdateScalarPath/100000")) {
        std::printf("scalar path, 100000 particles: %.1f ns per particle\n",
                    r.at("BM_UpdateScalarPath/100000"));
    }
    benchmark::Shutdown();
    return 0;
}
