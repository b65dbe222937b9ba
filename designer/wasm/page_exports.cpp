// What the page calls in the WebAssembly module: one PageBank per layer of the effect, an emission record
// that the page fills in place, and the vertex memory of each layer that it draws from. Each layer's bank has
// a library of its own, so a layer runs exactly as it would alone. Everything is a plain number or an address
// in the module's memory; a layer number out of range does nothing and answers 0; nothing throws out of here.
#include "designer/core/page_bank.h"

#include <array>
#include <cstdint>

namespace {

// The most layers an effect holds; the page reads it from DesignerLayerLimit.
constexpr int kLayerLimit = 8;

std::array<designer::PageBank, kLayerLimit> banks;
sparkbank::Emission emission{};

// The page writes the 35 values as consecutive 32-bit words, in the library's call order (growthMode as an
// integer).
static_assert(sizeof(sparkbank::Emission) == 35 * 4);

designer::PageBank* BankOf(int layer) {
    return layer >= 0 && layer < kLayerLimit ? &banks[static_cast<std::size_t>(layer)] : nullptr;
}

} // namespace

#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

PAGE_EXPORT(DesignerLayerLimit) int DesignerLayerLimit() {
    return kLayerLimit;
}

// A fresh bank of quadCount quads for the layer (0 frees the layer's memory). It runs the module's fastest
// path, the 128-bit SIMD step, whose results equal the native SSE2 path's to the bit.
PAGE_EXPORT(DesignerReset) int DesignerReset(int layer, int quadCount) {
    designer::PageBank* bank = BankOf(layer);
    return bank && bank->Reset(quadCount, sparkbank::ChooseMathPath(nullptr)) ? 1 : 0;
}

PAGE_EXPORT(DesignerSetViewer) void DesignerSetViewer(int layer, float x, float y, float z) {
    if (designer::PageBank* bank = BankOf(layer)) {
        bank->SetViewer(x, y, z);
    }
}

PAGE_EXPORT(DesignerEmission) sparkbank::Emission* DesignerEmission() {
    return &emission;
}

PAGE_EXPORT(DesignerEmit) int DesignerEmit(int layer) {
    designer::PageBank* bank = BankOf(layer);
    return bank && bank->Emit(emission) ? 1 : 0;
}

PAGE_EXPORT(DesignerUpdate) std::uint32_t DesignerUpdate(int layer) {
    designer::PageBank* bank = BankOf(layer);
    return bank ? bank->Update() : 0;
}

PAGE_EXPORT(DesignerLiveCount) std::uint32_t DesignerLiveCount(int layer) {
    designer::PageBank* bank = BankOf(layer);
    return bank ? bank->LiveCount() : 0;
}

PAGE_EXPORT(DesignerVertices) const std::uint8_t* DesignerVertices(int layer) {
    designer::PageBank* bank = BankOf(layer);
    return bank ? bank->Vertices() : nullptr;
}

PAGE_EXPORT(DesignerVertexBytes) std::uint32_t DesignerVertexBytes(int layer) {
    designer::PageBank* bank = BankOf(layer);
    return bank ? bank->VertexBytes() : 0;
}
