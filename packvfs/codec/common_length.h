// Length of the common prefix of two byte runs, compared eight bytes at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace jcalg1 {

inline std::uint32_t CommonLength(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit) {
    std::uint32_t n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            // The first differing byte is the lowest one on little-endian x86.
            return n + static_cast<std::uint32_t>(std::countr_zero(x ^ y)) / 8;
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

} // namespace jcalg1
