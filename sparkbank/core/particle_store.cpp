#include "sparkbank/core/particle_store.h"

#include <algorithm>
#include <cstring>

namespace sparkbank {

namespace {

// The slots grow by an eighth (at least 64), so that a large store keeps at most an eighth of its memory
// unused; a slot is copied about 8 times over the store's growth, never by the update.
std::size_t GrownCapacity(std::size_t capacity) {
    const std::size_t grown = capacity + (capacity / 8 > 64 ? capacity / 8 : 64);
    return (grown + ParticleStore::kCapacityStep - 1) / ParticleStore::kCapacityStep *
           ParticleStore::kCapacityStep;
}

} // namespace

void ParticleStore::Grow() {
    const std::size_t capacity = GrownCapacity(capacity_);
    std::unique_ptr<std::uint32_t[]> words(new std::uint32_t[kBlockFieldCount * capacity]());
    std::unique_ptr<std::uint32_t[]> aside(new std::uint32_t[kAsideFieldCount * capacity]());
    std::vector<std::uint64_t> holes((capacity + 63) / 64);
    if (capacity_ > 0) {
        std::memcpy(words.get(), words_.get(), kBlockFieldCount * capacity_ * sizeof(std::uint32_t));
        std::memcpy(aside.get(), aside_.get(), kAsideFieldCount * capacity_ * sizeof(std::uint32_t));
        std::copy(holes_.begin(), holes_.end(), holes.begin());
    }
    words_ = std::move(words);
    aside_ = std::move(aside);
    holes_ = std::move(holes);
    capacity_ = capacity;
}

void ParticleStore::Append(const Particle& p, std::uint32_t hint) {
    std::size_t slot = hint < slotEnd_ && IsHole(hint) ? hint : LowestHole();
    if (slot == slotEnd_) {
        if (slotEnd_ == capacity_) {
            Grow();
        }
        ++slotEnd_;
    } else {
        MarkHole(slot, false);
    }
    Set(slot, p);
    const std::uint64_t order = nextOrder_++;
    Word(kOrderLow, slot) = static_cast<std::uint32_t>(order);
    Word(kOrderHigh, slot) = static_cast<std::uint32_t>(order >> 32);
    Word(kLiveMask, slot) = UINT32_MAX;
    ++count_;
}

void ParticleStore::Release(std::size_t slot) {
    // The update computes a hole along with the live slots of its block: on zeros, rather than on whatever
    // the dead particle left, which could decay into denormals that slow every operation of the block.
    std::uint32_t* const lane = words_.get() + slot / kLanes * kBlockWords + slot % kLanes;
#pragma GCC unroll 64
    for (std::size_t f = 0; f <= kLife; ++f) {
        lane[kFieldVector[f] * kLanes] = 0;
    }
    Word(kLiveMask, slot) = 0;
    MarkHole(slot, true);
    lowestHoleWord_ = std::min(lowestHoleWord_, slot / 64);
    --count_;
}

void ParticleStore::TrimHoles() {
    while (slotEnd_ > 0 && IsHole(slotEnd_ - 1)) {
        MarkHole(--slotEnd_, false);
    }
}

std::size_t ParticleStore::LowestHole() {
    const std::size_t words = (slotEnd_ + 63) / 64;
    for (; lowestHoleWord_ < words; ++lowestHoleWord_) {
        if (holes_[lowestHoleWord_] != 0) {
            return lowestHoleWord_ * 64 + static_cast<std::size_t>(std::countr_zero(holes_[lowestHoleWord_]));
        }
    }
    return slotEnd_;
}

// A slot's words in the blocks: field f at lane[kFieldVector[f] * kLanes]. The loops over the state fields
// are unrolled so that each field's place is a constant.
Particle ParticleStore::Get(std::size_t slot) const {
    Particle p{};
    const std::uint32_t* const lane = words_.get() + slot / kLanes * kBlockWords + slot % kLanes;
    std::uint32_t state[kLife + 1];
#pragma GCC unroll 64
    for (std::size_t f = 0; f <= kLife; ++f) {
        state[f] = lane[kFieldVector[f] * kLanes];
    }
    std::memcpy(&p.x, state, sizeof state);
    const HostAddress first = lane[kFieldVector[kFirstVertexAddress] * kLanes];
    for (HostAddress k = 0; k < 4; ++k) {
        p.vertex[k] = first + kVertexStride * k;
    }
    p.surface = Word(kSurface, slot);
    p.firstVertex = static_cast<std::int32_t>(Word(kFirstVertex, slot));
    return p;
}

void ParticleStore::Set(std::size_t slot, const Particle& p) {
    std::uint32_t* const lane = words_.get() + slot / kLanes * kBlockWords + slot % kLanes;
    std::uint32_t state[kLife + 1];
    std::memcpy(state, &p.x, sizeof state);
#pragma GCC unroll 64
    for (std::size_t f = 0; f <= kLife; ++f) {
        lane[kFieldVector[f] * kLanes] = state[f];
    }
    lane[kFieldVector[kFirstVertexAddress] * kLanes] = p.vertex[0];
    Word(kSurface, slot) = p.surface;
    Word(kFirstVertex, slot) = static_cast<std::uint32_t>(p.firstVertex);
}

std::vector<std::size_t> ParticleStore::SlotsInListOrder() const {
    std::vector<std::size_t> slots;
    for (std::size_t slot = 0; slot < slotEnd_; ++slot) {
        if (IsLive(slot)) {
            slots.push_back(slot);
        }
    }
    std::sort(slots.begin(), slots.end(),
              [this](std::size_t a, std::size_t b) { return OrderOf(a) < OrderOf(b); });
    return slots;
}

} // namespace sparkbank
