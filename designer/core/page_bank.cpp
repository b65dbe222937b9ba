/*
 * Builds the particle library over one flat stretch of bytes and forwards the designer's calls to
 * it. Reset sizes the memory for the viewer, the surface and 4 vertices per quad, points the
 * surface at its vertices, writes the texture corners and only then creates the bank. Before any
 * Reset, or after a failed one, the other methods write nothing and answer false or 0.
 */
#include "designer/core/page_bank.h"

#include <new>

namespace designer {

using sparkbank::HostAddress;

namespace {

// Every tick reads the same seed, so parked quads scatter identically from run to run.
std::uint32_t FixedTicks() {
    return PageBank::kScatterSeed;
}

} // namespace

bool PageBank::Reset(std::int32_t quadCount, sparkbank::MathPath path) {
    library_.reset(); // it holds addresses into the old bytes
    quadCount_ = 0;
    // A negative count acts as 0, which still leaves the viewer and surface objects in memory.
    const std::int32_t quads = quadCount < 0 ? 0 : quadCount;
    const std::size_t vertexBytes = 4 * static_cast<std::size_t>(quads) * sparkbank::kVertexStride;
    try {
        // The objects ahead of the vertices take kVertices - kBase = 256 bytes; 3 quads of 64-byte
        // vertices add 768.
        memory_.Reset(PageLayout::kVertices - PageLayout::kBase + vertexBytes);
        library_.emplace(Library{sparkbank::SparkBank(memory_, &FixedTicks)});
        quadCount_ = quads;
        // The library reaches the vertex array through this surface word, so it must be set before
        // CreateBank.
        memory_.Store32(PageLayout::kSurface + sparkbank::kSurfaceVertexArrayOffset, PageLayout::kVertices);
        // Texture corners in the library's corner order with roll 0: vertex 0 on the viewer's upper right
        // (+R +U), then lower right, lower left, upper left, so that the picture stands upright (as
        // examples/particles.bb lays out its quads).
        static constexpr float kCornerUv[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (std::int32_t v = 0; v < 4 * quads; ++v) {
            const HostAddress vertex =
                PageLayout::kVertices + sparkbank::kVertexStride * static_cast<HostAddress>(v);
            memory_.StoreFloat(vertex + PageLayout::kVertexUOffset, kCornerUv[v % 4][0]);
            memory_.StoreFloat(vertex + PageLayout::kVertexVOffset, kCornerUv[v % 4][1]);
        }
        library_->bank.SetMathPath(path);
        library_->bank.CreateBank(PageLayout::kSurface, 4 * quads, PageLayout::kViewer);
    } catch (const std::bad_alloc&) {
        library_.reset();
        memory_.Reset(0);
        quadCount_ = 0;
        return false;
    }
    return true;
}

void PageBank::SetViewer(float x, float y, float z) {
    // Memory is empty until a Reset succeeds, so the viewer has nowhere to go yet.
    if (memory_.Size() == 0) {
        return;
    }
    memory_.StoreFloat(PageLayout::kViewer + sparkbank::kViewerPositionOffset, x);
    memory_.StoreFloat(PageLayout::kViewer + sparkbank::kViewerPositionOffset + 4, y);
    memory_.StoreFloat(PageLayout::kViewer + sparkbank::kViewerPositionOffset + 8, z);
}

bool PageBank::Emit(const sparkbank::Emission& emission) {
    if (!library_) {
        return false;
    }
    try {
        // Taking a particle can allocate, so running out of memory becomes a refusal instead.
        return library_->bank.AddParticle(PageLayout::kSurface, emission);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::uint32_t PageBank::Update() {
    return library_ ? library_->bank.UpdateParticles() : 0;
}

std::uint32_t PageBank::LiveCount() const {
    return library_ ? static_cast<std::uint32_t>(library_->bank.Particles().Count()) : 0;
}

} // namespace designer
