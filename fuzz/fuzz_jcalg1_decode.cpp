// Any byte string as a block: the decoder must return a status without reading past the block or writing
// past an output exactly as long as the header says (a separate allocation, so ASan sees any overflow).
//
// Memory stays bounded whatever length a header declares: a block that declares more than kMaxOut bytes is
// first checked to be refused against a shorter output, then decoded with its declared length lowered to
// kMaxOut (and its checksum dropped), so its stream still reaches the decoder's deeper paths. A stream
// never needs much more than kMaxOut bytes to fill kMaxOut, so fuzz_jcalg1_decode.options caps the input
// length too (longer seeds are cut, which loses nothing).
#include "packvfs/codec/jcalg1.h"
#include "packvfs/codec/le_bytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kMaxOut = 4 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> block(data, size);
    jcalg1::Header header;
    if (!jcalg1::ReadHeader(block, header)) {
        if (jcalg1::Decode(block, {}) != jcalg1::DecodeStatus::BadHeader) {
            __builtin_trap();
        }
        return 0;
    }
    std::vector<std::uint8_t> lowered;
    std::span<const std::uint8_t> decoded = block;
    if (header.size > kMaxOut) {
        std::uint8_t small[1];
        if (jcalg1::Decode(block, small) != jcalg1::DecodeStatus::SizeMismatch) {
            __builtin_trap();
        }
        lowered.assign(block.begin(), block.end());
        jcalg1::StoreLe32(lowered.data() + 2, kMaxOut);
        jcalg1::StoreLe32(lowered.data() + 6, 0);
        decoded = lowered;
        header.size = kMaxOut;
    }
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]>(header.size);
    jcalg1::Decode(decoded, {out.get(), header.size}, true);
    return 0;
}
