// The live particles, in slots grouped in blocks of four: a block holds every field the update reads of four
// slots, each field as four consecutive words (one vector), so the update loads a field of four particles
// with one load and walks one stream of memory front to back, a single pass over the slots. The fields only
// emission, the banks and deaths read (the quad's surface and first vertex, the emission number) lie apart,
// four words a slot, so that the pass does not carry them through the cache.
//
// A particle keeps its slot from emission to death. A dead particle's slot becomes a hole that a new particle
// fills: the one that takes the dead particle's quad when it can (so that the walk meets the quads in the
// same order from one turnover of particles to the next), else the lowest hole, so that the slots stay packed
// at the front. The list's order is kept as each particle's emission number: a particle is only ever inserted
// directly after the list's cursor, and the cursor is always on the tail then (every walk of the list runs to
// its end and leaves the cursor on the last entry; an insert leaves it on the new entry), so a new particle
// is always the last in the list. The order shows only in what the update does with the particles that die,
// and the update hands those over in order of their emission numbers; the particles' own steps are
// independent of each other.
//
// Memory: 42 words a slot (the record's 36 state words, the first vertex address, surface and first vertex,
// the emission number and the live mask) and a bit of the hole map; the slots grow by an eighth.
#pragma once

#include "sparkbank/core/records.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sparkbank {

// Particle's state fields in record order, then the quad's fields: the arrays of the store.
enum ParticleField : std::size_t {
    kX,
    kY,
    kZ,
    kPitch,
    kYaw,
    kSpeedX,
    kSpeedY,
    kSpeedZ,
    kDampX,
    kDampY,
    kDampZ,
    kPitchRate,
    kYawRate,
    kPitchAccel,
    kYawAccel,
    kVelX,
    kVelY,
    kVelZ,
    kAccX,
    kAccY,
    kAccZ,
    kRed,
    kGreen,
    kBlue,
    kRedRate,
    kGreenRate,
    kBlueRate,
    kRoll,
    kAlpha,
    kSize,
    kStartSize,
    kGrowthMode,
    kRollRate,
    kAlphaRate,
    kGrowth,
    kLife,
    kFirstVertexAddress, // vertex[0]; vertex[k] is 64 k bytes further
    kSurface,
    kFirstVertex,
    kOrderLow, // emission number, low and high word: the list order
    kOrderHigh,
    kLiveMask, // all ones in a particle's slot, zero in a hole
    kParticleFieldCount
};
// The state fields are 32-bit words in record order from x to life.
static_assert(offsetof(Particle, life) - offsetof(Particle, x) == 4 * kLife);

// Fields kept apart from the blocks, a record of four words a slot.
inline constexpr bool IsAsideField(ParticleField f) {
    return f == kSurface || f == kFirstVertex || f == kOrderLow || f == kOrderHigh;
}
inline constexpr std::size_t kAsideFieldCount = 4;
inline constexpr std::size_t kBlockFieldCount = kParticleFieldCount - kAsideFieldCount;

// Where each field lies: in a block, in vectors of four words, the fields the update changes first, so that
// the update dirties only the front half of a block; aside, its word in the slot's record.
inline constexpr std::size_t kFieldVector[kParticleFieldCount] = {
    0,  1,  2,  3,  4,  5, 6, 7, // x .. speedZ
    20, 21, 22,                  // dampX .. dampZ
    8,  9,                       // pitchRate, yawRate
    23, 24,                      // pitchAccel, yawAccel
    10, 11, 12,                  // velX .. velZ
    25, 26, 27,                  // accX .. accZ
    13, 14, 15,                  // red .. blue
    28, 29, 30,                  // redRate .. blueRate
    16, 17, 18,                  // roll, alpha, size
    31, 32, 33, 34, 35,          // startSize, growthMode, rollRate, alphaRate, growth
    19,                          // life
    36,                          // the quad's first vertex address
    0,  1,                       // aside: surface, first vertex
    2,  3,                       // aside: emission number
    37,                          // live mask
};

// Each block field has a vector of its own and each aside field a word of its own: the table above places the
// fields one to one.
constexpr bool FieldPlacesAreOneToOne() {
    bool blockTaken[kBlockFieldCount] = {};
    bool asideTaken[kAsideFieldCount] = {};
    for (std::size_t f = 0; f < kParticleFieldCount; ++f) {
        const bool aside = IsAsideField(static_cast<ParticleField>(f));
        const std::size_t place = kFieldVector[f];
        if (place >= (aside ? kAsideFieldCount : kBlockFieldCount)) {
            return false;
        }
        bool& taken = aside ? asideTaken[place] : blockTaken[place];
        if (taken) {
            return false;
        }
        taken = true;
    }
    return true;
}
static_assert(FieldPlacesAreOneToOne());

class ParticleStore {
  public:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kBlockWords = kLanes * kBlockFieldCount;
    // The capacity is a multiple of it: the vector passes read whole blocks.
    static constexpr std::size_t kCapacityStep = kLanes;

    // Live particles.
    std::size_t Count() const { return count_; }
    // Slots in use or holes: every particle lies in a slot below it.
    std::size_t SlotEnd() const { return slotEnd_; }
    bool IsLive(std::size_t slot) const { return Word(kLiveMask, slot) != 0; }

    // Adds the particle as the last in the list, in slot `hint` when that is a hole, else in the lowest hole,
    // else in a new slot. Strong guarantee: if the store cannot grow, nothing changes.
    void Append(const Particle& p, std::uint32_t hint = UINT32_MAX);
    // Turns a particle's slot into a hole, its state fields zero. Never allocates.
    void Release(std::size_t slot);
    // Drops the holes at the end of the slots (after releases).
    void TrimHoles();

    Particle Get(std::size_t slot) const;
    // The particle's record fields; its emission number and slot stay.
    void Set(std::size_t slot, const Particle& p);
    std::uint64_t OrderOf(std::size_t slot) const {
        return std::uint64_t{Word(kOrderHigh, slot)} << 32 | Word(kOrderLow, slot);
    }

    // Field f of a slot: a float is stored by its bits.
    std::uint32_t& Word(ParticleField f, std::size_t slot) {
        return IsAsideField(f) ? aside_[slot * kAsideFieldCount + kFieldVector[f]]
                               : words_[WordIndex(f, slot)];
    }
    std::uint32_t Word(ParticleField f, std::size_t slot) const {
        return IsAsideField(f) ? aside_[slot * kAsideFieldCount + kFieldVector[f]]
                               : words_[WordIndex(f, slot)];
    }
    // The blocks, for vector loads and stores: slots up to the capacity, a multiple of kCapacityStep, may be
    // read, and their state fields written (a hole's are unused). The fields kept aside are not in them.
    std::uint32_t* Blocks() { return words_.get(); }
    std::size_t StorageBytes() const {
        return capacity_ * kParticleFieldCount * sizeof(std::uint32_t) +
               holes_.capacity() * sizeof(std::uint64_t);
    }

    // Releases the particles for which `remove(slot)` holds.
    template <class Pred>
    void RemoveIf(Pred&& remove) {
        for (std::size_t slot = 0; slot < slotEnd_; ++slot) {
            if (IsLive(slot) && remove(slot)) {
                Release(slot);
            }
        }
        TrimHoles();
    }
    // Visits every live slot (in slot order, not list order).
    template <class F>
    void ForEachSlot(F&& visit) {
        for (std::size_t slot = 0; slot < slotEnd_; ++slot) {
            if (IsLive(slot)) {
                visit(slot);
            }
        }
    }
    // Read-only visits of every particle's record in list order.
    template <class F>
    void ForEach(F&& visit) const {
        for (std::size_t slot : SlotsInListOrder()) {
            visit(static_cast<const Particle&>(Get(slot)));
        }
    }
    std::vector<std::size_t> SlotsInListOrder() const;

    // Where a field of the blocks lies in them.
    static constexpr std::size_t WordIndex(ParticleField f, std::size_t slot) {
        return slot / kLanes * kBlockWords + kFieldVector[f] * kLanes + slot % kLanes;
    }

  private:
    void Grow();
    // The lowest hole, or slotEnd_ when there is none.
    std::size_t LowestHole();
    void MarkHole(std::size_t slot, bool hole) {
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        holes_[slot / 64] = hole ? holes_[slot / 64] | bit : holes_[slot / 64] & ~bit;
    }
    bool IsHole(std::size_t slot) const { return (holes_[slot / 64] >> (slot % 64) & 1) != 0; }

    std::unique_ptr<std::uint32_t[]> words_; // the blocks
    std::unique_ptr<std::uint32_t[]> aside_; // the fields kept aside, slot by slot
    std::size_t capacity_ = 0;
    std::size_t slotEnd_ = 0;
    std::size_t count_ = 0;
    std::uint64_t nextOrder_ = 0;
    // The holes: a bit a slot, set exactly for the holes below slotEnd_, so that finding the lowest costs a
    // scan of a few words and a hole filled through a hint leaves nothing behind to tidy.
    std::vector<std::uint64_t> holes_;
    std::size_t lowestHoleWord_ = 0; // no hole lies in a word before it
};

} // namespace sparkbank
