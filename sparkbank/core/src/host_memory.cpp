#include "sparkbank/host_memory.h"

#include <bit>

namespace sparkbank {

float HostMemory::loadFloat(HostAddress at) {
    return std::bit_cast<float>(load32(at));
}

void HostMemory::storeFloat(HostAddress at, float value) {
    store32(at, std::bit_cast<std::uint32_t>(value));
}

void HostMemory::storeVertex(HostAddress vertex, float x, float y, float z, std::uint32_t argb) {
    storeFloat(vertex, x);
    storeFloat(vertex + 4, y);
    storeFloat(vertex + 8, z);
    storeColour(vertex, argb);
}

void HostMemory::storeQuad(const HostAddress (&vertex)[4], const float (&corner)[4][3], std::uint32_t argb) {
    for (int k = 0; k < 4; ++k) {
        storeVertex(vertex[k], corner[k][0], corner[k][1], corner[k][2], argb);
    }
}

} // namespace sparkbank
