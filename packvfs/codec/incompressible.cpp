// A quick look at data before the encoder runs on it. A block only gets shorter than its data through
// phrases (repeats), one-byte and zero-byte phrases (bytes seen just before, zeros) and 7-bit literals
// (bytes from a narrow range); without any of them the best stream is raw literal blocks, a little longer
// than the data, and the pack stores the file. Already-compressed data (pictures, archives, audio) offers
// none, and spotting that costs a fraction of a percent of the optimal parse.
#include "packvfs/codec/jcalg1.h"

#include "packvfs/codec/common_length.h"
#include "packvfs/codec/le_bytes.h"
#include "packvfs/codec/token_writer.h"

#include <array>
#include <vector>

namespace jcalg1 {
namespace {

// Shorter data is left to the encoder: a few compressible bytes (a picture's headers) weigh too much there
// for the rough estimates below. Small compressed pictures (icons) are common and cost the encoder as much
// per byte as large ones, so the limit is low.
constexpr std::size_t kMinLength = 512;
// The bytes' spread: the chance that two bytes picked at random are equal must stay below 1 in this.
// Evenly spread bytes give 1 in 256; data whose bytes fit a 128-value range, or with many zeros or
// a few dominant values, gives 1 in 128 or more.
constexpr std::uint64_t kSpread = 160;
// What phrases for the repeats found could save, in bits, may be at most 1 in this many of the data's
// bits: the raw literal blocks cost 9 bits in 2048, so saving less than that cannot win.
constexpr std::uint64_t kSavingShare = 256;
// Phrase prices are taken with the initial index base and this many bits off, as the encoder may do a
// little better with another base.
constexpr std::uint32_t kPriceAllowance = 2;
// Among raw literal blocks, a phrase also costs the bytes up to the next block start as 9-bit literals
// (128 bits on average); a quarter of that is counted.
constexpr std::uint32_t kBreakPrice = 32;
constexpr int kHashBits = 14;

bool BytesEvenlySpread(std::span<const std::uint8_t> data) {
    std::array<std::uint32_t, 256> counts{};
    for (const std::uint8_t byte : data) {
        ++counts[byte];
    }
    std::uint64_t equalPairs = 0; // ordered pairs of distinct positions holding the same byte
    for (const std::uint32_t count : counts) {
        equalPairs += static_cast<std::uint64_t>(count) * (count - (count != 0 ? 1 : 0));
    }
    const std::uint64_t n = data.size();
    return equalPairs <= n * (n - 1) / kSpread;
}

// Bits that phrases could save over 8-bit literals on the repeats of at least four bytes a greedy scan
// finds, each through the last position of its first four bytes' hash. Far repeats of a few bytes, which
// even noise has, save little or nothing.
std::uint64_t PhraseSaving(std::span<const std::uint8_t> data) {
    std::vector<std::uint32_t> lastSeen(std::size_t{1} << kHashBits, 0); // position + 1, 0 = never
    const std::uint8_t* bytes = data.data();
    const auto size = static_cast<std::uint32_t>(data.size());
    std::uint64_t saving = 0;
    for (std::uint32_t pos = 0; pos + 4 <= size;) {
        const std::uint32_t word = LoadLe32(bytes + pos);
        std::uint32_t& slot = lastSeen[(word * 2654435761u) >> (32 - kHashBits)];
        const std::uint32_t candidate = slot;
        slot = pos + 1;
        const std::uint32_t distance = pos + 1 - candidate;
        if (candidate == 0 || distance > kMaxWindow || LoadLe32(bytes + candidate - 1) != word) {
            ++pos;
            continue;
        }
        const std::uint32_t length = 4 + CommonLength(bytes + pos + 4, bytes + candidate + 3, size - pos - 4);
        std::uint32_t price = 3 + kShortIndexBits + kShortLengthBits;
        if (distance > kMaxShortDistance || length > 5) {
            const std::uint32_t bonus = LengthBonus(distance);
            price = length < bonus + 2 ? 8 * length
                                       : 2 + GammaBits((distance >> kInitialIndexBase) + 3) +
                                             kInitialIndexBase + GammaBits(length - bonus);
        }
        price += kBreakPrice;
        if (8 * length + kPriceAllowance > price) {
            saving += 8 * length + kPriceAllowance - price;
        }
        pos += length;
    }
    return saving;
}

} // namespace

bool LooksIncompressible(std::span<const std::uint8_t> data) {
    if (data.size() < kMinLength || data.size() > UINT32_MAX) {
        return false;
    }
    return BytesEvenlySpread(data) && PhraseSaving(data) * kSavingShare <= 8 * data.size();
}

} // namespace jcalg1
