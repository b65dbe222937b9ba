// The live particles in list order, one array per field (structure of arrays): entry i of every array is the
// i-th particle of the list. The update walks the arrays front to back, loading a field of four particles
// with one load, and packs the survivors towards the front as it goes, so the list never has holes and a walk
// never leads back in memory.
//
// Why a plain array keeps the list's order: a particle is only ever inserted directly after the list's
// cursor, and the cursor is always on the tail then. Every walk of the list (the update, and the searches of
// AddBank and DeleteBank) runs to its end and leaves the cursor on the last entry, and an insert leaves it on
// the new entry: a new particle is always the last in the list.
//
// Memory: 39 words a particle (the record's 42, less the three vertex addresses that follow from the first),
// with room for an eighth more once the arrays have had to grow.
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

class ParticleStore {
  public:
    std::size_t Count() const { return count_; }

    // Adds the particle as the last entry. Strong guarantee: if the arrays cannot grow, nothing changes.
    void Append(const Particle& p);
    Particle Get(std::size_t i) const;
    void Set(std::size_t i, const Particle& p);
    // Drops every entry from `count` on (after the update or a removal has packed the survivors).
    void Truncate(std::size_t count) { count_ = count < count_ ? count : count_; }

    // The array of one field: words, floats stored by their bits. Entries up to Capacity(), a multiple of
    // four, may be read (and those past Count() overwritten) by four-wide loads and stores.
    std::uint32_t* Field(ParticleField field) { return words_.get() + field * capacity_; }
    const std::uint32_t* Field(ParticleField field) const { return words_.get() + field * capacity_; }
    std::size_t Capacity() const { return capacity_; }
    std::size_t StorageBytes() const { return kParticleFieldCount * capacity_ * sizeof(std::uint32_t); }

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
                words_[f * capacity_ + to] = words_[f * capacity_ + from];
            }
        }
    }

  private:
    void Grow();

    std::unique_ptr<std::uint32_t[]> words_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

} // namespace sparkbank
