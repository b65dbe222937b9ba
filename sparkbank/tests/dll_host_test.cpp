// A stand-in engine: lays out surfaces, vertex arrays and a viewer in its own memory as the engine does,
// loads sparkbank.dll by name and drives its five exports, checking the vertex memory they write.
#include "sparkbank/sparkbank.h"
#include "tests/support/win32/library_calls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace test_support;

// Loads sparkbank.dll once and resolves its five exports by name. Members initialise in
// declaration order, so module has to stay first, because every Exported call reads it. If the
// load fails, Exported yields null for each export and Complete reports false.
struct Library {
    HMODULE module = LoadLibraryA("sparkbank.dll");
    sparkbank::CreateBankFunction createBank =
        Exported<sparkbank::CreateBankFunction>(sparkbank::kCreateBankName);
    sparkbank::AddBankFunction addBank = Exported<sparkbank::AddBankFunction>(sparkbank::kAddBankName);
    sparkbank::DeleteBankFunction deleteBank =
        Exported<sparkbank::DeleteBankFunction>(sparkbank::kDeleteBankName);
    sparkbank::AddParticleFunction addParticle =
        Exported<sparkbank::AddParticleFunction>(sparkbank::kAddParticleName);
    sparkbank::UpdateParticleFunction updateParticle =
        Exported<sparkbank::UpdateParticleFunction>(sparkbank::kUpdateParticleName);

    template <class F>
    F Exported(const char* name) const {
        return module ? ExportOf<F>(module, name) : nullptr;
    }
    bool Complete() const { return createBank && addBank && deleteBank && addParticle && updateParticle; }
};

// The function-local static loads the DLL on first use and shares it across every test. Library
// has no destructor, so the module stays loaded until the process ends.
Library& Dll() {
    static Library lib;
    return lib;
}

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::uint8_t kUntouched = 0x3C;

// A surface object with its vertex array fenced by 64 guard bytes either side.
struct Surface {
    // The address of object is the surface id handed to the DLL. The 32-bit array address is
    // stored at byte 28, and DirtyWord reads the word at byte 64.
    alignas(4) std::uint8_t object[80];
    std::vector<std::uint8_t> region;
    std::uint32_t vertices = 0;

    explicit Surface(std::uint32_t count) {
        std::memset(object, 0x5A, sizeof object);
        Resize(count);
    }
    // Builds a new region of 64 guard bytes, 64 bytes per vertex and 64 more guard bytes, copies
    // the old vertices across and stores the new array address at byte 28. The old buffer is freed
    // when moved goes out of scope. Growing from 4 to 12 vertices gives 128 + 768 = 896 bytes,
    // with guards at 0..63 and 832..895.
    void Resize(std::uint32_t count) { // the engine appends vertices, moving the array
        std::vector<std::uint8_t> moved(128 + 64 * count, kUntouched);
        std::memset(moved.data(), kGuard, 64);
        std::memset(moved.data() + 64 + 64 * count, kGuard, 64);
        if (!region.empty()) {
            std::memcpy(moved.data() + 64, region.data() + 64, 64 * vertices);
        }
        region.swap(moved);
        vertices = count;
        const std::uint32_t array = Address(region.data() + 64);
        std::memcpy(object + 28, &array, 4);
    }
    std::uint32_t Id() const { return Address(object); }
    // Vertex n starts at byte 64 + 64 * n. Axes 0 to 2 are its floats at bytes 0, 4 and 8, and
    // Colour reads the word at byte 24.
    float Coordinate(std::uint32_t n, int axis) const {
        float v;
        std::memcpy(&v, region.data() + 64 + 64 * n + 4 * axis, 4);
        return v;
    }
    std::uint32_t Colour(std::uint32_t n) const {
        std::uint32_t v;
        std::memcpy(&v, region.data() + 64 + 64 * n + 24, 4);
        return v;
    }
    std::uint32_t DirtyWord() const {
        std::uint32_t v;
        std::memcpy(&v, object + 64, 4);
        return v;
    }
    void SetDirtyWord(std::uint32_t v) { std::memcpy(object + 64, &v, 4); }
    // Fails if either fence has lost kGuard, or if any byte of a vertex outside the position (0 to
    // 11) and the colour (24 to 27) no longer holds kUntouched. Any DLL write beyond those two
    // fields therefore shows up here.
    bool FencesIntact() const {
        for (std::uint32_t i = 0; i < 64; ++i) {
            if (region[i] != kGuard || region[64 + 64 * vertices + i] != kGuard) {
                return false;
            }
        }
        for (std::uint32_t n = 0; n < vertices; ++n) {
            for (std::uint32_t b = 12; b < 64; ++b) {
                if ((b < 24 || b >= 28) && region[64 + 64 * n + b] != kUntouched) {
                    return false;
                }
            }
        }
        return true;
    }
};

// The DLL is given the address of words. Place fills words 16 to 18, and a viewer that is never
// placed keeps all three at zero.
struct Viewer {
    alignas(4) float words[19] = {};
    void Place(float x, float y, float z) { words[16] = x, words[17] = y, words[18] = z; }
    std::uint32_t Id() const { return Address(words); }
};

// Emits a plain particle (no motion, white, opaque, size 1, roll 0) with the few given values changed.
struct Emit {
    float x = 0, y = 0, z = 0, red = 255, green = 255, blue = 255, redRate = 0, alpha = 255, alphaRate = 0;
    float size = 1, growth = 1, life = 1000;
    int growthMode = 0;
    // Passes the surface id first and life last, in the 36-argument order of AddParticleFunction,
    // with literal zeros and ones for every argument Emit does not expose. The tests read the
    // result as 1 when a quad was taken and 0 when the bank was full.
    int Into(const Surface& s) const {
        return Dll().addParticle(s.Id(), x, y, z, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, red,
                                 green, blue, redRate, 0, 0, 0, 0, alpha, alphaRate, size, growth, growthMode,
                                 life);
    }
};

class SparkbankDll : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Dll().Complete()) << "sparkbank.dll or one of its exports missing"; }
};

TEST_F(SparkbankDll, BankTakesQuadsNewestFirstAndParksThem) {
    Surface s(8);
    Viewer viewer;
    // Eight vertices make two quads. Creating the bank parks every vertex with colour 0x00FFFFFF,
    // which is white with a zero top (alpha) byte.
    EXPECT_EQ(Dll().createBank(s.Id(), 8, viewer.Id()), 0);
    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(s.Colour(n), 0x00FFFFFFu);
    }
    Emit e;
    e.x = 10, e.y = 20, e.z = 30;
    // The first particle takes the last quad (vertices 4 to 7), the second takes the first quad,
    // and a third finds none free.
    EXPECT_EQ(e.Into(s), 1);
    EXPECT_EQ(s.Coordinate(4, 0), 9.0f); // vertex 4 at (x - 1, y + 1, z)
    EXPECT_EQ(s.Coordinate(4, 1), 21.0f);
    EXPECT_EQ(s.Coordinate(6, 0), 11.0f); // vertex 6 at (x + 1, y - 1, z)
    EXPECT_EQ(s.Coordinate(6, 1), 19.0f);
    EXPECT_EQ(e.Into(s), 1);
    EXPECT_EQ(s.Coordinate(0, 0), 9.0f);
    EXPECT_EQ(e.Into(s), 0);
    EXPECT_TRUE(s.FencesIntact());
    EXPECT_EQ(Dll().deleteBank(s.Id()), 0);
}

TEST_F(SparkbankDll, UpdateFacesTheViewerAndCountsLife) {
    Surface s(4);
    Viewer viewer;
    Dll().createBank(s.Id(), 4, viewer.Id());
    Emit e;
    // With the viewer left at the origin, life 3 keeps this particle live through exactly three
    // updates.
    e.x = 1, e.z = 1, e.life = 3;
    e.red = 10, e.green = 20, e.blue = 30, e.alpha = 40, e.alphaRate = 0.5f, e.redRate = 2;
    ASSERT_EQ(e.Into(s), 1);
    // Setting every bit first shows that the update itself writes zero to the surface's word at
    // byte 64.
    s.SetDirtyWord(0xFFFFFFFF);
    EXPECT_EQ(Dll().updateParticle(), 1);
    EXPECT_EQ(s.DirtyWord(), 0u);
    const float expected[4][3] = {{1.3503f, 0.4950f, 0.6503f},
                                  {1.3497f, -0.4950f, 0.6497f},
                                  {0.6497f, -0.4950f, 1.3497f},
                                  {0.6503f, 0.4950f, 1.3503f}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(s.Coordinate(k, axis), expected[k][axis], 1e-4) << k << " " << axis;
        }
        EXPECT_EQ(s.Colour(k), 0x280C141Eu); // alpha 40.5 -> 40 (halves to even), red 12, green 20, blue 30
    }
    EXPECT_EQ(Dll().updateParticle(), 1);
    EXPECT_EQ(s.Colour(0), 0x290E141Eu); // alpha 41, red 14
    EXPECT_EQ(Dll().updateParticle(), 1);
    // The fourth update finds the particle dead, counts nothing live and parks all four vertices
    // again.
    EXPECT_EQ(Dll().updateParticle(), 0);
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(s.Colour(k), 0x00FFFFFFu);
    }
    EXPECT_TRUE(s.FencesIntact());
    Dll().deleteBank(s.Id());
}

TEST_F(SparkbankDll, AddBankFollowsTheMovedArray) {
    Surface s(4);
    Viewer viewer;
    viewer.Place(0, 0, -10);
    Dll().createBank(s.Id(), 4, viewer.Id());
    ASSERT_EQ(Emit{}.Into(s), 1);
    Dll().updateParticle();
    const std::vector<std::uint8_t> old = s.region;
    // After the array moves, AddBank with 2 adds the quads at vertices 4 and 8 and parks them,
    // while the particle in quad 0 keeps being counted as live.
    s.Resize(12);
    EXPECT_EQ(Dll().addBank(s.Id(), 2), 0);
    EXPECT_EQ(s.Colour(4), 0x00FFFFFFu);
    EXPECT_EQ(s.Colour(8), 0x00FFFFFFu);
    EXPECT_EQ(Dll().updateParticle(), 1);
    EXPECT_EQ(s.Colour(0), 0xFFFFFFFFu);
    // Two more particles fit now; a fourth does not.
    EXPECT_EQ(Emit{}.Into(s), 1);
    EXPECT_EQ(Emit{}.Into(s), 1);
    EXPECT_EQ(Emit{}.Into(s), 0);
    EXPECT_TRUE(s.FencesIntact());
    Dll().deleteBank(s.Id());
}

TEST_F(SparkbankDll, ManyCallsKeepTheStackAndMemoryIntact) {
    Surface a(64), b(8);
    Viewer viewer;
    viewer.Place(3, 4, 5);
    Dll().createBank(a.Id(), 64, viewer.Id());
    Dll().createBank(b.Id(), 8, viewer.Id());
    // The updates each particle has left, per bank: one emitted with life L is live through L updates and
    // dies in the next (its alpha, fading by 20 an update, stays far above the threshold that long).
    std::vector<int> livesA, livesB;
    // Every third call emits into b, which holds 2 quads; a holds 16. An emit into a bank that
    // lives shows as full must return 0. After each emit every entry loses one and entries below
    // zero drop. So call 4, with life 4, is still counted after four updates, while call 0, with
    // life 0, is not counted even by the update right after it.
    for (int call = 0; call < 300; ++call) {
        Emit e;
        e.x = static_cast<float>(call % 7), e.y = 4, e.z = static_cast<float>(call % 3) + 5;
        e.life = static_cast<float>(call % 5);
        e.size = static_cast<float>(call % 4);
        e.growth = 1.5f;
        e.growthMode = call % 2;
        e.alphaRate = -20;
        const bool intoB = call % 3 == 0;
        std::vector<int>& lives = intoB ? livesB : livesA;
        const bool fits = lives.size() < (intoB ? 2u : 16u);
        ASSERT_EQ(e.Into(intoB ? b : a), fits ? 1 : 0) << "call " << call;
        if (fits) {
            lives.push_back(call % 5);
        }
        for (std::vector<int>* bank : {&livesA, &livesB}) {
            for (int& left : *bank) {
                --left;
            }
            std::erase_if(*bank, [](int left) { return left < 0; });
        }
        ASSERT_EQ(Dll().updateParticle(), static_cast<int>(livesA.size() + livesB.size())) << "call " << call;
    }
    // A vertex is skipped only when it is parked with a zero coordinate. Every other coordinate
    // must be finite, including those of particles emitted with size 0 on every fourth call.
    for (const Surface* s : {&a, &b}) {
        EXPECT_TRUE(s->FencesIntact());
        for (std::uint32_t n = 0; n < s->vertices; ++n) {
            for (int axis = 0; axis < 3; ++axis) {
                const float v = s->Coordinate(n, axis);
                if (s->Colour(n) != 0x00FFFFFFu || v != 0) {
                    EXPECT_TRUE(std::isfinite(v));
                }
            }
        }
    }
    Dll().deleteBank(a.Id());
    Dll().deleteBank(b.Id());
    EXPECT_EQ(Dll().updateParticle(), 0);
}

} // namespace
