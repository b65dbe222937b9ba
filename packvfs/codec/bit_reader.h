// Reader of the block bit stream: 32-bit little-endian words, bits taken most significant first, kept in a
// 64-bit buffer whose top bit is the next one. While two whole words remain, a refill loads both without a
// branch on the fill level; the last words come one at a time, and past them the reader feeds zero bits and
// counts them: a token that used one of them means the stream was cut short. Zero bits decode as the end
// token, so a cut stream always stops within one token.
#pragma once

#include "packvfs/codec/le_bytes.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace jcalg1 {

class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> stream)
        : next_(stream.data()), end_(stream.data() + stream.size() / 4 * 4),
          pairLimit_(end_ - stream.data() >= 8 ? end_ - 4 : stream.data()) {}

    // Leaves at least 32 bits in the buffer. Bits below the counted ones are either zero or the stream's
    // next bits, so OR-ing the stream in again at the fill level never changes them.
    [[gnu::always_inline]] void Refill() {
        if (next_ < pairLimit_) {
            RefillPair();
        } else {
            RefillNearEnd();
        }
    }

    // Refill for a caller that knows two whole words remain (PairsAhead): no branch on the stream's end.
    [[gnu::always_inline]] void RefillPair() {
        buffer_ |= LoadWordPair(next_) >> count_;
        next_ += count_ < 32 ? 4 : 0;
        count_ |= 32;
    }

    // True while at least `refills` more refills find two whole words.
    bool PairsAhead(int refills) const { return next_ < RefillsEnd(refills); }

    // The point the stream must stay below for `refills` more refills to find two whole words, for a loop
    // that asks on every token: one comparison. The stream's position itself when none are left.
    const std::uint8_t* RefillsEnd(int refills) const {
        const std::ptrdiff_t reach = 4 * static_cast<std::ptrdiff_t>(refills) - 4;
        return pairLimit_ - next_ > reach ? pairLimit_ - reach : next_;
    }
    bool Below(const std::uint8_t* limit) const { return next_ < limit; }

    std::uint64_t Peek() const { return buffer_; }
    bool TopBit() const { return (buffer_ >> 63) != 0; }
    unsigned Count() const { return count_; }

    // n up to the bits held.
    void Skip(unsigned n) {
        buffer_ <<= n;
        count_ -= n;
    }

    // n in 1..32, up to the bits held.
    std::uint32_t Take(unsigned n) {
        const auto v = static_cast<std::uint32_t>(buffer_ >> (64 - n));
        Skip(n);
        return v;
    }

    std::uint32_t Read(unsigned n) {
        if (count_ < n) {
            Refill();
        }
        return Take(n);
    }

    // Up to 63 bits, for index bases a damaged stream may set beyond 32.
    std::uint64_t ReadWide(unsigned n) {
        std::uint64_t v = 0;
        while (n > 16) {
            v = (v << 16) | Read(16);
            n -= 16;
        }
        return n == 0 ? v : (v << n) | Read(n);
    }

    // Bits the gamma table looks at: five pairs, a table of 2 KB.
    static constexpr unsigned kGammaLookupBits = 10;

    // Gamma code (value >= 2) of up to 15 bit pairs, i.e. values below 2^16, when at least kGammaLookupBits
    // are held. Codes of up to five pairs (values below 64: most lengths, and the index codes of windows up
    // to 8 KB) come from one table look-up; longer ones end at the first clear continuation bit, their data
    // bits gathered in one go. False, with nothing taken, for a code longer than 15 pairs.
    template <bool PairsKnown = false>
    [[gnu::always_inline]] bool ShortGamma(std::uint32_t& value) {
        const GammaEntry entry = kGammaTable[buffer_ >> (64 - kGammaLookupBits)];
        if (entry.bits != 0) [[likely]] {
            value = entry.value;
            Skip(entry.bits);
            return true;
        }
        if (count_ < 30) {
            if constexpr (PairsKnown) {
                RefillPair();
            } else {
                Refill();
            }
        }
        const auto top = static_cast<std::uint32_t>(buffer_ >> 32);
        const std::uint32_t stops = ~top & 0x55555554u;
        if (stops == 0) {
            return false;
        }
        const auto bits = static_cast<unsigned>(std::countl_zero(stops)) + 1;
        std::uint32_t data = (top >> 1) & 0x55555555u;
        data = (data | data >> 1) & 0x33333333u;
        data = (data | data >> 2) & 0x0F0F0F0Fu;
        data = (data | data >> 4) & 0x00FF00FFu;
        data = (data | data >> 8) & 0x0000FFFFu;
        value = (0x10000u | data) >> (16 - bits / 2);
        Skip(bits);
        return true;
    }

    // Any gamma code, saturated far above any valid length or index.
    std::uint64_t Gamma() {
        Refill();
        std::uint32_t value;
        if (ShortGamma(value)) {
            return value;
        }
        std::uint64_t v = 1;
        std::uint32_t pair;
        do {
            pair = Read(2);
            v = (v << 1) | (pair >> 1);
            if (v > kGammaSaturation) {
                v = kGammaSaturation;
            }
        } while ((pair & 1) != 0);
        return v;
    }

    bool Overread() const { return phantomBits_ > count_; }

  private:
    static constexpr std::uint64_t kGammaSaturation = std::uint64_t{1} << 40;

    // The bit count first: it is what the next token waits for, and in the low byte the shift takes it as is.
    struct GammaEntry {
        std::uint8_t bits; // 0: the code is longer than the bits looked at
        std::uint8_t value;
    };
    static constexpr auto kGammaTable = [] {
        std::array<GammaEntry, 1u << kGammaLookupBits> table{};
        for (unsigned top = 0; top < (1u << kGammaLookupBits); ++top) {
            unsigned v = 1;
            for (unsigned pair = 0; pair < kGammaLookupBits / 2; ++pair) {
                const unsigned bits = (top >> (kGammaLookupBits - 2 - 2 * pair)) & 3;
                v = 2 * v + (bits >> 1);
                if ((bits & 1) == 0) {
                    table[top] =
                        GammaEntry{static_cast<std::uint8_t>(2 * pair + 2), static_cast<std::uint8_t>(v)};
                    break;
                }
            }
        }
        return table;
    }();

    // Two stream words, the first in the high half.
    static std::uint64_t LoadWordPair(const std::uint8_t* p) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            return std::rotl(v, 32);
        } else {
            return static_cast<std::uint64_t>(LoadLe32(p)) << 32 | LoadLe32(p + 4);
        }
    }

    void RefillNearEnd() {
        if (count_ < 32) {
            std::uint32_t word = 0;
            if (next_ != end_) {
                word = LoadLe32(next_);
                next_ += 4;
            } else {
                phantomBits_ += 32;
            }
            buffer_ |= static_cast<std::uint64_t>(word) << (32 - count_);
            count_ += 32;
        }
    }

    const std::uint8_t* next_;
    const std::uint8_t* end_;       // after the last whole word
    const std::uint8_t* pairLimit_; // below it, two whole words remain
    std::uint64_t buffer_ = 0;
    unsigned count_ = 0; // bits held, 0..63
    std::uint64_t phantomBits_ = 0;
};

} // namespace jcalg1
