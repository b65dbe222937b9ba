// The engine's memory as the particle library sees it: 32-bit little-endian addresses of surfaces, vertices
// and the viewer. The library never allocates or frees host memory; it keeps raw addresses into it and
// reaches it only through HostMemory, so the same core runs against real memory in the DLL and against a
// simulated address space in 64-bit tests.
#pragma once

#include <cstdint>

namespace sparkbank {

using HostAddress = std::uint32_t;

// Layout of the host objects (byte offsets).
inline constexpr HostAddress kSurfaceVertexArrayOffset = 28; // word: address of the vertex array
inline constexpr HostAddress kSurfaceDirtyWordOffset = 64;   // word: cleared after every update pass
inline constexpr HostAddress kVertexStride = 64;             // vertex n at array + 64 * n
inline constexpr HostAddress kVertexColourOffset = 24;       // colour word; position is at 0, 4, 8
inline constexpr HostAddress kViewerPositionOffset = 64;     // viewer x, y, z floats at 64, 68, 72

// Colour word: channels joined by OR without masking, exactly as the host expects them.
constexpr std::uint32_t MakeArgb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green,
                                 std::uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}
// A quad that carries no particle: alpha 0, white.
inline constexpr std::uint32_t kTransparentWhite = MakeArgb(0, 255, 255, 255);

class HostMemory {
  public:
    virtual ~HostMemory() = default;
    virtual std::uint32_t load32(HostAddress at) = 0;
    virtual void store32(HostAddress at, std::uint32_t value) = 0;

    float loadFloat(HostAddress at);
    void storeFloat(HostAddress at, float value);
    // Position (x, y, z) and colour of one vertex: the only vertex bytes the library ever writes.
    virtual void storeVertex(HostAddress vertex, float x, float y, float z, std::uint32_t argb);
    void storeColour(HostAddress vertex, std::uint32_t argb) { store32(vertex + kVertexColourOffset, argb); }
    // The four vertices of one quad, vertex k at corner k, all in one colour: the update's one call per
    // particle.
    virtual void storeQuad(const HostAddress (&vertex)[4], const float (&corner)[4][3], std::uint32_t argb);
    // A hint that storeQuad will soon write these vertices; memory that can, starts fetching them.
    virtual void prefetchQuad(const HostAddress (&vertex)[4]) { (void)vertex; }
};

} // namespace sparkbank
