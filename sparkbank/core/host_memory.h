// The engine's memory as the particle library sees it: 32-bit little-endian addresses of surfaces, vertices
// and the viewer. The library never allocates or frees host memory; it keeps raw addresses into it and
// reaches it only through HostMemory, so the same core runs against real memory in the DLL and against a
// simulated address space in 64-bit tests. Vertices are written a whole quad (or a batch of quads) per call.
#pragma once

#include "sparkbank/sparkbank.h"

#include <cstddef>
#include <cstdint>

namespace sparkbank {

// What one quad's four vertices receive: vertex k the position corner[k], all of them the colour.
struct QuadOutput {
    float corner[4][3];
    std::uint32_t argb;
};

class HostMemory {
  public:
    virtual ~HostMemory() = default;
    virtual std::uint32_t Load32(HostAddress at) = 0;
    virtual void Store32(HostAddress at, std::uint32_t value) = 0;

    float LoadFloat(HostAddress at);
    void StoreFloat(HostAddress at, float value);
    // Position and colour of the four vertices of a quad: the only vertex bytes the library ever writes.
    virtual void StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad);
    // The colour alone of the four vertices of a quad.
    virtual void PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb);
    // True, with the origin, for memory in which host address a lies at origin + a and takes plain stores:
    // the update then writes (and prefetches) vertices itself, as it computes them.
    virtual bool PlainAddresses(std::uintptr_t& origin) const {
        (void)origin;
        return false;
    }
};

// The same writes for memory in which host address a lies at origin + a: the DLL's plain pointers (origin
// 0) and flat memory (flat_memory.h).
void StoreQuadAt(std::uintptr_t origin, const HostAddress (&vertex)[4], const QuadOutput& quad);
void PaintQuadAt(std::uintptr_t origin, const HostAddress (&vertex)[4], std::uint32_t argb);

} // namespace sparkbank
