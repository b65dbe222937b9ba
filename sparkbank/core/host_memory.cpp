/*
 * Gives any HostMemory word-by-word vertex writes through its virtual stores, and gives memory
 * where host address a lies at origin + a direct memcpy writes; both put x, y, z at the vertex
 * address and the colour word at kVertexColourOffset.
 */
#include "sparkbank/core/host_memory.h"

#include <bit>
#include <cstring>

namespace sparkbank {

float HostMemory::LoadFloat(HostAddress at) {
    return std::bit_cast<float>(Load32(at));
}

void HostMemory::StoreFloat(HostAddress at, float value) {
    Store32(at, std::bit_cast<std::uint32_t>(value));
}

// Sixteen virtual calls per quad: three floats at 0, 4 and 8 bytes from each vertex, then its
// colour word.
void HostMemory::StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) {
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            StoreFloat(vertex[k] + 4 * static_cast<HostAddress>(axis), quad.corner[k][axis]);
        }
        Store32(vertex[k] + kVertexColourOffset, quad.argb);
    }
}

void HostMemory::PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) {
    for (HostAddress v : vertex) {
        Store32(v + kVertexColourOffset, argb);
    }
}

namespace {

// For flat memory the origin is its data pointer less its base, so host address base lands on the
// stretch's first byte.
std::uint8_t* At(std::uintptr_t origin, HostAddress address) {
    return reinterpret_cast<std::uint8_t*>(origin + address);
}

} // namespace

void StoreQuadAt(std::uintptr_t origin, const HostAddress (&vertex)[4], const QuadOutput& quad) {
    for (int k = 0; k < 4; ++k) {
        std::uint8_t* v = At(origin, vertex[k]);
        std::memcpy(v, quad.corner[k], sizeof quad.corner[k]);
        std::memcpy(v + kVertexColourOffset, &quad.argb, sizeof quad.argb);
    }
}

void PaintQuadAt(std::uintptr_t origin, const HostAddress (&vertex)[4], std::uint32_t argb) {
    for (HostAddress v : vertex) {
        std::memcpy(At(origin, v) + kVertexColourOffset, &argb, sizeof argb);
    }
}

} // namespace sparkbank
