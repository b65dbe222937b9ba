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
            // The first differing byte sits in the lowest bits on a little-endian host, in the highest on a
            // big-endian one: blocks must not depend on the host.
            const std::uint64_t diff = x ^ y;
            if constexpr (std::endian::native == std::endian::big) {
                return n + static_cast<std::uint32_t>(std::countl_zero(diff)) / 8;
            } else {
                return n + static_cast<std::uint32_t>(std::countr_zero(diff)) / 8;
            }
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

} // namespace jcalg1
