// Writes tokens in the block's bit layout into a BitWriter or a BitCounter, and keeps the decoder-visible
// state (literal width and base, index base, last index) in step with what it has written.
#pragma once

#include "packvfs/codec/stream_format.h"

#include <bit>
#include <cstdint>

namespace jcalg1 {

// Literal width 7 sends (byte - base) mod 256 in 7 bits; width 0 means "not yet set", which the original
// decoder leaves undefined, so the first literal always sets it.
struct LiteralMode {
    std::uint8_t width = 8;
    std::uint8_t base = 0;

    bool Fits(std::uint8_t byte) const {
        return width == 8 || (width == 7 && static_cast<std::uint8_t>(byte - base) < 128);
    }
    bool operator==(const LiteralMode&) const = default;
};

struct StreamState {
    LiteralMode mode{0, 0};
    unsigned indexBase = kInitialIndexBase;
    std::uint32_t lastIndex = kInitialLastIndex;
};

inline std::uint32_t GammaBits(std::uint64_t v) {
    return 2 * (static_cast<std::uint32_t>(std::bit_width(v)) - 1);
}

template <class Sink>
class TokenWriter {
  public:
    TokenWriter(Sink& sink, StreamState& state) : sink_(sink), state_(state) {}

    void Literal(std::uint8_t byte, LiteralMode planned) {
        const LiteralMode current = state_.mode;
        const bool currentFits = current.width != 0 && current.Fits(byte);
        if (!currentFits || (current != planned && planned.Fits(byte))) {
            SetMode(planned.Fits(byte) ? planned : LiteralMode{8, 0});
        }
        sink_.Put(1, 1);
        sink_.Put(static_cast<std::uint8_t>(byte - state_.mode.base), state_.mode.width);
    }

    void ZeroByte() { sink_.Put(0b0010001, 7); }

    void OneByte(std::uint32_t distance) { sink_.Put(0b0010000 | (distance + 1), 7); }

    void ShortPhrase(std::uint32_t distance, std::uint32_t length) {
        sink_.Put(0, 3);
        sink_.Put(distance, kShortIndexBits);
        sink_.Put(length - 2, kShortLengthBits);
        state_.lastIndex = distance;
    }

    void FarPhrase(std::uint32_t index, std::uint32_t length) {
        const unsigned base = state_.indexBase;
        sink_.Put(0b01, 2);
        Gamma((static_cast<std::uint64_t>(index) >> base) + 3);
        sink_.Put(index & ((1u << base) - 1), static_cast<int>(base));
        Gamma(length - LengthBonus(index));
        state_.lastIndex = index;
    }

    void Reuse(std::uint32_t length) {
        sink_.Put(0b01, 2);
        Gamma(2);
        Gamma(length);
    }

    // count * 256 raw bytes.
    void LiteralBlocks(const std::uint8_t* bytes, std::uint32_t count) {
        sink_.Put(0b00100001, 8);
        for (std::uint32_t block = 0; block < count; ++block) {
            for (int i = 0; i < kLiteralBlockBytes; ++i) {
                sink_.Put(*bytes++, 8);
            }
            sink_.Put(block + 1 < count ? 1 : 0, 1);
        }
    }

    void SetIndexBase(unsigned base) {
        if (base != state_.indexBase) {
            sink_.Put(0, 3 + kShortIndexBits);
            sink_.Put(1, kShortLengthBits);
            sink_.Put(base, kIndexBaseBits);
            state_.indexBase = base;
        }
    }

    void End() { sink_.Put(0, 3 + kShortIndexBits + kShortLengthBits); }

  private:
    void SetMode(LiteralMode mode) {
        sink_.Put(0b00100000, 8);
        sink_.Put(mode.width == 8 ? 1 : 0, 1);
        if (mode.width == 7) {
            sink_.Put(mode.base, 8);
        }
        state_.mode = mode;
    }

    // Interleaved: each bit below the leading one, followed by 1 while more follow.
    void Gamma(std::uint64_t v) {
        for (int bit = static_cast<int>(std::bit_width(v)) - 2; bit >= 0; --bit) {
            sink_.Put(static_cast<std::uint32_t>(((v >> bit) & 1) << 1 | (bit > 0 ? 1 : 0)), 2);
        }
    }

    Sink& sink_;
    StreamState& state_;
};

} // namespace jcalg1
