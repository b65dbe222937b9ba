// Prints what the encoder makes of some inputs, one line per input and window (name, window, block size,
// digest of the block), after checking that every block decodes to its input. Run on hosts of both byte
// orders, the lines must be the same: blocks may not depend on the host.
//
//   jcalg1_block_digest NAME...   (files of the shared originals folder, then generated inputs)
#include "packvfs/codec/tests/codec_test_data.h"

#include "packvfs/codec/jcalg1.h"

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using jcalg1::testing::Bytes;

std::uint64_t Fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, Bytes>> inputs;
    for (int i = 1; i < argc; ++i) {
        std::optional<Bytes> data = jcalg1::testing::ReadTestFile(std::string("originals/") + argv[i]);
        if (!data) {
            std::fprintf(stderr, "cannot read the original %s\n", argv[i]);
            return 2;
        }
        inputs.emplace_back(argv[i], std::move(*data));
    }
    inputs.emplace_back("mixed", jcalg1::testing::MixedData(150000, 7));
    inputs.emplace_back("random", jcalg1::testing::RandomBytes(20000, 3));

    int failures = 0;
    jcalg1::BlockEncoder encoder;
    for (const auto& [name, data] : inputs) {
        for (const std::uint32_t window : {2048u, 16384u, 65536u}) {
            const Bytes block = encoder.Encode(data, window);
            Bytes decoded(data.size());
            const bool same =
                jcalg1::Decode(block, decoded, true) == jcalg1::DecodeStatus::Ok && decoded == data;
            if (!same) {
                ++failures;
            }
            std::printf("%s %u %zu %016" PRIx64 "%s\n", name.c_str(), window, block.size(), Fnv1a(block),
                        same ? "" : " DOES NOT DECODE");
        }
    }
    return failures == 0 ? 0 : 1;
}
