/*
 * Bounds-checked word access to the flat stretch, and quad writes that go through Origin, the
 * point where host address 0 would lie.
 */
#include "sparkbank/core/flat_memory.h"

#include <cstring>
#include <stdexcept>

namespace sparkbank {

std::uint8_t* FlatMemory::At(HostAddress at, std::size_t length) {
    // The at < base_ test keeps the subtraction from wrapping, and the sum is taken in 64 bits:
    // with 256 bytes at base 0x1000, 4 bytes at 0x10FC pass and 4 at 0x10FD throw.
    if (at < base_ || at - base_ + std::uint64_t{length} > bytes_.size()) {
        throw std::out_of_range("host address");
    }
    return bytes_.data() + (at - base_);
}

std::uint32_t FlatMemory::Load32(HostAddress at) {
    std::uint32_t value;
    std::memcpy(&value, At(at, 4), 4);
    return value;
}

void FlatMemory::Store32(HostAddress at, std::uint32_t value) {
    std::memcpy(At(at, 4), &value, 4);
}

void FlatMemory::StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) {
    StoreQuadAt(Origin(), vertex, quad);
}

void FlatMemory::PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) {
    PaintQuadAt(Origin(), vertex, argb);
}

bool FlatMemory::PlainAddresses(std::uintptr_t& origin) const {
    origin = Origin();
    return true;
}

} // namespace sparkbank
