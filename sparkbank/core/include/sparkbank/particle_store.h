// The live particles in list order, in blocks of four: a block holds every field of four consecutive
// particles, each field as four consecutive words (one vector), so the update loads a field of four particles
// with one load, and a walk reads one stream of memory front to back. The update packs the survivors towards
// the front as it goes, so the list never has holes and a walk never leads back in memory.
//
// Why a plain array keeps the list's order: a particle is only ever inserted directly after the list's
// cursor, and the cursor is always on the tail then. Every walk of the list (the update, and the searches of
// AddBank and DeleteBank) runs to its end and leaves the cursor on the last entry, and an insert leaves it on
// the new entry: a new particle is always the last in the list.
//
// Memory: 39 words a particle (the record's 42, less the three vertex addresses that follow from the first),
// with room for an eighth more once the store has had to grow.
#pragma once

#include "sparkbank/records.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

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
    kParticleFieldCount
};
// The state fields are 32-bit words in record order from x to life.
static_assert(offsetof(Particle, life) - offsetof(Particle, x) == 4 * kLife);

// Where each field lies in a block, in vectors of four words: the fields the update changes first, so that
// the update dirties only the front half of a block.
inline constexpr std::size_t kFieldVector[kParticleFieldCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  // x .. speedZ
    20, 21, 22,                     // dampX .. dampZ
    8,  9,                          // pitchRate, yawRate
    23, 24,                         // pitchAccel, yawAccel
    10, 11, 12,                     // velX .. velZ
    25, 26, 27,                     // accX .. accZ
    13, 14, 15,                     // red .. blue
    28, 29, 30,                     // redRate .. blueRate
    16, 17, 18,                     // roll, alpha, size
    31, 32, 33, 34, 35,             // startSize, growthMode, rollRate, alphaRate, growth
    19,                             // life
    36, 37, 38,                     // the quad
};

class ParticleStore {
  public:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kBlockWords = kLanes * kParticleFieldCount;

    std::size_t Count() const { return count_; }

    // Adds the particle as the last entry. Strong guarantee: if the store cannot grow, nothing changes.
    void Append(const Particle& p);
    Particle Get(std::size_t i) const;
    void Set(std::size_t i, const Particle& p);
    // Drops every entry from `count` on (after the update or a removal has packed the survivors).
    void Truncate(std::size_t count) { count_ = count < count_ ? count : count_; }

    // Field f of entry i: a float is stored by its bits.
    std::uint32_t& Word(ParticleField f, std::size_t i) { return words_[WordIndex(f, i)]; }
    std::uint32_t Word(ParticleField f, std::size_t i) const { return words_[WordIndex(f, i)]; }
    // The blocks, for four-wide loads and stores: entries up to Capacity(), a multiple of four, may be read,
    // and those past Count() overwritten.
    std::uint32_t* Blocks() { return words_.get(); }
    std::size_t Capacity() const { return capacity_; }
    std::size_t StorageBytes() const { return capacity_ * kParticleFieldCount * sizeof(std::uint32_t); }

    // Removes the particles for which `remove(i)` holds, keeping the others' order.
    template <class Pred>
    void RemoveIf(Pred&& remove) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (!remove(i)) {
                Move(i, kept++);
            }
        }
        count_ = kept;
    }
    // Read-only visits of every particle's record in list order.
    template <class F>
    void ForEach(F&& visit) const {
        for (std::size_t i = 0; i < count_; ++i) {
            visit(static_cast<const Particle&>(Get(i)));
        }
    }
    // All fields of entry `from` into entry `to`.
    void Move(std::size_t from, std::size_t to) {
        if (from != to) {
            for (std::size_t f = 0; f < kParticleFieldCount; ++f) {
                Word(static_cast<ParticleField>(f), to) = Word(static_cast<ParticleField>(f), from);
            }
        }
    }

    static constexpr std::size_t WordIndex(ParticleField f, std::size_t i) {
        return i / kLanes * kBlockWords + kFieldVector[f] * kLanes + i % kLanes;
    }

  private:
    void Grow();

    std::unique_ptr<std::uint32_t[]> words_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

} // namespace sparkbank
