/*
 * Moves floats and quad vertices into host memory. The HostMemory methods go word by word through
 * load32 and store32, reinterpreting floats bit for bit; StoreQuadAt and PaintQuadAt instead write
 * with memcpy at a raw origin plus the host address, for callers that hold an origin into which
 * host addresses map directly. A vertex holds x, y and z floats at offsets 0, 4 and 8 and a colour
 * word at kVertexColourOffset.
 */
#include "sparkbank/host_memory.h"

#include "sparkbank/records.h"

#include <bit>
#include <cstring>

namespace sparkbank {

float HostMemory::loadFloat(HostAddress at) {
    return std::bit_cast<float>(load32(at));
}

void HostMemory::storeFloat(HostAddress at, float value) {
    store32(at, std::bit_cast<std::uint32_t>(value));
}

void HostMemory::storeQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) {
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            storeFloat(vertex[k] + 4 * static_cast<HostAddress>(axis), quad.corner[k][axis]);
        }
        store32(vertex[k] + kVertexColourOffset, quad.argb);
    }
}

void HostMemory::paintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) {
    for (HostAddress v : vertex) {
        store32(v + kVertexColourOffset, argb);
    }
}

// particles[i] and quads[i] pair by index; both arrays need count entries.
void HostMemory::storeQuads(Particle* const* particles, const QuadOutput* quads, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        storeQuad(particles[i]->vertex, quads[i]);
    }
}

namespace {

std::uint8_t* At(std::uintptr_t origin, HostAddress address) {
    return reinterpret_cast<std::uint8_t*>(origin + address);
}

} // namespace

void StoreQuadAt(std::uintptr_t origin, const HostAddress (&vertex)[4], const QuadOutput& quad) {
    for (int k = 0; k < 4; ++k) {
        std::uint8_t* v = At(origin, vertex[k]);
        // memcpy writes the floats without assuming float alignment or type at the computed
        // address.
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
