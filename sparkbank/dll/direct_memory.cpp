/*
 * Reads and writes host memory from inside the host's process, where a host address is a plain
 * pointer: words move by memcpy, and quads go through the shared helpers at origin 0, matching
 * PlainAddresses.
 */
#include "sparkbank/dll/direct_memory.h"

#include <cstdint>
#include <cstring>

namespace sparkbank {

std::uint32_t DirectMemory::Load32(HostAddress at) {
    std::uint32_t value;
    // Copying through memcpy, rather than dereferencing a uint32_t pointer, makes no assumption
    // that the address is aligned.
    std::memcpy(&value, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(at)), sizeof value);
    return value;
}

void DirectMemory::Store32(HostAddress at, std::uint32_t value) {
    std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)), &value, sizeof value);
}

void DirectMemory::StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) {
    StoreQuadAt(0, vertex, quad);
}

void DirectMemory::PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) {
    PaintQuadAt(0, vertex, argb);
}

} // namespace sparkbank
