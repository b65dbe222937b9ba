#include "direct_memory.h"

#include <cstdint>
#include <cstring>

namespace sparkbank {

namespace {

void* hostPointer(HostAddress at) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(at));
}

} // namespace

std::uint32_t DirectMemory::load32(HostAddress at) {
    std::uint32_t value;
    std::memcpy(&value, hostPointer(at), sizeof value);
    return value;
}

void DirectMemory::store32(HostAddress at, std::uint32_t value) {
    std::memcpy(hostPointer(at), &value, sizeof value);
}

void DirectMemory::storeVertex(HostAddress vertex, float x, float y, float z, std::uint32_t argb) {
    const float position[3] = {x, y, z};
    std::memcpy(hostPointer(vertex), position, sizeof position);
    std::memcpy(hostPointer(vertex + kVertexColourOffset), &argb, sizeof argb);
}

void DirectMemory::storeQuad(const HostAddress (&vertex)[4], const float (&corner)[4][3],
                             std::uint32_t argb) {
    for (int k = 0; k < 4; ++k) {
        std::memcpy(hostPointer(vertex[k]), corner[k], sizeof corner[k]);
        std::memcpy(hostPointer(vertex[k] + kVertexColourOffset), &argb, sizeof argb);
    }
}

void DirectMemory::prefetchQuad(const HostAddress (&vertex)[4]) {
    for (HostAddress v : vertex) {
        __builtin_prefetch(hostPointer(v), 1);
    }
}

} // namespace sparkbank
