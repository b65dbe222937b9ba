// Block header fields: the data checksum and the header parse.
#include "packvfs/codec/jcalg1.h"

#include "packvfs/codec/le_bytes.h"

#include <bit>

namespace jcalg1 {

std::uint32_t Checksum(std::span<const std::uint8_t> data) {
    const std::size_t n = data.size();
    if (n < 4) {
        return 0;
    }
    std::uint32_t sum = 0;
    auto step = [&sum](std::uint32_t word) {
        sum += word;
        sum ^= std::rotl(word, 1) + 1;
    };
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        step(LoadLe32(data.data() + i));
    }
    // A ragged tail is covered by the data's last four bytes, overlapping the previous word.
    if (i != n) {
        step(LoadLe32(data.data() + n - 4));
    }
    return sum;
}

bool ReadHeader(std::span<const std::uint8_t> block, Header& header) {
    if (block.size() < kHeaderSize || block[0] != 'J' || block[1] != 'C') {
        return false;
    }
    header.size = LoadLe32(block.data() + 2);
    header.checksum = LoadLe32(block.data() + 6);
    return true;
}

} // namespace jcalg1
