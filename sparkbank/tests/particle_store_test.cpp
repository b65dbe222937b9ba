// The particle store: which slot a new particle takes, and that the list order (emission order) does not
// depend on the slots.
#include "sparkbank/core/particle_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

using namespace sparkbank;

namespace {

Particle Numbered(int n) {
    Particle p{};
    p.firstVertex = n; // the particle's name in these tests
    p.x = static_cast<float>(n);
    p.vertex[0] = static_cast<HostAddress>(256 * n);
    for (int k = 1; k < 4; ++k) {
        p.vertex[k] = p.vertex[0] + kVertexStride * static_cast<HostAddress>(k);
    }
    return p;
}

std::vector<std::int32_t> ListOrder(const ParticleStore& store) {
    std::vector<std::int32_t> names;
    store.ForEach([&](const Particle& p) { names.push_back(p.firstVertex); });
    return names;
}

std::size_t SlotOf(ParticleStore& store, std::int32_t name) {
    std::size_t found = SIZE_MAX;
    store.ForEachSlot([&](std::size_t slot) {
        if (static_cast<std::int32_t>(store.Word(kFirstVertex, slot)) == name) {
            found = slot;
        }
    });
    return found;
}

TEST(ParticleStore, NewParticlesTakeTheHintedHoleElseTheLowestAndGoLast) {
    ParticleStore store;
    for (int n = 0; n < 10; ++n) {
        store.Append(Numbered(n));
    }
    for (std::size_t slot : {7u, 2u, 5u}) {
        store.Release(slot);
    }
    store.Append(Numbered(10), 5); // the hinted hole
    EXPECT_EQ(SlotOf(store, 10), 5u);
    store.Append(Numbered(11), 4); // hint on a live slot: the lowest hole
    EXPECT_EQ(SlotOf(store, 11), 2u);
    store.Append(Numbered(12)); // no hint: the lowest hole left
    EXPECT_EQ(SlotOf(store, 12), 7u);
    store.Append(Numbered(13), 5); // no hole at all: a new slot
    EXPECT_EQ(SlotOf(store, 13), 10u);
    EXPECT_EQ(ListOrder(store), (std::vector<std::int32_t>{0, 1, 3, 4, 6, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(store.Count(), 11u);
    const Particle p = store.Get(SlotOf(store, 12));
    EXPECT_EQ(p.x, 12.0f);
    EXPECT_EQ(p.vertex[3], 256u * 12 + 3 * kVertexStride);
}

TEST(ParticleStore, HolesAtTheEndAreDroppedAndNeverHandedOut) {
    ParticleStore store;
    for (int n = 0; n < 6; ++n) {
        store.Append(Numbered(n));
    }
    for (std::size_t slot : {1u, 4u, 5u}) {
        store.Release(slot);
    }
    store.TrimHoles();
    EXPECT_EQ(store.SlotEnd(), 4u);
    store.Append(Numbered(6), 5); // the hint lies past the slots now
    EXPECT_EQ(SlotOf(store, 6), 1u);
    store.Append(Numbered(7));
    EXPECT_EQ(SlotOf(store, 7), 4u);
    EXPECT_EQ(ListOrder(store), (std::vector<std::int32_t>{0, 2, 3, 6, 7}));
}

// Many turnovers in which every hole is refilled through its hint: the slots stay as many as the particles,
// and the list keeps emission order.
TEST(ParticleStore, RefilledHolesKeepTheSlotsPacked) {
    ParticleStore store;
    for (int n = 0; n < 64; ++n) {
        store.Append(Numbered(n));
    }
    int next = 64;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::size_t> freed;
        for (std::size_t slot = static_cast<std::size_t>(round % 7); slot < 64; slot += 7) {
            store.Release(slot);
            freed.push_back(slot);
        }
        for (auto it = freed.rbegin(); it != freed.rend(); ++it) {
            store.Append(Numbered(next++), static_cast<std::uint32_t>(*it));
        }
        store.TrimHoles();
        ASSERT_EQ(store.SlotEnd(), 64u);
        ASSERT_EQ(store.Count(), 64u);
    }
    const std::vector<std::int32_t> order = ListOrder(store);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.back(), next - 1);
}

// Holes on both sides of the 64-slot boundaries of the hole map: handed out lowest first, a hole released
// below one already passed is found again, and trimming runs back across a boundary.
TEST(ParticleStore, HolesAcrossWordBoundariesGoLowestFirst) {
    ParticleStore store;
    for (int n = 0; n < 200; ++n) {
        store.Append(Numbered(n));
    }
    for (std::size_t slot : {130u, 63u, 64u, 127u, 0u}) {
        store.Release(slot);
    }
    store.Append(Numbered(200));
    store.Append(Numbered(201));
    store.Append(Numbered(202));
    EXPECT_EQ(SlotOf(store, 200), 0u);
    EXPECT_EQ(SlotOf(store, 201), 63u);
    EXPECT_EQ(SlotOf(store, 202), 64u);
    store.Release(1); // below the holes already handed out
    store.Append(Numbered(203));
    EXPECT_EQ(SlotOf(store, 203), 1u);
    store.Append(Numbered(204));
    EXPECT_EQ(SlotOf(store, 204), 127u);
    for (std::size_t slot = 120; slot < 200; ++slot) {
        if (slot != 130) {
            store.Release(slot);
        }
    }
    store.TrimHoles();
    EXPECT_EQ(store.SlotEnd(), 120u);
    store.Append(Numbered(205));
    EXPECT_EQ(SlotOf(store, 205), 120u) << "no hole below the end: a new slot";
    EXPECT_EQ(store.Count(), 121u);
}

// Words travel by their bits: an integer field that looks like a signalling NaN comes back unchanged.
TEST(ParticleStore, WordsKeepTheirBits) {
    ParticleStore store;
    Particle p = Numbered(1);
    p.growthMode = 0x7F800001;
    p.life = std::bit_cast<float>(0xFFC00001u);
    store.Append(p);
    const Particle back = store.Get(0);
    EXPECT_EQ(back.growthMode, 0x7F800001);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.life), 0xFFC00001u);
}

} // namespace
