// The particle designer's bank: the particle library's core over one surface of N quads, laid out in a flat
// stretch of bytes exactly like the engine's objects (a surface with its vertex-array word and dirty word, a
// vertex array of 64-byte vertices, a viewer object), so that the page draws the vertices the library writes
// straight from that memory. The same class runs in the page (WebAssembly) and natively, where the tests
// replay the page's emissions through it and compare the vertices.
#pragma once

#include "sparkbank/core/flat_memory.h"
#include "sparkbank/core/spark_bank.h"

#include <cstdint>
#include <optional>

namespace designer {

// Where each object lies in the flat memory; host address a is byte a - kBase of it.
struct PageLayout {
    static constexpr sparkbank::HostAddress kBase = 0x100;
    static constexpr sparkbank::HostAddress kViewer = kBase;
    static constexpr sparkbank::HostAddress kSurface = kViewer + 128;
    static constexpr sparkbank::HostAddress kVertices = kSurface + 128;
    // Texture coordinates of a vertex, as the engine keeps them: the page draws with them, the library never
    // touches them.
    static constexpr sparkbank::HostAddress kVertexUOffset = 28;
    static constexpr sparkbank::HostAddress kVertexVOffset = 32;
};

class PageBank final {
  public:
    // The seed of the library's generator, which scatters the parked quads of dying particles: fixed, so
    // that two runs of the same emissions give the same bytes.
    static constexpr std::uint32_t kScatterSeed = 20261214;

    PageBank() = default;
    PageBank(const PageBank&) = delete;
    PageBank& operator=(const PageBank&) = delete;

    // A fresh library and a fresh bank of quadCount transparent quads (any earlier particles are gone). The
    // quads' texture corners follow the library's corner order. False when the memory cannot be had.
    bool Reset(std::int32_t quadCount, sparkbank::MathPath path);
    void SetViewer(float x, float y, float z);
    // True when a free quad took the particle.
    bool Emit(const sparkbank::Emission& emission);
    // One update of every live particle; the number still live.
    std::uint32_t Update();

    std::int32_t QuadCount() const { return quadCount_; }
    std::uint32_t LiveCount() const;
    // The vertex array: 4 x QuadCount() vertices of sparkbank::kVertexStride bytes.
    const std::uint8_t* Vertices() const {
        return memory_.Data() + (PageLayout::kVertices - PageLayout::kBase);
    }
    std::uint32_t VertexBytes() const {
        return 4 * static_cast<std::uint32_t>(quadCount_) * sparkbank::kVertexStride;
    }

  private:
    sparkbank::FlatMemory memory_{PageLayout::kBase, 0};
    // The library in a final holder: it is made afresh by every Reset, and the library's own class is not
    // meant to be destroyed through anything but its complete type.
    struct Library final {
        sparkbank::SparkBank bank;
    };
    std::optional<Library> library_;
    std::int32_t quadCount_ = 0;
};

} // namespace designer
