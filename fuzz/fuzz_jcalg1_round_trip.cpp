// Any data, at a window taken from its first byte, must encode to a block that decodes back exactly. One
// encoder serves every input, as in pack creation, so reusing its tables is fuzzed too (and no input pays
// for allocating them).
#include "packvfs/codec/jcalg1.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint32_t window = jcalg1::kMinWindow << (data[0] % 6); // 2 KB .. 64 KB
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    static jcalg1::BlockEncoder encoder;
    const std::vector<std::uint8_t> block = encoder.Encode(input, window);
    std::vector<std::uint8_t> out(input.size());
    if (jcalg1::Decode(block, out, true) != jcalg1::DecodeStatus::Ok ||
        (!out.empty() && std::memcmp(out.data(), input.data(), out.size()) != 0)) {
        __builtin_trap();
    }
    return 0;
}
