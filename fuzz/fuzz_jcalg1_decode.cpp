// Any byte string as a block: the decoder must return a status without reading past the block or writing
// past an output exactly as long as the header says (a separate allocation, so ASan sees any overflow).
#include "jcalg1.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> block(data, size);
    jcalg1::Header header;
    if (!jcalg1::ReadHeader(block, header)) {
        if (jcalg1::Decode(block, {}) != jcalg1::DecodeStatus::BadHeader) {
            __builtin_trap();
        }
        return 0;
    }
    // Keep memory bounded: larger claimed lengths are decoded into a shorter span and must be refused.
    constexpr std::uint32_t kMaxOut = 1u << 20;
    const std::size_t outSize = header.size <= kMaxOut ? header.size : kMaxOut;
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]>(outSize);
    const jcalg1::DecodeStatus status = jcalg1::Decode(block, {out.get(), outSize}, true);
    if (header.size > kMaxOut && status != jcalg1::DecodeStatus::SizeMismatch) {
        __builtin_trap();
    }
    return 0;
}
