// Random call sequences against a host whose vertex arrays are fenced by guard bytes: whatever the engine
// calls in whatever order (within its own contract), the library touches only vertex positions and colours
// inside the arrays and the dirty words of bank surfaces, and every quad stays in exactly one record.
#include "sparkbank/tests/fake_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace sparkbank;
using namespace sparkbank::testing;

namespace {

// Drives one random sequence of host and library calls from a seed, keeping its own model of what
// the library's records should hold. For each banked surface it keeps a multiset of expected quad
// starts and the bank's last vertex; it also keeps the set of surfaces that were never banked.
class Driver {
  public:
    // The viewer starts at the origin, so emissions at (0, 0, 0) sit on it until a step moves it.
    explicit Driver(std::uint32_t seed) : rng_(seed) { host_.SetViewer(0, 0, 0); }

    void Step() {
        // Cases are weighted by repetition. Of twelve, emission takes three, growth two, and
        // updates three (cases 9 to 11 fall to default); new surface, recreate, remove and viewer
        // move take one each.
        switch (rng_() % 12) {
        case 0:
            NewSurface();
            break;
        case 1:
            Recreate();
            break;
        case 2:
        case 3:
            Grow();
            break;
        case 4:
            Remove();
            break;
        case 5:
        case 6:
        case 7:
            Emit();
            break;
        case 8:
            host_.SetViewer(Uniform(-20, 20), Uniform(-20, 20), Uniform(-20, 20));
            break;
        default:
            host_.lib.UpdateParticles();
            break;
        }
    }

    // Runs after every step.
    void Check() {
        ASSERT_EQ(host_.memory.Faults(), 0u);
        // Collects the start vertex of every record per surface, free quads and live particles
        // together. A multiset is used so that a quad held twice shows up as a duplicate instead
        // of merging.
        std::map<HostAddress, std::multiset<std::int32_t>> quads;
        host_.lib.FreeQuads().ForEach([&](const FreeQuad& q) { quads[q.surface].insert(q.firstVertex); });
        host_.lib.Particles().ForEach([&](const Particle& p) { quads[p.surface].insert(p.firstVertex); });
        for (const auto& entry : quads) {
            // A record left on a deleted or never-banked surface fails here.
            ASSERT_TRUE(banked_.count(entry.first)) << "record of a surface without a bank";
        }
        for (const auto& [surface, expected] : banked_) {
            ASSERT_TRUE(host_.FencesIntact(surface));
            // The subscript creates an empty multiset when needed, so a bank with no whole quad
            // must have no records at all.
            ASSERT_EQ(quads[surface], expected) << "each quad in exactly one record";
            for (std::uint32_t n = 0; n < host_.VertexCount(surface); ++n) {
                const VertexView v = host_.Vertex(surface, n);
                // Positions must stay finite even for emissions of size zero or placed exactly on
                // the viewer.
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            }
        }
        // Bare surfaces get the same fence check as banked ones.
        for (HostAddress surface : bare_) {
            ASSERT_TRUE(host_.FencesIntact(surface));
        }
    }

  private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    template <class C>
    HostAddress Pick(const C& surfaces) {
        // The modulo needs a non-empty container; every caller checks for that first.
        auto it = surfaces.begin();
        std::advance(it, rng_() % surfaces.size());
        // A map yields its key and a set yields the element itself.
        if constexpr (requires { it->first; }) {
            return it->first;
        } else {
            return *it;
        }
    }

    void NewSurface() {
        // Gives 0 to 22 vertices. For example 22 gives quads at 0, 4, 8, 12 and 16, with vertices
        // 20 and 21 left in no quad.
        const std::uint32_t vertices = rng_() % 23; // often not whole quads
        const HostAddress s = host_.MakeSurface(vertices);
        // One new surface in four stays bare.
        if (rng_() % 4 == 0) {
            bare_.insert(s); // never banked; later calls on it must do nothing
            return;
        }
        host_.lib.CreateBank(s, static_cast<std::int32_t>(vertices), host_.viewer);
        auto& starts = banked_[s];
        // Expected quads are the whole groups of four from vertex 0, while the bank is told the
        // full vertex count.
        for (std::uint32_t i = 0; i + 4 <= vertices; i += 4) {
            starts.insert(static_cast<std::int32_t>(i));
        }
        // The last vertex the bank was given, -1 for zero vertices; appended quads are expected to
        // start right after it.
        lastVertex_[s] = static_cast<std::int32_t>(vertices) - 1;
    }
    void Recreate() {
        if (banked_.empty()) {
            return;
        }
        const HostAddress s = Pick(banked_);
        // At most the host's current vertex count, possibly fewer, so trailing host vertices can
        // lie outside the bank; the old expected starts are replaced, not merged.
        const std::uint32_t vertices = rng_() % (host_.VertexCount(s) + 1);
        host_.lib.CreateBank(s, static_cast<std::int32_t>(vertices), host_.viewer);
        auto& starts = banked_[s];
        starts.clear();
        for (std::uint32_t i = 0; i + 4 <= vertices; i += 4) {
            starts.insert(static_cast<std::int32_t>(i));
        }
        lastVertex_[s] = static_cast<std::int32_t>(vertices) - 1;
    }
    void Grow() {
        // Grows a bare surface one time in four when both kinds exist, and always when nothing is
        // banked.
        const bool bare = banked_.empty() || (!bare_.empty() && rng_() % 4 == 0);
        if (bare && bare_.empty()) {
            return;
        }
        const HostAddress s = bare ? Pick(bare_) : Pick(banked_);
        // Zero to three quads; even zero moves the array to a new region, so the library must
        // follow the new array address.
        const std::uint32_t added = rng_() % 4;
        host_.AppendQuads(s, added);
        // The host moves its array before telling the library, as the engine does.
        host_.lib.AddBank(s, static_cast<std::int32_t>(added));
        if (!bare) {
            for (std::uint32_t q = 0; q < added; ++q) {
                // Expected starts follow the bank's last vertex, not the host array's end. For
                // example a bank whose last vertex is 9 that gains two quads expects starts 10 and
                // 14, and its last vertex becomes 17.
                banked_[s].insert(lastVertex_[s] + 1 + static_cast<std::int32_t>(4 * q));
            }
            lastVertex_[s] += static_cast<std::int32_t>(4 * added);
        }
    }
    void Remove() {
        if (banked_.empty()) {
            host_.lib.DeleteBank(0x7FFF0000); // no such surface
            return;
        }
        const HostAddress s = Pick(banked_);
        // The bank is deleted while the surface is still mapped; once freed, any later library
        // access to it counts as a fault in Check.
        host_.lib.DeleteBank(s);
        host_.FreeSurface(s);
        banked_.erase(s);
        lastVertex_.erase(s);
    }
    void Emit() {
        if (banked_.empty() && bare_.empty()) {
            return;
        }
        // Emits on a bare surface one time in eight when both kinds exist; there AddParticle must
        // return false.
        const bool bare = banked_.empty() || (!bare_.empty() && rng_() % 8 == 0);
        const HostAddress s = bare ? Pick(bare_) : Pick(banked_);
        Emission e = PlainEmission(Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5));
        if (rng_() % 5 == 0) {
            e.x = e.y = e.z = 0; // on the viewer when it has not moved
        }
        e.speedX = Uniform(-1, 1);
        e.speedZ = Uniform(-1, 1);
        e.pitchDegrees = Uniform(-180, 180);
        e.yawDegrees = Uniform(-180, 180);
        e.rollDegrees = Uniform(-180, 180);
        e.alphaRate = Uniform(-60, 10);
        // One size in six is zero.
        e.size = rng_() % 6 == 0 ? 0 : Uniform(0.1f, 3);
        e.growth = Uniform(0.9f, 1.2f);
        e.growthMode = static_cast<std::int32_t>(rng_() % 2);
        // Life is a whole number from 0 to 5, so particles die within a few updates of emission.
        e.life = static_cast<float>(rng_() % 6);
        // On banked surfaces either result is accepted.
        const bool emitted = host_.lib.AddParticle(s, e);
        if (bare) {
            ASSERT_FALSE(emitted);
        }
    }

    std::mt19937 rng_;
    FakeHost host_;
    std::map<HostAddress, std::multiset<std::int32_t>> banked_; // expected quad starts per banked surface
    // The last vertex each bank was given, or -1 if it was given none.
    std::map<HostAddress, std::int32_t> lastVertex_;
    // Surfaces made on the host but never banked.
    std::set<HostAddress> bare_;
};

// 40 seeds of 300 steps each, with a check after every step.
TEST(FencedSequences, NothingIsWrittenOutsideTheHostsArrays) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Driver driver(seed);
        for (int call = 0; call < 300; ++call) {
            driver.Step();
            driver.Check();
            // An ASSERT failing inside a Driver method only returns from that method, so the test
            // stops here itself and reports the seed and the call.
            if (HasFatalFailure()) {
                FAIL() << "seed " << seed << " call " << call;
            }
        }
    }
}

} // namespace
