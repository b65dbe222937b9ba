/*
 * Supplies inputs for the codec tests: whole files read from the shared test data folder, and byte
 * sequences generated from a seed. RandomBytes and MixedData each run their own 32-bit xorshift
 * state seeded by the caller, so equal arguments always give equal bytes. The arithmetic is all on
 * fixed-width unsigned values, so the bytes do not depend on the host.
 */
#include "packvfs/codec/tests/codec_test_data.h"

#include <fstream>
#include <iterator>

namespace jcalg1::testing {

std::optional<Bytes> ReadTestFile(const std::string& relativePath) {
    // Opened in binary mode so the bytes arrive unchanged. A missing file or folder leaves the
    // stream failed and gives nullopt, which callers turn into a skipped test.
    std::ifstream in(std::string(FROSTVALE_SHARED_DIR) + "/testdata/jcalg1/" + relativePath,
                     std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
// Xorshift step with shifts 13, 17 and 5. It advances the caller's state in place and returns it.
// A nonzero state never becomes zero, so the sequence never stalls.
std::uint32_t Next(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
} // namespace

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    // Or-ing in 1 keeps the state nonzero even for seed 0, which would otherwise give zeros
    // forever.
    std::uint32_t state = seed | 1;
    Bytes out(n);
    for (auto& b : out) {
        // Only the top 8 bits of each state are kept, e.g. state 0xAB123456 gives 0xAB.
        b = static_cast<std::uint8_t>(Next(state) >> 24);
    }
    return out;
}

Bytes MixedData(std::size_t n, std::uint32_t seed) {
    static const char* const words[] = {"frost", "vale ", "pack ", "block", "\n\t", "snow", "the ", "of "};
    std::uint32_t state = seed | 1;
    Bytes out;
    out.reserve(n);
    while (out.size() < n) {
        const std::uint32_t r = Next(state);
        // r % 6 picks the step: 0 copies, 1 adds a run, 2 adds one byte, and 3 to 5 add a word, so
        // words are half of all steps.
        switch (r % 6) {
        case 0: { // copy from a random earlier spot, near or far
            if (out.size() > 8) {
                // The distance never passes the start: with 100 bytes so far it is 1..100. The cap
                // of 70000 lets far copies exceed 65536.
                const std::size_t distance = 1 + (r >> 8) % std::min<std::size_t>(out.size(), 70000);
                const std::size_t length = 2 + (r >> 4) % 40;
                for (std::size_t i = 0; i < length; ++i) {
                    // Copied byte by byte so a length longer than its distance repeats its own
                    // output.
                    out.push_back(out[out.size() - distance]);
                }
            }
            break;
        }
        case 1: // a run
            // Runs are 3..302 bytes of one value.
            out.insert(out.end(), 3 + (r >> 8) % 300, static_cast<std::uint8_t>(r >> 24));
            break;
        case 2: // a high byte or a zero
            // Bit 8 of r chooses a zero or a byte with its top bit set.
            out.push_back(static_cast<std::uint8_t>((r >> 8) & 1 ? 0 : 0x80 | (r >> 16)));
            break;
        default: {
            const char* w = words[(r >> 8) % 8];
            while (*w != 0) {
                out.push_back(static_cast<std::uint8_t>(*w++));
            }
        }
        }
    }
    // The last step can overshoot n, by up to 302 bytes for a run, so the tail is cut to give
    // exactly n bytes.
    out.resize(n);
    return out;
}

} // namespace jcalg1::testing
