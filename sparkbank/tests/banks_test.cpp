#include "sparkbank/tests/fake_host.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sparkbank;
using namespace sparkbank::testing;

namespace {

std::vector<std::int32_t> FreeQuadStarts(const SparkBank& lib, HostAddress surface) {
    std::vector<std::int32_t> out;
    lib.FreeQuads().ForEach([&](const FreeQuad& q) {
        if (q.surface == surface) {
            out.push_back(q.firstVertex);
        }
    });
    return out;
}

std::vector<std::int32_t> LastVertices(const SparkBank& lib) {
    std::vector<std::int32_t> out;
    lib.Banks().ForEach([&](const Bank& b) { out.push_back(b.lastVertex); });
    return out;
}

// Every free quad and particle of the surface points at the surface's current vertex array.
void ExpectRecordsPointAtArray(FakeHost& host, HostAddress surface) {
    host.lib.FreeQuads().ForEach([&](const FreeQuad& q) {
        for (int k = 0; k < 4; ++k) {
            if (q.surface == surface) {
                EXPECT_EQ(q.vertex[k], host.VertexAddress(surface, q.firstVertex + k));
            }
        }
    });
    host.lib.Particles().ForEach([&](const Particle& p) {
        for (int k = 0; k < 4; ++k) {
            if (p.surface == surface) {
                EXPECT_EQ(p.vertex[k], host.VertexAddress(surface, p.firstVertex + k));
            }
        }
    });
}

TEST(Banks, CreateMakesFreeQuadsAndPaintsThemTransparentWhite) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(8);
    host.lib.CreateBank(s, 8, host.viewer);
    EXPECT_EQ(FreeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4}));
    EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{7}));
    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(host.Vertex(s, n).argb, kTransparentWhite) << n;
    }
    ExpectRecordsPointAtArray(host, s);
    EXPECT_EQ(host.lib.ViewerObject(), host.viewer);
    EXPECT_TRUE(host.FencesIntact(s)); // positions are not written: their bytes keep the host's pattern
    EXPECT_EQ(host.memory.Faults(), 0u);

    host.AppendQuads(s, 2);
    host.lib.AddBank(s, 2);
    EXPECT_EQ(FreeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4, 8, 12}));
    EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{15}));
    ExpectRecordsPointAtArray(host, s);
    for (std::uint32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(host.Vertex(s, n).argb, kTransparentWhite) << n;
    }
    EXPECT_EQ(host.memory.Faults(), 0u);
}

TEST(Banks, EmptyBankGrowsFromVertexZero) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(0);
    host.lib.CreateBank(s, 0, host.viewer);
    EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{-1}));
    EXPECT_TRUE(FreeQuadStarts(host.lib, s).empty());
    host.AppendQuads(s, 1);
    host.lib.AddBank(s, 1);
    EXPECT_EQ(FreeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(host.memory.Faults(), 0u);
}

// A negative quad count adds nothing, yet the surface's quads still follow its moved array.
TEST(Banks, NegativeQuadCountAddsNothingButRepoints) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(8);
    host.lib.CreateBank(s, 8, host.viewer);
    host.AppendQuads(s, 0); // a new array of the same size
    host.lib.AddBank(s, -3);
    EXPECT_EQ(FreeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4}));
    EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{7}));
    ExpectRecordsPointAtArray(host, s);
    EXPECT_EQ(host.memory.Faults(), 0u);
}

TEST(Banks, AddBankFollowsTheMovedArrayAndLeavesLiveQuadsAlone) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(8);
    host.lib.CreateBank(s, 8, host.viewer);
    ASSERT_TRUE(host.lib.AddParticle(s, PlainEmission(5, 6, 7))); // takes vertices 4..7
    host.lib.UpdateParticles();
    const VertexView painted = host.Vertex(s, 4);
    ASSERT_EQ(painted.argb, 0xFFFFFFFFu);

    host.AppendQuads(s, 0); // the array moves, no new vertices
    // Dirty the free quad's colours to see them repainted.
    for (std::uint32_t n = 0; n < 4; ++n) {
        host.memory.Store32(host.VertexAddress(s, n) + kVertexColourOffset, 0x12345678);
    }
    host.lib.AddBank(s, 0);
    EXPECT_EQ(FreeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{7}));
    ExpectRecordsPointAtArray(host, s);
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(host.Vertex(s, n).argb, kTransparentWhite);
    }
    const VertexView kept = host.Vertex(s, 4); // the live particle's quad keeps position and colour
    EXPECT_EQ(kept.argb, painted.argb);
    EXPECT_EQ(kept.x, painted.x);
    EXPECT_EQ(host.lib.UpdateParticles(), 1u); // and the next update writes the new array
    EXPECT_EQ(host.memory.Faults(), 0u);
    EXPECT_TRUE(host.FencesIntact(s));
}

TEST(Banks, DeleteForgetsEverythingOfTheSurfaceOnly) {
    FakeHost host;
    const HostAddress a = host.MakeSurface(8), b = host.MakeSurface(8);
    host.lib.CreateBank(a, 8, host.viewer);
    host.lib.CreateBank(b, 8, host.viewer);
    ASSERT_TRUE(host.lib.AddParticle(a, PlainEmission()));
    ASSERT_TRUE(host.lib.AddParticle(b, PlainEmission()));
    host.lib.UpdateParticles();
    const VertexView before = host.Vertex(a, 4);
    host.lib.DeleteBank(a);
    EXPECT_TRUE(FreeQuadStarts(host.lib, a).empty());
    EXPECT_EQ(host.lib.Banks().Count(), 1u);
    EXPECT_EQ(host.lib.Particles().Count(), 1u);
    EXPECT_EQ(FreeQuadStarts(host.lib, b), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(host.Vertex(a, 4).argb, before.argb); // the live quad keeps its last colour
    EXPECT_EQ(host.lib.ViewerObject(), host.viewer);
    host.FreeSurface(a); // the library holds no address into it any more
    host.SetDirtyWord(b, 7);
    EXPECT_EQ(host.lib.UpdateParticles(), 1u);
    EXPECT_EQ(host.DirtyWord(b), 0u);
    EXPECT_EQ(host.memory.Faults(), 0u);
}

TEST(Banks, DeleteWithoutABankStillLeavesCursorsOnTheLastEntries) {
    // After a particle of a takes quad a4 the free-quad cursor rests on a0, mid-list. A later insert lands
    // after the cursor: right after a0 normally, at the tail once a delete's walk has moved the cursor there.
    for (const bool deleteFirst : {false, true}) {
        FakeHost host;
        const HostAddress a = host.MakeSurface(8), b = host.MakeSurface(8);
        host.lib.CreateBank(a, 8, host.viewer);
        host.lib.CreateBank(b, 8, host.viewer);                // free quads a0 a4 b0 b4
        ASSERT_TRUE(host.lib.AddParticle(a, PlainEmission())); // a0 b0 b4, cursor on a0
        if (deleteFirst) {
            host.lib.DeleteBank(0xDEAD0000);
        }
        host.AppendQuads(a, 1);
        host.lib.AddBank(a, 1);
        std::vector<std::pair<HostAddress, std::int32_t>> order;
        host.lib.FreeQuads().ForEach(
            [&](const FreeQuad& q) { order.emplace_back(q.surface, q.firstVertex); });
        using Order = std::vector<std::pair<HostAddress, std::int32_t>>;
        const Order expected =
            deleteFirst ? Order{{a, 0}, {b, 0}, {b, 4}, {a, 8}} : Order{{a, 0}, {a, 8}, {b, 0}, {b, 4}};
        EXPECT_EQ(order, expected);
    }
}

TEST(Banks, LaterViewerWinsForEveryBank) {
    FakeHost host;
    const HostAddress a = host.MakeSurface(4), b = host.MakeSurface(4);
    const HostAddress otherViewer = host.memory.Map(76);
    host.lib.CreateBank(a, 4, host.viewer);
    host.lib.CreateBank(b, 4, otherViewer);
    EXPECT_EQ(host.lib.ViewerObject(), otherViewer);
}

TEST(Banks, CreateOnABankedSurfaceReplacesTheBank) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(8);
    host.lib.CreateBank(s, 8, host.viewer);
    ASSERT_TRUE(host.lib.AddParticle(s, PlainEmission()));
    host.lib.CreateBank(s, 8, host.viewer);
    EXPECT_EQ(host.lib.Banks().Count(), 1u);
    EXPECT_EQ(host.lib.Particles().Count(), 0u);
    EXPECT_EQ(FreeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4}));
}

TEST(Banks, AddBankWithoutABankDoesNothing) {
    FakeHost host;
    const HostAddress s = host.MakeSurface(8);
    host.lib.AddBank(s, 2);
    EXPECT_EQ(host.lib.FreeQuads().Count(), 0u);
    EXPECT_EQ(host.lib.Banks().Count(), 0u);
    EXPECT_EQ(host.memory.Stores(), 1u); // only the fake host's own write of the array address
    EXPECT_TRUE(host.FencesIntact(s));
}

TEST(Banks, OnlyWholeQuadsOfTheCountAreMade) {
    struct Case {
        std::int32_t vertexCount;
        std::vector<std::int32_t> quads;
        std::int32_t lastVertex;
    };
    for (const Case& c : {Case{10, {0, 4}, 9}, Case{3, {}, 2}, Case{7, {0}, 6}, Case{-5, {}, -1}}) {
        FakeHost host;
        const HostAddress s = host.MakeSurface(c.vertexCount < 0 ? 0 : c.vertexCount);
        host.lib.CreateBank(s, c.vertexCount, host.viewer);
        EXPECT_EQ(FreeQuadStarts(host.lib, s), c.quads) << c.vertexCount;
        EXPECT_EQ(LastVertices(host.lib), (std::vector<std::int32_t>{c.lastVertex})) << c.vertexCount;
        host.AppendQuads(s, 1);
        host.lib.AddBank(s, 1); // the new quad sits on the appended vertices
        EXPECT_EQ(FreeQuadStarts(host.lib, s).back(), c.lastVertex + 1) << c.vertexCount;
        EXPECT_EQ(host.memory.Faults(), 0u) << c.vertexCount;
        EXPECT_TRUE(host.FencesIntact(s)) << c.vertexCount;
    }
}

} // namespace
