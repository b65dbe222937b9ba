// The WebAssembly module of the path comparison, for the browser test (wasm_paths_test.py): the SIMD path
// against the scalar path inside the browser, and which path the core picks there.
#include "sparkbank/tests/path_comparison.h"

namespace {

sparkbank::testing::PathComparison lastComparison{};

} // namespace

#define TEST_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// The comparison's nine words, in the order of PathComparison.
TEST_EXPORT(ComparePaths)
const sparkbank::testing::PathComparison* ComparePaths(std::uint32_t seed, std::uint32_t count, int passes,
                                                       int farRolls) {
    lastComparison =
        sparkbank::testing::ComparePaths(sparkbank::MathPath::Simd128, seed, count, passes, farRolls != 0);
    return &lastComparison;
}

// 1 when the core's own choice, with no request, is the SIMD path.
TEST_EXPORT(FastestIsSimd128) int FastestIsSimd128() {
    return sparkbank::ChooseMathPath(nullptr) == sparkbank::MathPath::Simd128 ? 1 : 0;
}
