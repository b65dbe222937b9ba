// A stand-in engine for native tests: surfaces, vertex arrays and a viewer laid out in simulated memory as
// the engine lays them out, every vertex array fenced by guard bytes, and every byte the library must not
// write filled with a known pattern.
#pragma once

#include "sparkbank/core/spark_bank.h"
#include "sparkbank/tests/simulated_memory.h"

#include <cstring>
#include <map>

namespace sparkbank::testing {

inline std::uint32_t FixedTicks() {
    return 12345;
}

struct VertexView {
    float x, y, z;
    std::uint32_t argb;
};

// A particle that neither moves, turns, grows nor fades: tests change what they look at.
inline Emission PlainEmission(float x = 0, float y = 0, float z = 0) {
    Emission e{};
    e.x = x;
    e.y = y;
    e.z = z;
    e.dampX = e.dampY = e.dampZ = 1;
    e.red = e.green = e.blue = 255;
    e.alpha = 255;
    e.size = 1;
    e.growth = 1;
    e.rollDegrees = 0;
    e.life = 1000;
    return e;
}

class FakeHost {
  public:
    static constexpr std::uint32_t kGuard = 64;
    static constexpr std::uint8_t kGuardByte = 0xA5;
    static constexpr std::uint8_t kUntouchedByte = 0x3C; // vertex bytes the library never writes
    static constexpr std::uint8_t kSurfaceByte = 0x5A;
    static constexpr std::uint32_t kSurfaceSize = 80;

    SimulatedMemory memory;
    SparkBank lib{memory, &FixedTicks};
    HostAddress viewer;

    FakeHost() : viewer(memory.Map(76)) {}

    HostAddress MakeSurface(std::uint32_t vertexCount) {
        const HostAddress object = memory.Map(kSurfaceSize, kSurfaceByte);
        surfaces_[object] = Arrays{MapArray(vertexCount), vertexCount};
        memory.Store32(object + kSurfaceVertexArrayOffset, surfaces_[object].region + kGuard);
        return object;
    }
    // The engine appends 4 vertices per quad, moving the array, then tells the library.
    void AppendQuads(HostAddress surface, std::uint32_t quads) {
        Arrays& a = surfaces_.at(surface);
        const HostAddress region = MapArray(a.vertexCount + 4 * quads);
        std::memcpy(memory.Bytes(region + kGuard, a.vertexCount * kVertexStride),
                    memory.Bytes(a.region + kGuard, a.vertexCount * kVertexStride),
                    a.vertexCount * kVertexStride);
        memory.Unmap(a.region);
        a = Arrays{region, a.vertexCount + 4 * quads};
        memory.Store32(surface + kSurfaceVertexArrayOffset, region + kGuard);
    }
    void FreeSurface(HostAddress surface) {
        memory.Unmap(surfaces_.at(surface).region);
        memory.Unmap(surface);
        surfaces_.erase(surface);
    }
    void SetViewer(float x, float y, float z) {
        memory.StoreFloat(viewer + kViewerPositionOffset, x);
        memory.StoreFloat(viewer + kViewerPositionOffset + 4, y);
        memory.StoreFloat(viewer + kViewerPositionOffset + 8, z);
    }
    std::uint32_t VertexCount(HostAddress surface) const { return surfaces_.at(surface).vertexCount; }
    HostAddress VertexAddress(HostAddress surface, std::uint32_t n) const {
        return surfaces_.at(surface).region + kGuard + n * kVertexStride;
    }
    VertexView Vertex(HostAddress surface, std::uint32_t n) {
        const HostAddress at = VertexAddress(surface, n);
        return {memory.LoadFloat(at), memory.LoadFloat(at + 4), memory.LoadFloat(at + 8),
                memory.Load32(at + kVertexColourOffset)};
    }
    std::uint32_t DirtyWord(HostAddress surface) { return memory.Load32(surface + kSurfaceDirtyWordOffset); }
    void SetDirtyWord(HostAddress surface, std::uint32_t v) {
        memory.Store32(surface + kSurfaceDirtyWordOffset, v);
    }

    // Guards, the vertex bytes that are not position or colour, and the surface object apart from its dirty
    // word all still hold what the host put there.
    bool FencesIntact(HostAddress surface) {
        const Arrays& a = surfaces_.at(surface);
        const std::uint32_t arrayBytes = a.vertexCount * kVertexStride;
        const std::uint8_t* region = memory.Bytes(a.region, 2 * kGuard + arrayBytes);
        for (std::uint32_t i = 0; i < kGuard; ++i) {
            if (region[i] != kGuardByte || region[kGuard + arrayBytes + i] != kGuardByte) {
                return false;
            }
        }
        for (std::uint32_t n = 0; n < a.vertexCount; ++n) {
            const std::uint8_t* v = region + kGuard + n * kVertexStride;
            for (std::uint32_t b = 0; b < kVertexStride; ++b) {
                const bool written = b < 12 || (b >= kVertexColourOffset && b < kVertexColourOffset + 4);
                if (!written && v[b] != kUntouchedByte) {
                    return false;
                }
            }
        }
        const std::uint8_t* object = memory.Bytes(surface, kSurfaceSize);
        for (std::uint32_t b = 0; b < kSurfaceSize; ++b) {
            const bool mayDiffer = (b >= kSurfaceVertexArrayOffset && b < kSurfaceVertexArrayOffset + 4) ||
                                   (b >= kSurfaceDirtyWordOffset && b < kSurfaceDirtyWordOffset + 4);
            if (!mayDiffer && object[b] != kSurfaceByte) {
                return false;
            }
        }
        return true;
    }

  private:
    struct Arrays {
        HostAddress region; // guard, vertices, guard
        std::uint32_t vertexCount;
    };
    HostAddress MapArray(std::uint32_t vertexCount) {
        const std::uint32_t arrayBytes = vertexCount * kVertexStride;
        const HostAddress region = memory.Map(2 * kGuard + arrayBytes, kUntouchedByte);
        std::uint8_t* bytes = memory.Bytes(region, 2 * kGuard + arrayBytes);
        std::memset(bytes, kGuardByte, kGuard);
        std::memset(bytes + kGuard + arrayBytes, kGuardByte, kGuard);
        return region;
    }
    std::map<HostAddress, Arrays> surfaces_;
};

} // namespace sparkbank::testing
