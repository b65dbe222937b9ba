// Writes bit streams by hand, independently of the encoder, to build blocks the encoder would not make.
#pragma once

#include <cstdint>
#include <vector>

namespace jcalg1::testing {

// Builds a token stream bit by bit, then wraps it in a block header for the decoder tests.
class StreamBuilder {
  public:
    // Appends the low n bits of value, most significant first.
    StreamBuilder& Bits(std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            bits_.push_back(((value >> i) & 1) != 0);
        }
        return *this;
    }
    // For each bit under the leading one, writes that bit, then 1 if more follow, else 0. Gamma(2)
    // writes 00, Gamma(9) writes 010110, and v = 1 writes nothing.
    StreamBuilder& Gamma(std::uint32_t v) {
        int top = 31;
        while (((v >> top) & 1) == 0) {
            --top;
        }
        for (int i = top - 1; i >= 0; --i) {
            Bits((v >> i) & 1, 1).Bits(i > 0 ? 1 : 0, 1);
        }
        return *this;
    }
    StreamBuilder& Literal8(std::uint8_t byte) { return Bits(1, 1).Bits(byte, 8); }
    StreamBuilder& WidthChange(int width, std::uint8_t base) {
        // Escape 0010000, then 0 for a width change, then 1 for width 8, or 0 followed by an 8-bit
        // base.
        Bits(0b0010000, 7).Bits(0, 1).Bits(width == 8 ? 1 : 0, 1);
        return width == 7 ? Bits(base, 8) : *this;
    }
    StreamBuilder& End() { return Bits(0, 12); }

    // Header plus the bits packed into little-endian words, most significant bit first, zero padded.
    std::vector<std::uint8_t> Block(std::uint32_t size, std::uint32_t checksum) const {
        std::vector<std::uint8_t> out{'J', 'C'};
        for (std::uint32_t v : {size, checksum}) {
            for (int i = 0; i < 4; ++i) {
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        }
        // Each 32 bits become one word, first bit highest, stored low byte first: a lone 1 bit
        // gives 00 00 00 80.
        for (std::size_t at = 0; at < bits_.size(); at += 32) {
            std::uint32_t word = 0;
            for (std::size_t i = 0; i < 32; ++i) {
                word = (word << 1) | (at + i < bits_.size() && bits_[at + i] ? 1u : 0u);
            }
            for (int i = 0; i < 4; ++i) {
                out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
            }
        }
        return out;
    }

  private:
    std::vector<bool> bits_;
};

} // namespace jcalg1::testing
