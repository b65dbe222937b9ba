// Token layout of the block bit stream, shared by the encoder and the decoder.
#pragma once

#include <cstdint>

namespace jcalg1 {

// Prefixes, read most significant bit first: 1 literal, 01 normal phrase, 000 short phrase, 001 one-byte
// phrase.
inline constexpr int kShortIndexBits = 7;  // short phrase distance 1..127
inline constexpr int kShortLengthBits = 2; // short phrase length 2..5
inline constexpr int kOneByteBits = 4;     // one-byte phrase: 0 escape, 1 zero byte, 2..15 distance 1..14
inline constexpr int kIndexBaseBits = 4;   // an index-base change carries l = 1, i.e. l + 3 = 4 bits
inline constexpr unsigned kInitialIndexBase = 8;
inline constexpr std::uint32_t kInitialLastIndex = 1;
inline constexpr int kLiteralBlockBytes = 256;
inline constexpr std::uint32_t kMaxShortDistance = (1u << kShortIndexBits) - 1;
inline constexpr std::uint32_t kMaxOneByteDistance = (1u << kOneByteBits) - 2;

// A normal phrase sends its length as n >= 2 and the decoder adds a bonus that grows with the index, since
// short copies from far away never pay; near indexes (<= 127) are covered by short phrases up to length 5.
// Written without branches: the decoder's fast loop takes it on every far phrase, whose indexes the processor
// cannot foresee.
constexpr std::uint32_t LengthBonus(std::uint32_t index) {
    return (index <= kMaxShortDistance ? 4 : 0) + (index >= 0x27F) + (index >= 0x37FF) + (index >= 0x10000);
}

} // namespace jcalg1
