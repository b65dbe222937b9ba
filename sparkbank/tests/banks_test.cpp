#include "fake_host.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sparkbank;
using namespace sparkbank::test;

namespace {

std::vector<std::int32_t> freeQuadStarts(const SparkBank& lib, HostAddress surface) {
    std::vector<std::int32_t> out;
    lib.freeQuads().forEach([&](const FreeQuad& q) {
        if (q.surface == surface) {
            out.push_back(q.firstVertex);
        }
    });
    return out;
}

std::vector<std::int32_t> lastVertices(const SparkBank& lib) {
    std::vector<std::int32_t> out;
    lib.banks().forEach([&](const Bank& b) { out.push_back(b.lastVertex); });
    return out;
}

// Every free quad and particle of the surface points at the surface's current vertex array.
void expectRecordsPointAtArray(FakeHost& host, HostAddress surface) {
    host.lib.freeQuads().forEach([&](const FreeQuad& q) {
        for (int k = 0; k < 4; ++k) {
            if (q.surface == surface) {
                EXPECT_EQ(q.vertex[k], host.vertexAddress(surface, q.firstVertex + k));
            }
        }
    });
    host.lib.particles().forEach([&](const Particle& p) {
        for (int k = 0; k < 4; ++k) {
            if (p.surface == surface) {
                EXPECT_EQ(p.vertex[k], host.vertexAddress(surface, p.firstVertex + k));
            }
        }
    });
}

TEST(Banks, CreateMakesFreeQuadsAndPaintsThemTransparentWhite) {
    FakeHost host;
    const HostAddress s = host.makeSurface(8);
    host.lib.createBank(s, 8, host.viewer);
    EXPECT_EQ(freeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4}));
    EXPECT_EQ(lastVertices(host.lib), (std::vector<std::int32_t>{7}));
    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(host.vertex(s, n).argb, kTransparentWhite) << n;
    }
    expectRecordsPointAtArray(host, s);
    EXPECT_EQ(host.lib.viewerObject(), host.viewer);
    EXPECT_TRUE(host.fencesIntact(s)); // positions are not written: their bytes keep the host's pattern
    EXPECT_EQ(host.memory.faults(), 0u);

    host.appendQuads(s, 2);
    host.lib.addBank(s, 2);
    EXPECT_EQ(freeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4, 8, 12}));
    EXPECT_EQ(lastVertices(host.lib), (std::vector<std::int32_t>{15}));
    expectRecordsPointAtArray(host, s);
    for (std::uint32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(host.vertex(s, n).argb, kTransparentWhite) << n;
    }
    EXPECT_EQ(host.memory.faults(), 0u);
}

TEST(Banks, EmptyBankGrowsFromVertexZero) {
    FakeHost host;
    const HostAddress s = host.makeSurface(0);
    host.lib.createBank(s, 0, host.viewer);
    EXPECT_EQ(lastVertices(host.lib), (std::vector<std::int32_t>{-1}));
    EXPECT_TRUE(freeQuadStarts(host.lib, s).empty());
    host.appendQuads(s, 1);
    host.lib.addBank(s, 1);
    EXPECT_EQ(freeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(lastVertices(host.lib), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(host.memory.faults(), 0u);
}

TEST(Banks, AddBankFollowsTheMovedArrayAndLeavesLiveQuadsAlone) {
    FakeHost host;
    const HostAddress s = host.makeSurface(8);
    host.lib.createBank(s, 8, host.viewer);
    ASSERT_TRUE(host.lib.addParticle(s, plainEmission(5, 6, 7))); // takes vertices 4..7
    host.lib.updateParticles();
    const VertexView painted = host.vertex(s, 4);
    ASSERT_EQ(painted.argb, 0xFFFFFFFFu);

    host.appendQuads(s, 0); // the array moves, no new vertices
    // Dirty the free quad's colours to see them repainted.
    for (std::uint32_t n = 0; n < 4; ++n) {
        host.memory.store32(host.vertexAddress(s, n) + kVertexColourOffset, 0x12345678);
    }
    host.lib.addBank(s, 0);
    EXPECT_EQ(freeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(lastVertices(host.lib), (std::vector<std::int32_t>{7}));
    expectRecordsPointAtArray(host, s);
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(host.vertex(s, n).argb, kTransparentWhite);
    }
    const VertexView kept = host.vertex(s, 4); // the live particle's quad keeps position and colour
    EXPECT_EQ(kept.argb, painted.argb);
    EXPECT_EQ(kept.x, painted.x);
    EXPECT_EQ(host.lib.updateParticles(), 1u); // and the next update writes the new array
    EXPECT_EQ(host.memory.faults(), 0u);
    EXPECT_TRUE(host.fencesIntact(s));
}

TEST(Banks, DeleteForgetsEverythingOfTheSurfaceOnly) {
    FakeHost host;
    const HostAddress a = host.makeSurface(8), b = host.makeSurface(8);
    host.lib.createBank(a, 8, host.viewer);
    host.lib.createBank(b, 8, host.viewer);
    ASSERT_TRUE(host.lib.addParticle(a, plainEmission()));
    ASSERT_TRUE(host.lib.addParticle(b, plainEmission()));
    host.lib.updateParticles();
    const VertexView before = host.vertex(a, 4);
    host.lib.deleteBank(a);
    EXPECT_TRUE(freeQuadStarts(host.lib, a).empty());
    EXPECT_EQ(host.lib.banks().count(), 1u);
    EXPECT_EQ(host.lib.particles().count(), 1u);
    EXPECT_EQ(freeQuadStarts(host.lib, b), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(host.vertex(a, 4).argb, before.argb); // the live quad keeps its last colour
    EXPECT_EQ(host.lib.viewerObject(), host.viewer);
    host.freeSurface(a); // the library holds no address into it any more
    host.setDirtyWord(b, 7);
    EXPECT_EQ(host.lib.updateParticles(), 1u);
    EXPECT_EQ(host.dirtyWord(b), 0u);
    EXPECT_EQ(host.memory.faults(), 0u);
}

TEST(Banks, DeleteWithoutABankStillLeavesCursorsOnTheLastEntries) {
    // After a particle of a takes quad a4 the free-quad cursor rests on a0, mid-list. A later insert lands
    // after the cursor: right after a0 normally, at the tail once a delete's walk has moved the cursor there.
    for (const bool deleteFirst : {false, true}) {
        FakeHost host;
        const HostAddress a = host.makeSurface(8), b = host.makeSurface(8);
        host.lib.createBank(a, 8, host.viewer);
        host.lib.createBank(b, 8, host.viewer);                // free quads a0 a4 b0 b4
        ASSERT_TRUE(host.lib.addParticle(a, plainEmission())); // a0 b0 b4, cursor on a0
        if (deleteFirst) {
            host.lib.deleteBank(0xDEAD0000);
        }
        host.appendQuads(a, 1);
        host.lib.addBank(a, 1);
        std::vector<std::pair<HostAddress, std::int32_t>> order;
        host.lib.freeQuads().forEach(
            [&](const FreeQuad& q) { order.emplace_back(q.surface, q.firstVertex); });
        using Order = std::vector<std::pair<HostAddress, std::int32_t>>;
        const Order expected =
            deleteFirst ? Order{{a, 0}, {b, 0}, {b, 4}, {a, 8}} : Order{{a, 0}, {a, 8}, {b, 0}, {b, 4}};
        EXPECT_EQ(order, expected);
    }
}

TEST(Banks, LaterViewerWinsForEveryBank) {
    FakeHost host;
    const HostAddress a = host.makeSurface(4), b = host.makeSurface(4);
    const HostAddress otherViewer = host.memory.map(76);
    host.lib.createBank(a, 4, host.viewer);
    host.lib.createBank(b, 4, otherViewer);
    EXPECT_EQ(host.lib.viewerObject(), otherViewer);
}

TEST(Banks, CreateOnABankedSurfaceReplacesTheBank) {
    FakeHost host;
    const HostAddress s = host.makeSurface(8);
    host.lib.createBank(s, 8, host.viewer);
    ASSERT_TRUE(host.lib.addParticle(s, plainEmission()));
    host.lib.createBank(s, 8, host.viewer);
    EXPECT_EQ(host.lib.banks().count(), 1u);
    EXPECT_EQ(host.lib.particles().count(), 0u);
    EXPECT_EQ(freeQuadStarts(host.lib, s), (std::vector<std::int32_t>{0, 4}));
}

TEST(Banks, AddBankWithoutABankDoesNothing) {
    FakeHost host;
    const HostAddress s = host.makeSurface(8);
    host.lib.addBank(s, 2);
    EXPECT_EQ(host.lib.freeQuads().count(), 0u);
    EXPECT_EQ(host.lib.banks().count(), 0u);
    EXPECT_EQ(host.memory.stores(), 1u); // only the fake host's own write of the array address
    EXPECT_TRUE(host.fencesIntact(s));
}

TEST(Banks, OnlyWholeQuadsOfTheCountAreMade) {
    struct Case {
        std::int32_t vertexCount;
        std::vector<std::int32_t> quads;
        std::int32_t lastVertex;
    };
    for (const Case& c : {Case{10, {0, 4}, 9}, Case{3, {}, 2}, Case{7, {0}, 6}, Case{-5, {}, -1}}) {
        FakeHost host;
        const HostAddress s = host.makeSurface(c.vertexCount < 0 ? 0 : c.vertexCount);
        host.lib.createBank(s, c.vertexCount, host.viewer);
        EXPECT_EQ(freeQuadStarts(host.lib, s), c.quads) << c.vertexCount;
        EXPECT_EQ(lastVertices(host.lib), (std::vector<std::int32_t>{c.lastVertex})) << c.vertexCount;
        host.appendQuads(s, 1);
        host.lib.addBank(s, 1); // the new quad sits on the appended vertices
        EXPECT_EQ(freeQuadStarts(host.lib, s).back(), c.lastVertex + 1) << c.vertexCount;
        EXPECT_EQ(host.memory.faults(), 0u) << c.vertexCount;
        EXPECT_TRUE(host.fencesIntact(s)) << c.vertexCount;
    }
}

} // namespace
