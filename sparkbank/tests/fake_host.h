// A stand-in engine for native tests: surfaces, vertex arrays and a viewer laid out in simulated memory as
// the engine lays them out, every vertex array fenced by guard bytes, and every byte the library must not
// write filled with a known pattern.
#pragma once

#include "simulated_memory.h"
#include "sparkbank/spark_bank.h"

#include <cstring>
#include <map>

namespace sparkbank::test {

inline std::uint32_t fixedTicks() {
    return 12345;
}

struct VertexView {
    float x, y, z;
    std::uint32_t argb;
};

// A particle that neither moves, turns, grows nor fades: tests change what they look at.
inline Emission plainEmission(float x = 0, float y = 0, float z = 0) {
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
    SparkBank lib{memory, &fixedTicks};
    HostAddress viewer;

    FakeHost() : viewer(memory.map(76)) {}

    HostAddress makeSurface(std::uint32_t vertexCount) {
        const HostAddress object = memory.map(kSurfaceSize, kSurfaceByte);
        surfaces_[object] = Arrays{mapArray(vertexCount), vertexCount};
        memory.store32(object + kSurfaceVertexArrayOffset, surfaces_[object].region + kGuard);
        return object;
    }
    // The engine appends 4 vertices per quad, moving the array, then tells the library.
    void appendQuads(HostAddress surface, std::uint32_t quads) {
        Arrays& a = surfaces_.at(surface);
        const HostAddress region = mapArray(a.vertexCount + 4 * quads);
        std::memcpy(memory.bytes(region + kGuard, a.vertexCount * kVertexStride),
                    memory.bytes(a.region + kGuard, a.vertexCount * kVertexStride),
                    a.vertexCount * kVertexStride);
        memory.unmap(a.region);
        a = Arrays{region, a.vertexCount + 4 * quads};
        memory.store32(surface + kSurfaceVertexArrayOffset, region + kGuard);
    }
    void freeSurface(HostAddress surface) {
        memory.unmap(surfaces_.at(surface).region);
        memory.unmap(surface);
        surfaces_.erase(surface);
    }
    void setViewer(float x, float y, float z) {
        memory.storeFloat(viewer + kViewerPositionOffset, x);
        memory.storeFloat(viewer + kViewerPositionOffset + 4, y);
        memory.storeFloat(viewer + kViewerPositionOffset + 8, z);
    }
    std::uint32_t vertexCount(HostAddress surface) const { return surfaces_.at(surface).vertexCount; }
    HostAddress vertexAddress(HostAddress surface, std::uint32_t n) const {
        return surfaces_.at(surface).region + kGuard + n * kVertexStride;
    }
    VertexView vertex(HostAddress surface, std::uint32_t n) {
        const HostAddress at = vertexAddress(surface, n);
        return {memory.loadFloat(at), memory.loadFloat(at + 4), memory.loadFloat(at + 8),
                memory.load32(at + kVertexColourOffset)};
    }
    std::uint32_t dirtyWord(HostAddress surface) { return memory.load32(surface + kSurfaceDirtyWordOffset); }
    void setDirtyWord(HostAddress surface, std::uint32_t v) {
        memory.store32(surface + kSurfaceDirtyWordOffset, v);
    }

    // Guards, the vertex bytes that are not position or colour, and the surface object apart from its dirty
    // word all still hold what the host put there.
    bool fencesIntact(HostAddress surface) {
        const Arrays& a = surfaces_.at(surface);
        const std::uint32_t arrayBytes = a.vertexCount * kVertexStride;
        const std::uint8_t* region = memory.bytes(a.region, 2 * kGuard + arrayBytes);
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
        const std::uint8_t* object = memory.bytes(surface, kSurfaceSize);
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
    HostAddress mapArray(std::uint32_t vertexCount) {
        const std::uint32_t arrayBytes = vertexCount * kVertexStride;
        const HostAddress region = memory.map(2 * kGuard + arrayBytes, kUntouchedByte);
        std::uint8_t* bytes = memory.bytes(region, 2 * kGuard + arrayBytes);
        std::memset(bytes, kGuardByte, kGuard);
        std::memset(bytes + kGuard + arrayBytes, kGuardByte, kGuard);
        return region;
    }
    std::map<HostAddress, Arrays> surfaces_;
};

} // namespace sparkbank::test
