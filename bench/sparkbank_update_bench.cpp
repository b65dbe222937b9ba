// The per-frame cost of the particle update on each math path (scalar, SSE2, AVX2: the DLL's own sources and
// instruction-set choices, built natively), over one bank of N live particles in flat host memory, and the
// floor a straightforward scalar loop cannot go below: the C library's math calls alone of one particle's
// motion, facing and corners; and the floor for memory: the update's memory traffic with none of its work.
// Three scenes: immortal particles, a snowfall in which about 2% of the particles die in every update and the
// engine emits as many again, and the immortal particles seen from inside their cloud. The summary prints ns
// per particle and the ratios to the floors and between the paths. On a loaded machine, run
//   sparkbank_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// so that the floors' and the paths' runs take turns; the summary keeps each one's fastest.
#include "sparkbank/core/flat_memory.h"
#include "sparkbank/core/particle_store.h"
#include "sparkbank/core/spark_bank.h"

#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace sparkbank;

namespace {

// One contiguous stretch of host memory at a fixed base, written through the same quad stores as the DLL's
// plain pointers (host address a at origin + a).
constexpr HostAddress kHostBase = 0x10000;

std::uint32_t BenchTicks() {
    return 1;
}

// Host layout: viewer at the base, the surface object after it, then the vertex array.
struct Scene {
    static constexpr HostAddress kViewer = kHostBase;
    static constexpr HostAddress kSurface = kViewer + 128;
    static constexpr HostAddress kArray = kSurface + 128;
    FlatMemory memory;
    SparkBank lib{memory, &BenchTicks};

    std::mt19937 rng{1};
    bool snowfall;

    // The viewer looks at the cloud from 50 units away, or stands at its centre (particles in every
    // direction, so the facing angles of neighbouring particles differ widely).
    Scene(std::uint32_t particles, bool snowfall, bool viewerInside = false)
        : memory(kHostBase, 256 + std::size_t{particles} * 4 * kVertexStride), snowfall(snowfall) {
        memory.Store32(kSurface + kSurfaceVertexArrayOffset, kArray);
        memory.StoreFloat(kViewer + kViewerPositionOffset + 8, viewerInside ? 0.0f : -50.0f);
        lib.CreateBank(kSurface, static_cast<std::int32_t>(4 * particles), kViewer);
        for (std::uint32_t i = 0; i < particles; ++i) {
            // A snowfall starts with its particles' ages spread, so that its deaths are steady from the
            // start.
            Emit(snowfall ? Uniform(0, kSnowLife) : 1e9f, i % 2);
        }
        for (std::size_t i = 0; snowfall && i < kSnowflakes; ++i) {
            snowflakes.push_back(RandomEmission(kSnowLife, i % 2));
        }
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // A snowflake lives kSnowLife updates: 1 in 50 dies in every update.
    static constexpr float kSnowLife = 50;
    Emission RandomEmission(float life, std::uint32_t growthMode) {
        Emission e{};
        e.x = Uniform(-20, 20), e.y = Uniform(-20, 20), e.z = Uniform(-20, 20);
        e.pitchDegrees = Uniform(-180, 180), e.yawDegrees = Uniform(-180, 180);
        e.speedX = Uniform(-0.1f, 0.1f), e.speedY = Uniform(0, 0.1f), e.speedZ = Uniform(-0.1f, 0.1f);
        e.dampX = e.dampY = e.dampZ = 0.999f;
        e.pitchRate = Uniform(-0.01f, 0.01f), e.yawRate = Uniform(-0.01f, 0.01f);
        e.accY = -0.0001f;
        e.red = Uniform(0, 255), e.green = Uniform(0, 255), e.blue = Uniform(0, 255);
        e.redRate = -0.01f;
        e.rollDegrees = Uniform(0, 360), e.rollRateDegrees = 1;
        e.alpha = 255;
        e.size = Uniform(0.2f, 1), e.growth = 1.0001f, e.growthMode = static_cast<std::int32_t>(growthMode);
        e.life = life;
        return e;
    }
    void Emit(float life, std::uint32_t growthMode) {
        lib.AddParticle(kSurface, RandomEmission(life, growthMode));
    }
    // The snowfall's new flakes cycle through emissions drawn beforehand: the engine's own random numbers are
    // not the library's work.
    static constexpr std::size_t kSnowflakes = 4096;
    std::vector<Emission> snowflakes;
    std::size_t nextSnowflake = 0;
    // One frame of the engine: the update, then (in a snowfall) as many new particles as died.
    std::uint32_t Frame(std::uint32_t particles) {
        const std::uint32_t live = lib.UpdateParticles();
        if (snowfall) {
            for (std::uint32_t i = live; i < particles; ++i) {
                lib.AddParticle(kSurface, snowflakes[nextSnowflake]);
                nextSnowflake = (nextSnowflake + 1) % kSnowflakes;
            }
        }
        return live;
    }
};

constexpr MathPath kPaths[] = {MathPath::Scalar, MathPath::Sse2, MathPath::Avx2};
const char* PathName(MathPath path) {
    return path == MathPath::Scalar ? "scalar" : path == MathPath::Sse2 ? "sse2" : "avx2";
}

// The engine runs for minutes: the benchmark times the steady state. A snowfall gets there after a full
// turnover of its flakes, once every flake has died and been emitted again at least once and the library's
// memory has all been touched; an immortal scene after its first update. The library does no less work per
// update after the warm-up, only no longer on fresh memory.
int WarmUpFrames(bool snowfall) {
    return snowfall ? static_cast<int>(Scene::kSnowLife) : 1;
}

// Google Benchmark calls a benchmark several times while it settles the iteration count: the warmed scene
// of the last call is kept for the next call of the same benchmark.
Scene& WarmScene(std::uint32_t particles, bool snowfall, bool viewerInside, MathPath path) {
    static std::unique_ptr<Scene> scene;
    static std::tuple<std::uint32_t, bool, bool, MathPath> key;
    if (!scene || key != std::tuple{particles, snowfall, viewerInside, path}) {
        scene.reset(); // one scene at a time: a million particles take a few hundred megabytes
        scene = std::make_unique<Scene>(particles, snowfall, viewerInside);
        scene->lib.SetMathPath(path);
        key = {particles, snowfall, viewerInside, path};
        for (int frame = 0; frame < WarmUpFrames(snowfall); ++frame) {
            scene->Frame(particles);
        }
    }
    return *scene;
}

void UpdateBench(benchmark::State& state, MathPath path, bool snowfall, bool viewerInside) {
    if (!MathPathAvailable(path)) {
        state.SkipWithError("this CPU cannot run the path");
        return;
    }
    const auto particles = static_cast<std::uint32_t>(state.range(0));
    Scene& scene = WarmScene(particles, snowfall, viewerInside, path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Frame(particles));
    }
    state.counters["particles"] = particles;
    // What the library's particle storage takes, against the records of its live particles.
    state.counters["storage_per_record"] =
        static_cast<double>(scene.lib.Particles().StorageBytes()) / (sizeof(Particle) * particles);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * particles);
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

// The floor for memory, where no speed of arithmetic helps: an update's memory traffic with none of its
// work, done as fast as this machine does it. Each block of four particles is read whole and its fields that
// an update changes are written back; each particle's quad gets the same vertex bytes as the update writes
// (12 position bytes and the colour word in each of its four 64-byte vertices), into the same host layout.
// Vertex stores come three ways, and the floor is the fastest of them at each count: plain stores (the
// processor reads each vertex line before it writes into it), the same with the vertex lines and blocks
// fetched ahead as the update fetches them, and streaming stores (32-bit, as SSE2 has them in 32-bit code),
// which skip the read of the line but flush it part-written.
enum class VertexStores { Plain, Prefetched, Streaming };

template <VertexStores kStores>
void BM_MemoryFloor(benchmark::State& state) {
    constexpr std::size_t kLanes = ParticleStore::kLanes;
    constexpr std::size_t kBlockWords = ParticleStore::kBlockWords;
    constexpr std::size_t kAhead = 8; // blocks fetched ahead, as the update does
    // The fields an update writes back: the first vectors of a block, up to and including the life.
    constexpr std::size_t kChangedVectors = kFieldVector[kLife] + 1;
    const auto particles = static_cast<std::uint32_t>(state.range(0));
    const std::size_t blockCount = (particles + kLanes - 1) / kLanes;
    std::vector<std::uint32_t> blocks(blockCount * kBlockWords, 0);
    for (std::uint32_t i = 0; i < particles; ++i) {
        blocks[ParticleStore::WordIndex(kFirstVertexAddress, i)] = Scene::kArray + 4 * kVertexStride * i;
    }
    // The scene's host memory, laid out as the scene's.
    FlatMemory memory(kHostBase, 256 + std::size_t{particles} * 4 * kVertexStride);
    std::uintptr_t origin = 0;
    memory.PlainAddresses(origin);
    const __m128i one = _mm_set1_epi32(1);
    for (auto _ : state) {
        std::uint32_t* block = blocks.data();
        for (std::size_t b = 0; b < blockCount; ++b, block += kBlockWords) {
            const auto* vectors = reinterpret_cast<__m128i*>(block);
            if constexpr (kStores == VertexStores::Prefetched) {
                if (b + kAhead < blockCount) {
                    const char* ahead = reinterpret_cast<const char*>(block + kAhead * kBlockWords);
                    for (std::size_t offset = 0; offset < kBlockWords * 4; offset += 64) {
                        _mm_prefetch(ahead + offset, _MM_HINT_T0);
                    }
                    const std::uint32_t* aheadVertices =
                        block + kAhead * kBlockWords + kFieldVector[kFirstVertexAddress] * kLanes;
                    for (std::size_t l = 0; l < kLanes; ++l) {
                        for (HostAddress k = 0; k < 4; ++k) {
                            _mm_prefetch(
                                reinterpret_cast<const char*>(origin + aheadVertices[l] + kVertexStride * k),
                                _MM_HINT_T1);
                        }
                    }
                }
            }
            __m128i unchanged = _mm_setzero_si128();
            for (std::size_t v = kChangedVectors; v < kBlockFieldCount; ++v) {
                unchanged = _mm_xor_si128(unchanged, _mm_loadu_si128(vectors + v));
            }
            __m128i changed[kChangedVectors];
            for (std::size_t v = 0; v < kChangedVectors; ++v) {
                changed[v] = _mm_add_epi32(_mm_loadu_si128(vectors + v), one);
                _mm_storeu_si128(const_cast<__m128i*>(vectors + v), changed[v]);
            }
            alignas(16) std::uint32_t words[4][kLanes];
            for (int axis = 0; axis < 3; ++axis) {
                _mm_store_si128(reinterpret_cast<__m128i*>(words[axis]), changed[axis]);
            }
            _mm_store_si128(reinterpret_cast<__m128i*>(words[3]), _mm_xor_si128(unchanged, changed[3]));
            const std::uint32_t* firstVertices = block + kFieldVector[kFirstVertexAddress] * kLanes;
            const std::size_t lanes = std::min<std::size_t>(kLanes, particles - b * kLanes);
            for (std::size_t l = 0; l < lanes; ++l) {
                for (HostAddress k = 0; k < 4; ++k) {
                    auto* vertex = reinterpret_cast<int*>(origin + firstVertices[l] + kVertexStride * k);
                    const int x = static_cast<int>(words[0][l] + k), y = static_cast<int>(words[1][l]),
                              z = static_cast<int>(words[2][l]), argb = static_cast<int>(words[3][l]);
                    if constexpr (kStores == VertexStores::Streaming) {
                        _mm_stream_si32(vertex, x);
                        _mm_stream_si32(vertex + 1, y);
                        _mm_stream_si32(vertex + 2, z);
                        _mm_stream_si32(vertex + kVertexColourOffset / 4, argb);
                    } else {
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(vertex), _mm_setr_epi32(x, y, 0, 0));
                        std::memcpy(vertex + 2, &z, 4);
                        std::memcpy(vertex + kVertexColourOffset / 4, &argb, 4);
                    }
                }
            }
        }
        if constexpr (kStores == VertexStores::Streaming) {
            _mm_sfence();
        }
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = particles;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * particles);
}

constexpr int kCounts[] = {1000, 10000, 100000, 1000000};
constexpr std::pair<const char*, VertexStores> kFloorStores[] = {{"plain", VertexStores::Plain},
                                                                 {"prefetched", VertexStores::Prefetched},
                                                                 {"streaming", VertexStores::Streaming}};

BENCHMARK(BM_ScalarMathFloor<false>)->Name("BM_ScalarMathFloor/double");
BENCHMARK(BM_ScalarMathFloor<true>)->Name("BM_ScalarMathFloor/float");

// Keeps every run's ns per particle for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) {
                continue;
            }
            const double particles = run.counters.at("particles");
            // Processor time, not wall time: the build machine is shared, and waiting for it is not our cost.
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            // Of repeated runs the fastest: other work on the machine slows a run, never speeds one up.
            const double ns = seconds * 1e9 / particles;
            const auto [kept, first] = nsPerParticle.try_emplace(run.benchmark_name(), ns);
            if (!first) {
                kept->second = std::min(kept->second, ns);
            }
            if (run.counters.count("storage_per_record") != 0) {
                storagePerRecord[run.benchmark_name()] = run.counters.at("storage_per_record");
            }
        }
    }
    std::map<std::string, double> nsPerParticle;
    std::map<std::string, double> storagePerRecord;
};

} // namespace

int main(int argc, char** argv) {
    for (const auto& [name, stores] : kFloorStores) {
        auto floorBench = stores == VertexStores::Plain        ? BM_MemoryFloor<VertexStores::Plain>
                          : stores == VertexStores::Prefetched ? BM_MemoryFloor<VertexStores::Prefetched>
                                                               : BM_MemoryFloor<VertexStores::Streaming>;
        auto* registered =
            benchmark::RegisterBenchmark((std::string("BM_MemoryFloor/") + name).c_str(), floorBench);
        for (int n : kCounts) {
            registered->Arg(n);
        }
        registered->Unit(benchmark::kMillisecond);
    }
    // The steady scene, the snowfall, and the steady scene seen from inside the cloud.
    const std::tuple<const char*, bool, bool> scenes[] = {
        {"BM_Update/", false, false}, {"BM_Snowfall/", true, false}, {"BM_Inside/", false, true}};
    for (const auto& [scene, snowfall, viewerInside] : scenes) {
        for (MathPath path : kPaths) {
            const std::string name = std::string(scene) + PathName(path);
            auto* registered =
                benchmark::RegisterBenchmark(name.c_str(), UpdateBench, path, snowfall, viewerInside);
            for (int n : kCounts) {
                registered->Arg(n);
            }
            registered->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& r = reporter.nsPerParticle;
    std::printf("\npaths this CPU runs:");
    for (MathPath path : kPaths) {
        if (MathPathAvailable(path)) {
            std::printf(" %s", PathName(path));
        }
    }
    // The floor is the C library's calls as the scalar step makes them (double); the cheaper single-precision
    // sines, cosines and roots (with the double arc cosines) are shown beside it as a stricter yardstick.
    const char* const kFloor = "BM_ScalarMathFloor/double";
    const char* const kFloatFloor = "BM_ScalarMathFloor/float";
    const double floor = r.count(kFloor) ? r.at(kFloor) : 0.0;
    const double floatFloor = r.count(kFloatFloor) ? r.at(kFloatFloor) : 0.0;
    std::printf("\nscalar math floor: %.1f ns per particle (single-precision calls: %.1f ns)\n", floor,
                floatFloor);
    auto ns = [&](const std::string& name) { return r.count(name) ? r.at(name) : 0.0; };
    // A scene's run on one path, as registered above.
    auto sceneNs = [&](const char* scene, MathPath path, int n) {
        return ns(std::string(scene) + "/" + PathName(path) + "/" + std::to_string(n));
    };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const char* scene : {"BM_Update", "BM_Snowfall", "BM_Inside"}) {
        std::printf("\n%s, processor time, ns per particle (ms per update):\n", scene);
        std::printf("%-9s %17s %17s %17s %8s %8s %8s %9s\n", "particles", "scalar", "sse2", "avx2", "sse2/fl",
                    "avx2/fl", "sc/sse2", "sse2/avx2");
        for (int n : kCounts) {
            double pathNs[3];
            for (int i = 0; i < 3; ++i) {
                pathNs[i] = sceneNs(scene, kPaths[i], n);
            }
            std::printf("%-9d", n);
            for (double v : pathNs) {
                std::printf(" %7.1f (%7.2f)", v, v * n * 1e-6);
            }
            std::printf(" %8.2f %8.2f %8.2f %9.2f\n", ratio(pathNs[1], floor), ratio(pathNs[2], floor),
                        ratio(pathNs[0], pathNs[1]), ratio(pathNs[1], pathNs[2]));
        }
    }
    // The memory floor at each count is the fastest of its ways of storing; every path's time over it.
    std::printf(
        "\nmemory floor (the update's memory traffic alone, the fastest way of storing), ns per particle; "
        "each path's time over it:\n%-9s %10s %10s %10s %8s | %-27s | %-27s\n",
        "particles", "plain", "prefetched", "streaming", "floor", "steady: scalar  sse2  avx2",
        "snowfall: scalar  sse2  avx2");
    for (int n : kCounts) {
        double memoryFloor = 0;
        std::printf("%-9d", n);
        for (const auto& [name, stores] : kFloorStores) {
            const double v = ns(std::string("BM_MemoryFloor/") + name + "/" + std::to_string(n));
            std::printf(" %10.1f", v);
            if (v > 0 && (memoryFloor == 0 || v < memoryFloor)) {
                memoryFloor = v;
            }
        }
        std::printf(" %8.1f |", memoryFloor);
        for (const char* scene : {"BM_Update", "BM_Snowfall"}) {
            std::printf("        ");
            for (MathPath path : kPaths) {
                std::printf(" %6.2f", ratio(sceneNs(scene, path, n), memoryFloor));
            }
            std::printf(" |");
        }
        std::printf("\n");
    }
    std::printf("\nsnowfall / steady, processor time:\n%-9s %8s %8s %8s\n", "particles", "scalar", "sse2",
                "avx2");
    for (int n : kCounts) {
        std::printf("%-9d", n);
        for (MathPath path : kPaths) {
            std::printf(" %8.2f", ratio(sceneNs("BM_Snowfall", path, n), sceneNs("BM_Update", path, n)));
        }
        std::printf("\n");
    }
    std::printf("\nparticle storage / size of the live particles' records:\n");
    for (const auto& [name, value] : reporter.storagePerRecord) {
        if (name.ends_with("/1000000")) {
            std::printf("  %-28s %.3f\n", name.c_str(), value);
        }
    }
    benchmark::Shutdown();
    return 0;
}
