/*
 * Tests the library's per-frame update through a fake host: UpdateParticles returns how many
 * particles are still live, clears the dirty word of each bank's surface, paints each live
 * particle's quad, parks a dead particle's quad transparent and hands its quad back to the free
 * list. Each test builds a bank, adds particles with AddParticle, calls UpdateParticles one or
 * more times, and reads back vertices through the host or particle state through Particles().
 * Cases that depend on arithmetic are repeated for every math path the CPU can run. SparkRandom is
 * checked for when it reads its tick source and for how it spreads its draws.
 */
#include "sparkbank/core/spark_random.h"
#include "sparkbank/tests/fake_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace sparkbank;
using namespace sparkbank::testing;

namespace {

// Returns a copy of the particle in the store; the EXPECT_EQ reports a count other than one
// without stopping the test. With several particles the last one visited wins, and with none a
// zero-initialised particle comes back.
Particle Only(const SparkBank& lib) {
    EXPECT_EQ(lib.Particles().Count(), 1u);
    Particle only{};
    lib.Particles().ForEach([&](const Particle& p) { only = p; });
    return only;
}

// One bank of `quads` quads with the viewer far away along -z.
struct OneBank {
    // Declared before surface, so the host is fully constructed by the time MakeSurface runs in
    // the initialiser list.
    FakeHost host;
    HostAddress surface;
    // A quad takes four vertices, so the surface holds 4 * quads of them; the viewer is placed
    // before CreateBank is handed host.viewer.
    explicit OneBank(std::uint32_t quads = 1) : surface(host.MakeSurface(4 * quads)) {
        host.SetViewer(0, 0, -100);
        host.lib.CreateBank(surface, static_cast<std::int32_t>(4 * quads), host.viewer);
    }
};

// Comparing the memory's load and store counters shows that with no bank the update touches no
// host memory at all.
TEST(Update, BeforeAnyBankReadsNothingAndReturnsZero) {
    FakeHost host;
    const std::size_t loads = host.memory.Loads(), stores = host.memory.Stores();
    EXPECT_EQ(host.lib.UpdateParticles(), 0u);
    EXPECT_EQ(host.memory.Loads(), loads);
    EXPECT_EQ(host.memory.Stores(), stores);
}

// The surface named bare has no bank, so its dirty word keeps 0xFFFFFFFF, while both banked
// surfaces are cleared even though neither holds a particle.
TEST(Update, ClearsEveryBankSurfacesWordEvenWithoutParticles) {
    FakeHost host;
    const HostAddress a = host.MakeSurface(4), b = host.MakeSurface(4), bare = host.MakeSurface(4);
    host.lib.CreateBank(a, 4, host.viewer);
    host.lib.CreateBank(b, 4, host.viewer);
    for (HostAddress s : {a, b, bare}) {
        host.SetDirtyWord(s, 0xFFFFFFFF);
    }
    EXPECT_EQ(host.lib.UpdateParticles(), 0u);
    EXPECT_EQ(host.DirtyWord(a), 0u);
    EXPECT_EQ(host.DirtyWord(b), 0u);
    EXPECT_EQ(host.DirtyWord(bare), 0xFFFFFFFFu);
}

// A life of 3 keeps the particle live and painted opaque white through three calls; the fourth
// call is the one that kills it.
TEST(Update, LifeCountsUpdatesAndTheDeadQuadIsParkedTransparent) {
    OneBank bank;
    Emission e = PlainEmission(3, 4, 5);
    e.life = 3;
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
    for (int call = 1; call <= 3; ++call) {
        EXPECT_EQ(bank.host.lib.UpdateParticles(), 1u) << call;
        EXPECT_EQ(bank.host.Vertex(bank.surface, 0).argb, 0xFFFFFFFFu) << call;
    }
    EXPECT_EQ(bank.host.lib.UpdateParticles(), 0u);
    // Vertex k lands at (x + t, y + t, z - t), t = r k with r drawn from 0..10; vertex 0 on the position.
    for (std::uint32_t k = 0; k < 4; ++k) {
        const VertexView v = bank.host.Vertex(bank.surface, k);
        EXPECT_EQ(v.argb, kTransparentWhite) << k;
        const float t = v.x - 3;
        EXPECT_EQ(v.y - 4, t) << k;
        EXPECT_EQ(5 - v.z, t) << k;
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 10.0f * k);
        // For k = 0 the bound of 10 * k forces t to 0, and the divisor becomes 1 so that fmod
        // never divides by zero.
        EXPECT_EQ(std::fmod(t, static_cast<float>(k == 0 ? 1 : k)), 0.0f) << k;
    }
    // The quad is free again.
    EXPECT_EQ(bank.host.lib.FreeQuads().Count(), 1u);
    // Adding again succeeds only because the dead particle's quad went back on the free list.
    EXPECT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
}

TEST(Update, LifeZeroDiesUnseenAndAFadedParticleDies) {
    struct Case {
        float life, alpha, alphaRate;
        std::uint32_t paintedAlpha; // after the first call, 0 when the particle already died
        std::uint32_t liveAfterFirst;
    };
    // Traced: life 0 dies on the first call and is never painted; alpha 10 with rate -5 is painted
    // at alpha 5 and dies on the second call when it reaches 0; alpha 0.009 is under the fade
    // threshold and dies on the first call.
    for (const Case& c : {Case{0, 255, 0, 0, 0}, Case{100, 10, -5, 5, 1}, Case{100, 0.009f, 0, 0, 0}}) {
        OneBank bank;
        Emission e = PlainEmission();
        e.life = c.life;
        e.alpha = c.alpha;
        e.alphaRate = c.alphaRate;
        ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
        EXPECT_EQ(bank.host.lib.UpdateParticles(), c.liveAfterFirst) << c.life << " " << c.alpha;
        const std::uint32_t argb = bank.host.Vertex(bank.surface, 1).argb;
        EXPECT_EQ(argb >> 24, c.paintedAlpha);
        if (c.liveAfterFirst == 1) {
            EXPECT_EQ(argb & 0xFFFFFFu, 0xFFFFFFu);
            EXPECT_EQ(bank.host.lib.UpdateParticles(), 0u); // alpha reaches 0 and the particle dies
            EXPECT_EQ(bank.host.Vertex(bank.surface, 1).argb, kTransparentWhite);
        } else {
            EXPECT_EQ(argb, kTransparentWhite);
        }
    }
}

// The fade threshold is 0.01 in double precision: the float nearest it (0.0099999998) is below it and dies,
// the next float up lives; on every path.
TEST(Update, AlphaBelowTheFadeThresholdInDoublePrecisionDies) {
    // Paths the CPU cannot run are skipped, so on an older CPU only the scalar path is checked.
    for (MathPath path : {MathPath::Scalar, MathPath::Sse2, MathPath::Avx2}) {
        if (!MathPathAvailable(path)) {
            continue;
        }
        for (const auto& [alpha, live] : {std::pair{0.0099999998f, 0u}, std::pair{0.010000001f, 1u}}) {
            OneBank bank;
            bank.host.lib.SetMathPath(path);
            Emission e = PlainEmission();
            e.alpha = alpha;
            ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
            EXPECT_EQ(bank.host.lib.UpdateParticles(), live) << alpha << " path " << static_cast<int>(path);
        }
    }
}

// Deaths anywhere in the list leave the survivors in their order, and new particles follow them.
TEST(Update, SurvivorsKeepTheirOrderAndNewParticlesFollow) {
    // Twelve quads for ten particles, so two quads are spare and the free list is never empty
    // here.
    for (MathPath path : {MathPath::Scalar, MathPath::Sse2, MathPath::Avx2}) {
        if (!MathPathAvailable(path)) {
            continue;
        }
        OneBank bank(12);
        bank.host.lib.SetMathPath(path);
        const float lives[] = {1, 0, 5, 5, 0, 0, 5, 1, 5, 0};
        for (float life : lives) {
            Emission e = PlainEmission();
            e.life = life;
            ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e)); // quads 44, 40, ... 8 in list order
        }
        auto order = [&] {
            std::vector<std::int32_t> firstVertices;
            bank.host.lib.Particles().ForEach(
                [&](const Particle& p) { firstVertices.push_back(p.firstVertex); });
            return firstVertices;
        };
        // Traced: the particles with life 0 at list positions 1, 4, 5 and 9 hold quads 40, 28, 24
        // and 8 and die, which leaves six survivors; each life-1 particle lives through this call.
        EXPECT_EQ(bank.host.lib.UpdateParticles(), 6u);
        EXPECT_EQ(order(), (std::vector<std::int32_t>{44, 36, 32, 20, 16, 12}));
        // The next two take the quads of the last two to die, and go last.
        ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, PlainEmission()));
        ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, PlainEmission()));
        EXPECT_EQ(bank.host.lib.UpdateParticles(), 6u);
        // The two new particles took quads 8 and then 24 and were appended after the survivors;
        // the second call then kills the two life-1 particles on quads 44 and 16.
        EXPECT_EQ(order(), (std::vector<std::int32_t>{36, 32, 20, 12, 8, 24}));
    }
}

// A field of the only particle after each of several calls.
struct Sequence {
    const char* name;
    std::function<void(Emission&)> setUp;
    std::function<float(const Particle&)> field;
    std::vector<float> expected;
};

TEST(Update, StateSequences) {
    // Worked numbers: damping 0.5 cuts speed 0.5 to 0.25 before the move, so x is 0.25 and then
    // 0.25 + 0.125; the drift velocity gains 0.5 before y moves, so y is 1.5 and then 1.5 + 2; the
    // pitch rate gains 0.01 before the pitch, so pitch is 0.11 and then 0.11 + 0.12. The roll
    // values are multiples of 1.57077, which is 90 degrees with pi taken as 3.14154.
    const std::vector<Sequence> sequences = {
        {"red saturates",
         [](Emission& e) { e.red = 250, e.redRate = 10; },
         [](const Particle& p) { return p.red; },
         {255, 255}},
        {"blue floors",
         [](Emission& e) { e.blue = 3, e.blueRate = -5; },
         [](const Particle& p) { return p.blue; },
         {0, 0}},
        {"alpha saturates",
         [](Emission& e) { e.alpha = 250, e.alphaRate = 10; },
         [](const Particle& p) { return p.alpha; },
         {255, 255}},
        {"damping before the move",
         [](Emission& e) { e.speedX = 0.5f, e.dampX = 0.5f; },
         [](const Particle& p) { return p.x; },
         {0.25f, 0.375f}},
        {"negative speed undamped",
         [](Emission& e) { e.speedX = -1, e.dampX = 0.5f; },
         [](const Particle& p) { return p.x; },
         {-1, -2}},
        {"drift accelerates",
         [](Emission& e) { e.velY = 1, e.accY = 0.5f; },
         [](const Particle& p) { return p.y; },
         {1.5f, 3.5f}},
        {"plain growth",
         [](Emission& e) { e.size = 2, e.growth = 1.1f; },
         [](const Particle& p) { return p.size; },
         {2.2f, 2.42f}},
        {"tapered growth 1 holds",
         [](Emission& e) { e.size = 3, e.growthMode = 1; },
         [](const Particle& p) { return p.size; },
         {3, 3}},
        {"tapered growth slows",
         [](Emission& e) { e.growth = 2, e.growthMode = 1; },
         [](const Particle& p) { return p.size; },
         {2, 2 * (std::sqrt(0.5f) + 1)}},
        {"tapered from size 0 stays 0",
         [](Emission& e) { e.size = 0, e.growth = 2, e.growthMode = 1; },
         [](const Particle& p) { return p.size; },
         {0, 0}},
        {"pitch rate accelerates",
         [](Emission& e) { e.pitchRate = 0.1f, e.pitchAccel = 0.01f; },
         [](const Particle& p) { return p.pitch; },
         {0.11f, 0.23f}},
        {"roll rate in degrees",
         [](Emission& e) { e.rollDegrees = 45, e.rollRateDegrees = 90; },
         [](const Particle& p) { return p.roll; },
         {1.57077f, 3.14154f}},
    };
    for (const Sequence& s : sequences) {
        OneBank bank;
        Emission e = PlainEmission();
        s.setUp(e);
        ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
        for (std::size_t call = 0; call < s.expected.size(); ++call) {
            ASSERT_EQ(bank.host.lib.UpdateParticles(), 1u);
            // The particle is read again after every call, so each expected value is the state
            // after that many updates.
            EXPECT_NEAR(s.field(Only(bank.host.lib)), s.expected[call], 1e-5)
                << s.name << " call " << call + 1;
        }
    }
}

TEST(Update, TurnedSpeedFollowsPitchThenYaw) {
    OneBank bank;
    Emission e = PlainEmission();
    e.speedZ = 1;
    e.pitchDegrees = -90; // pitch about x turns +z towards +y
    e.yawDegrees = 0;
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
    // Pitch -90 degrees converts to 1.57077 radians rather than exactly pi/2, so z keeps a small
    // cosine instead of 0.
    bank.host.lib.UpdateParticles();
    const Particle& p = Only(bank.host.lib);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, std::sin(1.5707700), 1e-5); // y += -speedZ * sin(pitch)
    EXPECT_NEAR(p.z, std::cos(1.5707700), 1e-5);

    OneBank yawed;
    Emission f = PlainEmission();
    f.speedX = 1;
    f.yawDegrees = 90;
    ASSERT_TRUE(yawed.host.lib.AddParticle(yawed.surface, f));
    yawed.host.lib.UpdateParticles();
    EXPECT_NEAR(Only(yawed.host.lib).z, 1, 1e-5); // x += speedX cos(yaw), z += speedX sin(yaw)
    EXPECT_NEAR(Only(yawed.host.lib).x, 0, 1e-4);
}

TEST(Update, QuadFacesAViewerAtTheOrigin) {
    OneBank bank;
    bank.host.SetViewer(0, 0, 0);
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, PlainEmission(1, 0, 1)));
    bank.host.lib.UpdateParticles();
    // The particle sits at (1, 0, 1): the corners lie 0.495 above and below it in y and offset
    // nearly along (1, 0, -1), across the line to the viewer. Each corner is 0.7 from the centre.
    const float expected[4][3] = {{1.3503f, 0.4950f, 0.6503f},
                                  {1.3497f, -0.4950f, 0.6497f},
                                  {0.6497f, -0.4950f, 1.3497f},
                                  {0.6503f, 0.4950f, 1.3503f}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        const VertexView v = bank.host.Vertex(bank.surface, k);
        EXPECT_NEAR(v.x, expected[k][0], 1e-4) << k;
        EXPECT_NEAR(v.y, expected[k][1], 1e-4) << k;
        EXPECT_NEAR(v.z, expected[k][2], 1e-4) << k;
        EXPECT_EQ(v.argb, 0xFFFFFFFFu);
    }
}

// The ties 2.5 and 0.5 go down to 2 and 0 while 3.5 goes up to 4, so the rounding takes ties to
// even rather than always up.
TEST(Update, ColourChannelsRoundHalvesToEven) {
    OneBank bank;
    Emission e = PlainEmission();
    e.alpha = 2.5f;   // -> 2
    e.red = 3.5f;     // -> 4
    e.green = 100.4f; // -> 100
    e.blue = 0.5f;    // -> 0
    e.life = 5;
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
    bank.host.lib.UpdateParticles();
    EXPECT_EQ(bank.host.Vertex(bank.surface, 2).argb, MakeArgb(2, 4, 100, 0));
}

// A reach of 1.4 for size 2 matches the 0.7 per unit of size seen in the facing test above, so the
// fallback facing keeps the corners the same distance from the centre.
TEST(Update, DegenerateFacingKeepsCornersFiniteAndAtTheirReach) {
    struct Case {
        const char* name;
        float x, y, z;
    };
    // Viewer at (0, 0, 0): the particle on it, straight above, straight below, and at dx = 0.
    for (const Case& c : {Case{"at the viewer", 0, 0, 0}, Case{"above", 0, 5, 0}, Case{"below", 0, -5, 0},
                          Case{"dx zero", 0, 1, 3}, Case{"dx zero behind", 0, 1, -3}}) {
        OneBank bank;
        bank.host.SetViewer(0, 0, 0);
        Emission e = PlainEmission(c.x, c.y, c.z);
        e.size = 2;
        ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));
        bank.host.lib.UpdateParticles();
        for (std::uint32_t k = 0; k < 4; ++k) {
            const VertexView v = bank.host.Vertex(bank.surface, k);
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.name << " " << k;
            const double reach = std::hypot(v.x - c.x, v.y - c.y, v.z - c.z);
            EXPECT_NEAR(reach, 1.4, 1e-5) << c.name << " " << k;
        }
    }
}

TEST(Update, ADeathMidListDoesNotSkipTheNextParticle) {
    OneBank bank(3);
    Emission e = PlainEmission();
    // With a rate of 100 the painted alpha after one call is 100, which shows that the particle
    // was updated and not skipped.
    e.alpha = 0; // invisible until the update: the painted colour shows who was updated
    e.alphaRate = 100;
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e)); // quad 8
    Emission dying = e;
    dying.life = 0;
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, dying)); // quad 4
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e));     // quad 0
    // Only the middle particle dies; the third one must still be painted, which shows the walk
    // reaches the particle after a death.
    EXPECT_EQ(bank.host.lib.UpdateParticles(), 2u);
    EXPECT_EQ(bank.host.Vertex(bank.surface, 8).argb, MakeArgb(100, 255, 255, 255));
    EXPECT_EQ(bank.host.Vertex(bank.surface, 4).argb, kTransparentWhite);
    EXPECT_EQ(bank.host.Vertex(bank.surface, 0).argb, MakeArgb(100, 255, 255, 255));
}

TEST(Update, DeadQuadsReturnInListOrderAfterTheCursor) {
    OneBank bank(3);
    Emission e = PlainEmission();
    e.life = 0;
    for (int i = 0; i < 3; ++i) {
        // Each particle takes the highest free quad, so the free list hands out quads from the top
        // of the surface down.
        ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, e)); // quads 8, 4, 0 in list order
    }
    bank.host.lib.UpdateParticles();
    std::vector<std::int32_t> order;
    bank.host.lib.FreeQuads().ForEach([&](const FreeQuad& q) { order.push_back(q.firstVertex); });
    // The three quads come back in the order their particles died, and the next AddParticle takes
    // the last of them, quad 0.
    EXPECT_EQ(order, (std::vector<std::int32_t>{8, 4, 0}));
    // So the next particle takes the quad of the last to die.
    ASSERT_TRUE(bank.host.lib.AddParticle(bank.surface, PlainEmission()));
    EXPECT_EQ(Only(bank.host.lib).firstVertex, 0);
}

// Counts how often the random source reads its ticks; the fixed value 777 makes the seed the same
// on every run.
std::uint32_t tickCalls = 0;
std::uint32_t CountingTicks() {
    ++tickCalls;
    return 777;
}

TEST(SparkRandom, SeededOnceAndUniformOverTheRange) {
    tickCalls = 0;
    SparkRandom random(&CountingTicks);
    EXPECT_EQ(tickCalls, 0u);
    std::vector<int> seen(11);
    for (int i = 0; i < 11000; ++i) {
        // UpTo(10) includes 10, so there are eleven outcomes and 11000 draws give about 1000 each;
        // the band of 800 to 1200 allows for random spread.
        const std::uint32_t r = random.UpTo(10);
        ASSERT_LE(r, 10u);
        ++seen[r];
    }
    EXPECT_EQ(tickCalls, 1u);
    for (int r = 0; r <= 10; ++r) {
        EXPECT_GT(seen[r], 800) << r; // 1000 expected each
        EXPECT_LT(seen[r], 1200) << r;
    }
}

} // namespace
