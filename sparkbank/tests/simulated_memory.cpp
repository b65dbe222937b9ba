/*
 * Hands out regions of a 32-bit simulated address space, each region its own byte vector keyed by
 * its base. Regions are separated by a gap of at least 0x10000 bytes, and the next base is rounded
 * up to 0x1000. Load32 and Store32 count every access, and they count a fault instead of touching
 * any bytes when the 4 bytes do not lie wholly inside one region.
 */
#include "sparkbank/tests/simulated_memory.h"

#include <cstring>
#include <stdexcept>

namespace sparkbank::testing {

namespace {
constexpr std::uint32_t kGap = 0x10000;
}

HostAddress SimulatedMemory::Map(std::uint32_t size, std::uint8_t fill) {
    // Summed in 64 bits so a large size cannot wrap; bases are refused once a region and its gap
    // would pass 0xFFFF0000.
    const std::uint64_t end = std::uint64_t{next_} + size + kGap;
    if (end > 0xFFFF0000u) {
        throw std::runtime_error("simulated address space exhausted");
    }
    const HostAddress base = next_;
    regions_.emplace(base, std::vector<std::uint8_t>(size, fill));
    // For example a 76-byte region at 0x10000 gives end 0x2004C, which rounds up to a next base of
    // 0x21000.
    next_ = static_cast<HostAddress>((end + 0xFFF) & ~std::uint64_t{0xFFF});
    return base;
}

void SimulatedMemory::Unmap(HostAddress base) {
    regions_.erase(base);
}

std::uint8_t* SimulatedMemory::Bytes(HostAddress at, std::uint32_t length) {
    // The region that could hold `at` is the last one whose base is not above it; if no base is at
    // or below `at`, the address is unmapped.
    auto it = regions_.upper_bound(at);
    if (it == regions_.begin()) {
        return nullptr;
    }
    --it;
    const std::uint64_t offset = at - it->first;
    // An offset into a gap lies past the region's size, so any access that overruns a region, even
    // by one byte, yields null.
    if (offset + length > it->second.size()) {
        return nullptr;
    }
    return it->second.data() + offset;
}

std::uint32_t SimulatedMemory::Load32(HostAddress at) {
    ++loads_;
    std::uint32_t value = 0;
    if (const std::uint8_t* p = Bytes(at, 4)) {
        std::memcpy(&value, p, 4);
    } else {
        // A failed load returns 0 after counting the fault.
        ++faults_;
    }
    return value;
}

void SimulatedMemory::Store32(HostAddress at, std::uint32_t value) {
    ++stores_;
    if (std::uint8_t* p = Bytes(at, 4)) {
        std::memcpy(p, &value, 4);
    } else {
        ++faults_;
    }
}

} // namespace sparkbank::testing
