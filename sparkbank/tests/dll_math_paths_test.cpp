// The real DLL's update paths: each path this CPU runs (forced through SPARKBANK_MATH_PATH, read when the
// DLL loads) writes every coordinate within 2 float ulps of the scalar path and the same colours, and no
// path depends on the host's floating-point settings or changes them.
#include "sparkbank/sparkbank.h"
#include "tests/support/win32/library_calls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace test_support;

// The x87 control word and MXCSR a host runs with.
struct FloatSettings {
    std::uint16_t x87;
    std::uint32_t mxcsr;
};

FloatSettings Current() {
    FloatSettings s{};
    asm volatile("fnstcw %0" : "=m"(s.x87));
    asm volatile("stmxcsr %0" : "=m"(s.mxcsr));
    return s;
}

void Apply(const FloatSettings& s) {
    asm volatile("fldcw %0" : : "m"(s.x87) : "memory");
    asm volatile("ldmxcsr %0" : : "m"(s.mxcsr) : "memory");
}

// A Direct3D host's x87 (single precision, otherwise the default) with SSE rounding towards zero and
// flushing denormals.
constexpr FloatSettings kDirect3DStyle{0x007F, 0x7F80 | 0x8000};

constexpr int kQuads = 1024;
constexpr int kUpdates = 3;

// Loads the DLL with the given path requested, emits kQuads random particles into one bank and returns every
// vertex's position and colour after each of kUpdates updates. Settings, when given, are the host's during
// every call, and must be unchanged after each.
std::vector<std::uint32_t> RunScenario(const char* path, const FloatSettings* settings = nullptr) {
    SetEnvironmentVariableA("SPARKBANK_MATH_PATH", path);
    HMODULE module = LoadLibraryA("sparkbank.dll");
    SetEnvironmentVariableA("SPARKBANK_MATH_PATH", nullptr);
    EXPECT_NE(module, nullptr);
    if (module == nullptr) {
        return {};
    }
    const auto createBank = ExportOf<sparkbank::CreateBankFunction>(module, sparkbank::kCreateBankName);
    const auto deleteBank = ExportOf<sparkbank::DeleteBankFunction>(module, sparkbank::kDeleteBankName);
    const auto addParticle = ExportOf<sparkbank::AddParticleFunction>(module, sparkbank::kAddParticleName);
    const auto update = ExportOf<sparkbank::UpdateParticleFunction>(module, sparkbank::kUpdateParticleName);

    alignas(4) std::uint8_t surface[80] = {};
    std::vector<std::uint8_t> vertices(64 * 4 * kQuads);
    const std::uint32_t array = Address(vertices.data());
    std::memcpy(surface + 28, &array, 4);
    alignas(4) float viewer[19] = {};
    viewer[16] = 3.5f, viewer[17] = -2.0f, viewer[18] = -40.0f;

    const FloatSettings host = Current();
    auto call = [&](auto&& f) {
        if (settings != nullptr) {
            Apply(*settings);
        }
        f();
        const FloatSettings after = Current();
        if (settings != nullptr) {
            EXPECT_EQ(after.x87, settings->x87) << path;
            EXPECT_EQ(after.mxcsr & 0xFFC0, settings->mxcsr & 0xFFC0) << path; // control bits, not flags
        }
        Apply(host);
    };
    call([&] { createBank(Address(surface), 4 * kQuads, Address(viewer)); });
    std::mt19937 rng(4242);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < kQuads; ++i) {
        const float x = uniform(-50, 50), y = uniform(-50, 50), z = uniform(-50, 50);
        const float pitch = uniform(-180, 180), yaw = uniform(-180, 180);
        const float speedX = uniform(-1, 1), speedY = uniform(-1, 1), speedZ = uniform(-1, 1);
        const float damp = uniform(0.9f, 1.0f), pitchRate = uniform(-0.2f, 0.2f),
                    yawRate = uniform(-0.2f, 0.2f);
        const float red = uniform(0, 255), green = uniform(0, 255), blue = uniform(0, 255);
        const float roll = uniform(0, 360), rollRate = uniform(-20, 20), alpha = uniform(50, 255);
        const float size = uniform(0.1f, 5), growth = uniform(0.95f, 1.05f);
        const int growthMode = i % 2;
        // Particles at the viewer's x (yaw cosine from dz alone) and straight above it (h = 0) now and then.
        const float px = i % 13 == 0 ? viewer[16] : x;
        const float pz = i % 29 == 0 ? viewer[18] : z;
        call([&] {
            addParticle(Address(surface), px, y, pz, pitch, yaw, i % 29 == 0 ? 0 : speedX, speedY,
                        i % 29 == 0 ? 0 : speedZ, damp, damp, damp, pitchRate, yawRate, 0.001f, -0.001f,
                        0.01f, 0.02f, 0, 0, -0.001f, 0, red, green, blue, 1.5f, -0.5f, 0.25f, roll, rollRate,
                        alpha, -1.25f, size, growth, growthMode, 1000);
        });
    }
    std::vector<std::uint32_t> written;
    for (int u = 0; u < kUpdates; ++u) {
        int live = 0;
        call([&] { live = update(); });
        EXPECT_EQ(live, kQuads) << path;
        for (int v = 0; v < 4 * kQuads; ++v) {
            std::uint32_t words[4];
            std::memcpy(words, vertices.data() + 64 * v, 12);
            std::memcpy(words + 3, vertices.data() + 64 * v + 24, 4);
            written.insert(written.end(), words, words + 4);
        }
    }
    call([&] { deleteBank(Address(surface)); });
    FreeLibrary(module);
    return written;
}

std::int64_t UlpDistance(std::uint32_t a, std::uint32_t b) {
    auto ordered = [](std::uint32_t bits) {
        return (bits & 0x80000000u) != 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFFu)
                                         : static_cast<std::int64_t>(bits);
    };
    return ordered(a) > ordered(b) ? ordered(a) - ordered(b) : ordered(b) - ordered(a);
}

std::vector<const char*> PathsThisCpuRuns() {
    __builtin_cpu_init();
    std::vector<const char*> paths = {"scalar"};
    if (__builtin_cpu_supports("sse2")) {
        paths.push_back("sse2");
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        paths.push_back("avx2");
    }
    return paths;
}

TEST(SparkbankMathPaths, EveryPathStaysWithinTwoUlpsOfTheScalarPath) {
    const std::vector<std::uint32_t> reference = RunScenario("scalar");
    ASSERT_EQ(reference.size(), std::size_t{kUpdates} * 4 * kQuads * 4);
    for (const char* path : PathsThisCpuRuns()) {
        const std::vector<std::uint32_t> written = RunScenario(path);
        ASSERT_EQ(written.size(), reference.size()) << path;
        std::int64_t worst = 0;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (i % 4 == 3) {
                ASSERT_EQ(written[i], reference[i]) << path << " colour of vertex " << i / 4;
            } else {
                const std::int64_t d = UlpDistance(written[i], reference[i]);
                worst = d > worst ? d : worst;
                ASSERT_LE(d, 2) << path << " word " << i;
            }
        }
        RecordProperty(std::string("worst_ulps_") + path, static_cast<int>(worst));
    }
}

// The x87 state a host runs with around a call: its control word and status flags.
struct X87State {
    std::uint16_t control;
    std::uint16_t status;
};

// Runs `call` with the host's x87 control word and status flags set to `host`, and returns the status word
// read right after it. The harness's own state (everything masked, flags clear) is back before anything else
// can touch the x87 unit, so that a flag the call left pending cannot trap here.
template <class F>
std::uint16_t StatusAfter(const X87State& host, F&& call) {
    std::uint32_t environment[7];
    asm volatile("fnstenv %0" : "=m"(environment));
    environment[0] = (environment[0] & 0xFFFF0000u) | host.control;
    environment[1] = (environment[1] & 0xFFFF0000u) | host.status;
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
    call();
    std::uint16_t status = 0;
    const std::uint16_t masked = 0x027F;
    asm volatile("fnstsw %0\n\tfnclex\n\tfldcw %1" : "=m"(status) : "m"(masked) : "memory");
    return status;
}

// A host's x87 status word reads the same after every call as before it: the library's own flags never
// reach it. Each path runs, the scalar one on the x87 unit; hosts with every exception masked (flags clear,
// or flags of their own already raised) and with every exception unmasked, where a flag left pending would
// trap at the host's next x87 instruction.
TEST(SparkbankMathPaths, TheHostsX87StatusWordIsKept) {
    constexpr X87State kHosts[] = {{0x027F, 0x0000}, {0x027F, 0x0024}, {0x0240, 0x0000}};
    for (const char* path : PathsThisCpuRuns()) {
        SetEnvironmentVariableA("SPARKBANK_MATH_PATH", path);
        HMODULE module = LoadLibraryA("sparkbank.dll");
        SetEnvironmentVariableA("SPARKBANK_MATH_PATH", nullptr);
        ASSERT_NE(module, nullptr);
        const auto createBank = ExportOf<sparkbank::CreateBankFunction>(module, sparkbank::kCreateBankName);
        const auto deleteBank = ExportOf<sparkbank::DeleteBankFunction>(module, sparkbank::kDeleteBankName);
        const auto addParticle =
            ExportOf<sparkbank::AddParticleFunction>(module, sparkbank::kAddParticleName);
        const auto update =
            ExportOf<sparkbank::UpdateParticleFunction>(module, sparkbank::kUpdateParticleName);
        alignas(4) std::uint8_t surface[80] = {};
        std::vector<std::uint8_t> vertices(64 * 4 * 16);
        const std::uint32_t array = Address(vertices.data());
        std::memcpy(surface + 28, &array, 4);
        alignas(4) float viewer[19] = {};
        viewer[18] = -30.0f;
        for (const X87State& host : kHosts) {
            const std::string name = std::string(path) + " control " + std::to_string(host.control) +
                                     " status " + std::to_string(host.status);
            EXPECT_EQ(StatusAfter(host, [&] { createBank(Address(surface), 64, Address(viewer)); }),
                      host.status)
                << name;
            for (int i = 0; i < 6; ++i) {
                const std::uint16_t status = StatusAfter(host, [&] {
                    addParticle(Address(surface), 1.5f * i, 0.3f, 2.0f, 33, 71, 0.1f, 0.2f, 0.3f, 0.99f,
                                0.98f, 0.97f, 0.01f, 0.02f, 0, 0, 0.01f, 0, 0, 0, -0.001f, 0, 200, 100, 50,
                                0.3f, 0.2f, 0.1f, 17, 3, 250, -0.7f, 1.3f, 1.01f, i % 2, 3);
                });
                EXPECT_EQ(status, host.status) << name;
            }
            for (int u = 0; u < 5; ++u) { // the last two find every particle dead
                EXPECT_EQ(StatusAfter(host, [&] { update(); }), host.status) << name << " update " << u;
            }
            EXPECT_EQ(StatusAfter(host, [&] { deleteBank(Address(surface)); }), host.status) << name;
        }
        FreeLibrary(module);
    }
}

// AddParticle_tm called with its 36 arguments as plain words, so that the caller never loads a float itself:
// an x87 load of a signalling NaN or a denormal would raise a flag in the caller's own environment.
template <std::size_t... I>
int AddParticleWords(sparkbank::AddParticleFunction addParticle, const std::uint32_t (&words)[36],
                     std::index_sequence<I...>) {
    using Words = int(__stdcall*)(decltype(I, std::uint32_t{})...);
    return reinterpret_cast<Words>(reinterpret_cast<void*>(addParticle))(words[I]...);
}

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Whatever values the host passes, its x87 flags stay as they were: a signalling NaN or a denormal in any
// float argument raises a flag only inside the library's own environment.
TEST(SparkbankMathPaths, AddParticleArgumentsRaiseNoFlagInTheHost) {
    HMODULE module = LoadLibraryA("sparkbank.dll");
    ASSERT_NE(module, nullptr);
    const auto createBank = ExportOf<sparkbank::CreateBankFunction>(module, sparkbank::kCreateBankName);
    const auto deleteBank = ExportOf<sparkbank::DeleteBankFunction>(module, sparkbank::kDeleteBankName);
    const auto addParticle = ExportOf<sparkbank::AddParticleFunction>(module, sparkbank::kAddParticleName);
    alignas(4) std::uint8_t surface[80] = {};
    std::vector<std::uint8_t> vertices(64 * 4 * 80);
    const std::uint32_t array = Address(vertices.data());
    std::memcpy(surface + 28, &array, 4);
    alignas(4) float viewer[19] = {};
    createBank(Address(surface), static_cast<int>(vertices.size() / 64), Address(viewer));

    constexpr std::size_t kGrowthModeArgument = 34;
    constexpr struct {
        const char* name;
        std::uint32_t bits;
    } kHostileValues[] = {{"signalling NaN", 0x7FA00000u}, {"denormal", 0x00000001u}};
    constexpr X87State kMaskedHost{0x027F, 0x0000};
    for (const auto& hostile : kHostileValues) {
        for (std::size_t argument = 1; argument < 36; ++argument) {
            if (argument == kGrowthModeArgument) {
                continue;
            }
            std::uint32_t words[36];
            words[0] = Address(surface);
            for (std::size_t i = 1; i < 36; ++i) {
                words[i] = Bits(0.5f);
            }
            words[kGrowthModeArgument] = 1;
            words[argument] = hostile.bits;
            int emitted = -1;
            const std::uint16_t status = StatusAfter(kMaskedHost, [&] {
                emitted = AddParticleWords(addParticle, words, std::make_index_sequence<36>{});
            });
            EXPECT_EQ(status & 0x3F, 0) << hostile.name << " as argument " << argument;
            EXPECT_EQ(emitted, sparkbank::kEmitted) << hostile.name << " as argument " << argument;
        }
    }
    deleteBank(Address(surface));
    FreeLibrary(module);
}

TEST(SparkbankMathPaths, TheHostsFloatSettingsNeitherChangeNorSufferTheUpdate) {
    for (const char* path : PathsThisCpuRuns()) {
        const std::vector<std::uint32_t> plain = RunScenario(path);
        const std::vector<std::uint32_t> direct3DStyle = RunScenario(path, &kDirect3DStyle);
        ASSERT_FALSE(plain.empty());
        EXPECT_TRUE(plain == direct3DStyle) << path;
    }
}

} // namespace
