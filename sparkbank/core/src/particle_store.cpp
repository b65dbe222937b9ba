#include "sparkbank/particle_store.h"

#include <cstring>

namespace sparkbank {

namespace {

// The arrays grow by an eighth (at least 64 entries), so that a large store keeps at most an eighth of its
// memory unused; an entry is copied about 8 times over the store's growth, once each time, never by the
// update.
std::size_t GrownCapacity(std::size_t capacity) {
    const std::size_t grown = capacity + (capacity / 8 > 64 ? capacity / 8 : 64);
    return (grown + 3) & ~std::size_t{3};
}

} // namespace

void ParticleStore::Grow() {
    const std::size_t capacity = GrownCapacity(capacity_);
    std::unique_ptr<std::uint32_t[]> words(new std::uint32_t[kParticleFieldCount * capacity]());
    if (capacity_ > 0) {
        std::memcpy(words.get(), words_.get(), kParticleFieldCount * capacity_ * sizeof(std::uint32_t));
    }
    words_ = std::move(words);
    capacity_ = capacity;
}

void ParticleStore::Append(const Particle& p) {
    if (count_ == capacity_) {
        Grow();
    }
    ++count_;
    Set(count_ - 1, p);
}

Particle ParticleStore::Get(std::size_t i) const {
    Particle p{};
    std::uint32_t state[kLife + 1];
    for (std::size_t f = 0; f <= kLife; ++f) {
        state[f] = Word(static_cast<ParticleField>(f), i);
    }
    std::memcpy(&p.x, state, sizeof state);
    const HostAddress first = Word(kFirstVertexAddress, i);
    for (HostAddress k = 0; k < 4; ++k) {
        p.vertex[k] = first + kVertexStride * k;
    }
    p.surface = Word(kSurface, i);
    p.firstVertex = static_cast<std::int32_t>(Word(kFirstVertex, i));
    return p;
}

void ParticleStore::Set(std::size_t i, const Particle& p) {
    std::uint32_t state[kLife + 1];
    std::memcpy(state, &p.x, sizeof state);
    for (std::size_t f = 0; f <= kLife; ++f) {
        Word(static_cast<ParticleField>(f), i) = state[f];
    }
    Word(kFirstVertexAddress, i) = p.vertex[0];
    Word(kSurface, i) = p.surface;
    Word(kFirstVertex, i) = static_cast<std::uint32_t>(p.firstVertex);
}

} // namespace sparkbank
