// What the page calls in the WebAssembly module: one PageBank, an emission record that the page fills in
// place, and the vertex memory it draws from. Everything is a plain number or an address in the module's
// memory; nothing throws out of here.
#include "designer/core/page_bank.h"

#include <cstdint>

namespace {

designer::PageBank bank;
sparkbank::Emission emission{};

// The page writes the 35 values as consecutive 32-bit words, in the library's call order (growthMode as an
// integer).
static_assert(sizeof(sparkbank::Emission) == 35 * 4);

} // namespace

#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

PAGE_EXPORT(DesignerReset) int DesignerReset(int quadCount) {
    return bank.Reset(quadCount, sparkbank::MathPath::Scalar) ? 1 : 0;
}

PAGE_EXPORT(DesignerSetViewer) void DesignerSetViewer(float x, float y, float z) {
    bank.SetViewer(x, y, z);
}

PAGE_EXPORT(DesignerEmission) sparkbank::Emission* DesignerEmission() {
    return &emission;
}

PAGE_EXPORT(DesignerEmit) int DesignerEmit() {
    return bank.Emit(emission) ? 1 : 0;
}

PAGE_EXPORT(DesignerUpdate) std::uint32_t DesignerUpdate() {
    return bank.Update();
}

PAGE_EXPORT(DesignerLiveCount) std::uint32_t DesignerLiveCount() {
    return bank.LiveCount();
}

PAGE_EXPORT(DesignerVertices) const std::uint8_t* DesignerVertices() {
    return bank.Vertices();
}

PAGE_EXPORT(DesignerVertexBytes) std::uint32_t DesignerVertexBytes() {
    return bank.VertexBytes();
}
