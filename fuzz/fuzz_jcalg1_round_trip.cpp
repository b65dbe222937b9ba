// Any data, at a window taken from its first byte, must encode to a block that decodes back exactly.
#include "jcalg1.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint32_t window = jcalg1::kMinWindow << (data[0] % 6); // 2 KB .. 64 KB
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    const std::vector<std::uint8_t> block = jcalg1::Encode(input, window);
    std::vector<std::uint8_t> out(input.size());
    if (jcalg1::Decode(block, out, true) != jcalg1::DecodeStatus::Ok ||
        (!out.empty() && std::memcmp(out.data(), input.data(), out.size()) != 0)) {
        __builtin_trap();
    }
    return 0;
}
