// A quick look at data before the encoder runs on it. A block only gets shorter than its data through
// phrases (repeats), one-byte and zero-byte phrases (bytes seen just before, zeros) and 7-bit literals
// (bytes from a narrow range); without any of them the best stream is raw literal blocks, a little longer
// than the data, and the pack stores the file. Already-compressed data (pictures, archives, audio) offers
// none, and spotting that costs a fraction of a percent of the optimal parse.
#include "jcalg1.h"

#include "common_length.h"
#include "le_bytes.h"

#include <array>
#include <vector>

namespace jcalg1 {
namespace {

// Shorter data is left to the encoder: it is quick there, and the estimates below are too rough.
constexpr std::size_t kMinLength = 1024;
// The bytes' spread: the chance that two bytes picked at random are equal must stay below 1 in this.
// Evenly spread bytes give 1 in 256; data whose bytes fit a 128-value range, or with many zeros or
// a few dominant values, gives 1 in 128 or more.
constexpr std::uint64_t kSpread = 160;
// Repeats of four bytes or more within the largest window may cover at most 1 byte in this many: the raw
// literal blocks cost about 1 byte in 228, so covering fewer bytes than that with phrases cannot win.
constexpr std::uint64_t kRepeatShare = 512;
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

// Bytes a greedy scan covers with repeats of at least four bytes, each found through the last position
// of its first four bytes' hash.
std::uint64_t RepeatedBytes(std::span<const std::uint8_t> data) {
    std::vector<std::uint32_t> lastSeen(std::size_t{1} << kHashBits, 0); // position + 1, 0 = never
    const std::uint8_t* bytes = data.data();
    const auto size = static_cast<std::uint32_t>(data.size());
    std::uint64_t repeated = 0;
    for (std::uint32_t pos = 0; pos + 4 <= size;) {
        const std::uint32_t word = LoadLe32(bytes + pos);
        std::uint32_t& slot = lastSeen[(word * 2654435761u) >> (32 - kHashBits)];
        const std::uint32_t candidate = slot;
        slot = pos + 1;
        if (candidate != 0 && pos + 1 - candidate <= kMaxWindow && LoadLe32(bytes + candidate - 1) == word) {
            const std::uint32_t length =
                4 + CommonLength(bytes + pos + 4, bytes + candidate + 3, size - pos - 4);
            repeated += length;
            pos += length;
        } else {
            ++pos;
        }
    }
    return repeated;
}

} // namespace

bool LooksIncompressible(std::span<const std::uint8_t> data) {
    if (data.size() < kMinLength || data.size() > UINT32_MAX) {
        return false;
    }
    return BytesEvenlySpread(data) && RepeatedBytes(data) * kRepeatShare <= data.size();
}

} // namespace jcalg1
