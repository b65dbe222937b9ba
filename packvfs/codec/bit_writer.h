// Bit sinks for the encoder: one that appends 32-bit little-endian words filled from the most significant
// bit, and one that only counts, so a token list can be priced exactly before it is written.
#pragma once

#include "packvfs/codec/le_bytes.h"

#include <cstdint>
#include <vector>

namespace jcalg1 {

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // n in 0..32.
    void Put(std::uint32_t value, int n) {
        if (n == 0) {
            return;
        }
        pending_ = (pending_ << n) | (value & (0xFFFFFFFFu >> (32 - n)));
        count_ += n;
        if (count_ >= 32) {
            count_ -= 32;
            const std::size_t at = out_.size();
            out_.resize(at + 4);
            StoreLe32(out_.data() + at, static_cast<std::uint32_t>(pending_ >> count_));
        }
    }

    // Pads the last word with zero bits.
    void Flush() {
        if (count_ != 0) {
            Put(0, 32 - count_);
        }
    }

    std::uint64_t Bits() const { return out_.size() * std::uint64_t{8} + static_cast<std::uint64_t>(count_); }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t pending_ = 0;
    int count_ = 0; // bits waiting in pending_, always below 32 between calls
};

class BitCounter {
  public:
    void Put(std::uint32_t, int n) { bits_ += static_cast<std::uint64_t>(n); }
    std::uint64_t Bits() const { return bits_; }

  private:
    std::uint64_t bits_ = 0;
};

} // namespace jcalg1
