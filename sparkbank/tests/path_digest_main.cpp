// The path comparison natively, for the browser test (wasm_paths_test.py), which compares the WebAssembly
// SIMD path's digest with the SSE2 path's: prints one line of the comparison's words for a path.
//   sparkbank_path_digest sse2|avx2 SEED COUNT PASSES FAR_ROLLS
#include "sparkbank/tests/path_comparison.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: sparkbank_path_digest sse2|avx2 SEED COUNT PASSES FAR_ROLLS\n");
        return 2;
    }
    const bool sse2 = std::strcmp(argv[1], "sse2") == 0;
    const sparkbank::MathPath path = sse2 ? sparkbank::MathPath::Sse2 : sparkbank::MathPath::Avx2;
    if (!(sse2 || std::strcmp(argv[1], "avx2") == 0) || !sparkbank::MathPathAvailable(path)) {
        std::fprintf(stderr, "sparkbank_path_digest: no %s path here\n", argv[1]);
        return 1;
    }
    const auto c = sparkbank::testing::ComparePaths(path, static_cast<std::uint32_t>(std::atol(argv[2])),
                                                    static_cast<std::uint32_t>(std::atol(argv[3])),
                                                    std::atoi(argv[4]), std::atoi(argv[5]) != 0);
    std::printf("%u %u %u %u %u %u %u %u %u\n", c.quads, c.colourDifferences, c.coordinatesApart, c.worstUlps,
                c.deathDifferences, c.vectorDigestLow, c.vectorDigestHigh, c.scalarDigestLow,
                c.scalarDigestHigh);
    return 0;
}
