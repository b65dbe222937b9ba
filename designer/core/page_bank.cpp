#include "designer/core/page_bank.h"

#include <cstring>
#include <new>

namespace designer {

using sparkbank::HostAddress;

namespace {

std::uint32_t FixedTicks() {
    return PageBank::kScatterSeed;
}

void PutWord(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

void PutFloat(std::uint8_t* at, float value) {
    std::memcpy(at, &value, sizeof value);
}

} // namespace

bool PageBank::Reset(std::int32_t quadCount, sparkbank::MathPath path) {
    library_.reset(); // it holds addresses into the old bytes
    quadCount_ = 0;
    const std::int32_t quads = quadCount < 0 ? 0 : quadCount;
    const std::size_t vertexBytes = 4 * static_cast<std::size_t>(quads) * sparkbank::kVertexStride;
    try {
        bytes_.assign(PageLayout::kVertices - PageLayout::kBase + vertexBytes, 0);
        library_.emplace(Library{sparkbank::SparkBank(*this, &FixedTicks)});
        quadCount_ = quads;
        PutWord(At(PageLayout::kSurface + sparkbank::kSurfaceVertexArrayOffset), PageLayout::kVertices);
        // Texture corners in the library's corner order with roll 0: vertex 0 on the viewer's upper right
        // (+R +U), then lower right, lower left, upper left, so that the picture stands upright (as
        // examples/particles.bb lays out its quads).
        static constexpr float kCornerUv[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (std::int32_t v = 0; v < 4 * quads; ++v) {
            std::uint8_t* vertex =
                At(PageLayout::kVertices + sparkbank::kVertexStride * static_cast<HostAddress>(v));
            PutFloat(vertex + PageLayout::kVertexUOffset, kCornerUv[v % 4][0]);
            PutFloat(vertex + PageLayout::kVertexVOffset, kCornerUv[v % 4][1]);
        }
        library_->bank.SetMathPath(path);
        library_->bank.CreateBank(PageLayout::kSurface, 4 * quads, PageLayout::kViewer);
    } catch (const std::bad_alloc&) {
        library_.reset();
        bytes_.clear();
        quadCount_ = 0;
        return false;
    }
    return true;
}

void PageBank::SetViewer(float x, float y, float z) {
    if (bytes_.empty()) {
        return;
    }
    PutFloat(At(PageLayout::kViewer + sparkbank::kViewerPositionOffset), x);
    PutFloat(At(PageLayout::kViewer + sparkbank::kViewerPositionOffset + 4), y);
    PutFloat(At(PageLayout::kViewer + sparkbank::kViewerPositionOffset + 8), z);
}

bool PageBank::Emit(const sparkbank::Emission& emission) {
    if (!library_) {
        return false;
    }
    try {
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

std::uintptr_t PageBank::Origin() const {
    return reinterpret_cast<std::uintptr_t>(bytes_.data()) - PageLayout::kBase;
}

std::uint8_t* PageBank::At(HostAddress at) {
    return bytes_.data() + (at - PageLayout::kBase);
}

std::uint32_t PageBank::Load32(HostAddress at) {
    std::uint32_t value;
    std::memcpy(&value, At(at), sizeof value);
    return value;
}

void PageBank::Store32(HostAddress at, std::uint32_t value) {
    PutWord(At(at), value);
}

void PageBank::StoreQuad(const HostAddress (&vertex)[4], const sparkbank::QuadOutput& quad) {
    sparkbank::StoreQuadAt(Origin(), vertex, quad);
}

void PageBank::PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) {
    sparkbank::PaintQuadAt(Origin(), vertex, argb);
}

bool PageBank::PlainAddresses(std::uintptr_t& origin) const {
    origin = Origin();
    return true;
}

} // namespace designer
