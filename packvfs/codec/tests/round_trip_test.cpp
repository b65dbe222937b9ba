// Encoder output decodes to its input at every window, keeps to the block layout and stays within the window.
#include "packvfs/codec/tests/codec_test_data.h"

#include "packvfs/codec/jcalg1.h"
#include "packvfs/format/pack_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

namespace jcalg1::testing {
namespace {

// Every window a pack uses.
constexpr const auto& kWindows = packvfs::kLevelWindows;

// Encodes and checks the block: header fields, whole words, and an exact checked decode.
Bytes RoundTrip(const Bytes& data, std::uint32_t window) {
    const Bytes block = Encode(data, window);
    Header header;
    EXPECT_TRUE(ReadHeader(block, header));
    EXPECT_EQ(header.size, data.size());
    EXPECT_EQ(header.checksum, Checksum(data));
    EXPECT_EQ((block.size() - kHeaderSize) % 4, 0u);
    Bytes out(data.size());
    EXPECT_EQ(Decode(block, out, true), DecodeStatus::Ok);
    EXPECT_TRUE(out == data);
    return block;
}

struct EdgeInput {
    const char* name;
    Bytes data;
};

std::vector<EdgeInput> EdgeInputs() {
    Bytes runs;
    for (int i = 0; i < 40; ++i) {
        runs.insert(runs.end(), 1 + i * 97, static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 'A' + i));
    }
    Bytes overWindow = RandomBytes(kMaxWindow + 300, 7);
    overWindow.insert(overWindow.end(), overWindow.begin(), overWindow.begin() + 1000);
    // Long zero runs, each long enough to be taken at once, around repeated scraps: the match finder
    // steps over the runs and must still report true lengths behind them (found by fuzzing).
    Bytes sparse(917, 0);
    const std::pair<int, std::uint8_t> scraps[] = {
        {112, 0x3D}, {128, 0x01}, {134, 0x01}, {135, 0x33}, {245, 0x01}, {251, 0x01}, {252, 0x33},
        {397, 0x3D}, {413, 0x01}, {414, 0x9A}, {415, 0x07}, {483, 0x01}, {484, 0x32}, {525, 0x07},
        {615, 0x3D}, {631, 0x01}, {632, 0x9A}, {638, 0x01}, {639, 0x32}, {680, 0x07}, {769, 0x01},
        {775, 0x01}, {776, 0x33}, {795, 0x09}, {912, 0x08}};
    for (const auto& [at, byte] : scraps) {
        sparse[static_cast<std::size_t>(at)] = byte;
    }
    return {
        {"empty", {}},
        {"one byte", {0x41}},
        {"two bytes", {0, 0xFF}},
        {"three bytes", {7, 7, 7}},
        {"four bytes", {0x80, 1, 0x80, 1}},
        {"all zeros", Bytes(70000, 0)},
        {"random", RandomBytes(20000, 1)},
        {"long runs", runs},
        {"high bytes only", Bytes(5000, 0xEE)},
        {"mixed", MixedData(90000, 3)},
        {"repeat just past the largest window", overWindow},
        {"zero runs around scraps", sparse},
    };
}

void RoundTripEdgeInputs(std::span<const std::uint32_t> windows) {
    for (const EdgeInput& input : EdgeInputs()) {
        for (std::uint32_t window : windows) {
            SCOPED_TRACE(std::string(input.name) + " window " + std::to_string(window));
            RoundTrip(input.data, window);
        }
    }
}

TEST(Jcalg1RoundTrip, EdgeInputsAtTheSmallestAndLargestWindow) {
    const std::uint32_t windows[] = {kMinWindow, kMaxWindow};
    RoundTripEdgeInputs(windows);
}

TEST(Jcalg1RoundTripHeavy, EdgeInputsAtEveryWindow) {
    RoundTripEdgeInputs(kWindows);
}

TEST(Jcalg1RoundTrip, AReusedEncoderGivesTheBlocksOfAFreshOne) {
    // Large and small inputs in turn, at different windows: what one input leaves in the tables must not
    // reach the next, whether they are cleared whole or only where the next input looks.
    BlockEncoder encoder;
    const std::vector<EdgeInput> inputs = EdgeInputs();
    const std::uint32_t windows[] = {kMaxWindow, kMinWindow, 16384};
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::uint32_t window = windows[(i + static_cast<std::size_t>(pass)) % std::size(windows)];
            SCOPED_TRACE(std::string(inputs[i].name) + " window " + std::to_string(window));
            EXPECT_TRUE(encoder.Encode(inputs[i].data, window) == Encode(inputs[i].data, window));
        }
    }
    // Small inputs back to back, each longer than the one before: a head left by the previous input would
    // point at a position this one has already passed.
    for (std::size_t length : {500u, 2000u, 7000u}) {
        const Bytes data = MixedData(length, static_cast<std::uint32_t>(length));
        EXPECT_TRUE(encoder.Encode(data, kMaxWindow) == Encode(data, kMaxWindow)) << length;
    }
}

TEST(Jcalg1RoundTrip, SmallInputsAtOneWindow) {
    // Cheap under emulation; the full table above runs too but this pins the tiniest blocks' sizes:
    // header, then one word for a literal or two and the end token.
    EXPECT_EQ(RoundTrip({}, kMaxWindow).size(), kHeaderSize + 4);
    EXPECT_EQ(RoundTrip({0x41}, kMaxWindow).size(), kHeaderSize + 4);
    EXPECT_LE(RoundTrip(Bytes(100000, 0), kMaxWindow).size(), 30u);
}

TEST(Jcalg1RoundTrip, WindowBoundsTheDistance) {
    // A random stretch repeated 3000 bytes later: out of reach for a 2 KB window, in reach for 4 KB.
    Bytes data = RandomBytes(3000, 11);
    data.insert(data.end(), data.begin(), data.end());
    const std::size_t narrow = RoundTrip(data, 2048).size();
    const std::size_t wide = RoundTrip(data, 4096).size();
    EXPECT_GT(narrow, data.size());
    EXPECT_LT(wide, data.size() * 6 / 10);
    // Out-of-range windows are clamped, not refused.
    EXPECT_EQ(Encode(data, 0), Encode(data, kMinWindow));
    EXPECT_EQ(Encode(data, 1u << 30), Encode(data, kMaxWindow));
}

TEST(Jcalg1RoundTrip, TextUsesSevenBitLiterals) {
    // 2000 bytes of lower-case letters with no repeats worth a phrase cost at most 8 bits each.
    Bytes text;
    std::uint32_t x = 12345;
    for (int i = 0; i < 2000; ++i) {
        x = x * 1103515245u + 12345u;
        text.push_back(static_cast<std::uint8_t>('a' + (x >> 16) % 26));
    }
    EXPECT_LE(RoundTrip(text, kMaxWindow).size(), kHeaderSize + 2000 + 8);
}

// Four little-endian 32-bit fields per record, one of them with a random low byte: most literals fit a
// 7-bit range, but the misfits would push a parse held to it into dearer phrases. Plain 8-bit literals keep
// such data near 31% of its size; a 7-bit plan kept regardless gives about 35%.
Bytes MostlySevenBitRecords(std::size_t size) {
    Bytes records;
    std::uint32_t state = 2024;
    for (std::uint32_t i = 0; records.size() < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        for (const std::uint32_t field : {i, i * 3 / 7, 0x10000u + (state & 0xFF), 1000000u + i / 16}) {
            for (int b = 0; b < 4; ++b) {
                records.push_back(static_cast<std::uint8_t>(field >> (8 * b)));
            }
        }
    }
    return records;
}

TEST(Jcalg1RoundTrip, RecordsWhoseBytesMostlyFitSevenBitsKeepTheirSize) {
    const Bytes records = MostlySevenBitRecords(120000);
    EXPECT_LT(RoundTrip(records, kMaxWindow).size(), records.size() * 33 / 100);
}

TEST(Jcalg1RoundTripHeavy, RecordsAfterLettersStillGetPlainLiterals) {
    // Letters with a stray accented byte now and then: 7-bit literals win there, so the encoder checks
    // plain literals less and less often. Records after them must still get plain literals soon: kept on
    // 7-bit literals they grow by about 8 KB here, far more than the few stretches the encoder may take to
    // notice cost.
    Bytes letters;
    std::uint32_t x = 777;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        letters.push_back(static_cast<std::uint8_t>(i % 50 == 49 ? 0xE9 : 'a' + (x >> 16) % 26));
    }
    const Bytes records = MostlySevenBitRecords(400000);
    Bytes both = letters;
    both.insert(both.end(), records.begin(), records.end());
    const std::size_t apart = RoundTrip(letters, kMaxWindow).size() + RoundTrip(records, kMaxWindow).size();
    EXPECT_LT(RoundTrip(both, kMaxWindow).size(), apart + 2000);
}

TEST(Jcalg1RoundTrip, ProgressIsMonotonicAndEndsAtTheInputSize) {
    struct Seen {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    } seen;
    const Progress progress{[](void* context, std::uint32_t in, std::uint32_t out) {
                                static_cast<Seen*>(context)->calls.emplace_back(in, out);
                                return false; // ignored: the encoder never stops
                            },
                            &seen};
    const Bytes data = MixedData(200000, 5);
    const Bytes block = Encode(data, 16384, &progress);
    ASSERT_GE(seen.calls.size(), 4u);
    for (std::size_t i = 1; i < seen.calls.size(); ++i) {
        EXPECT_LE(seen.calls[i - 1].first, seen.calls[i].first);
        EXPECT_LE(seen.calls[i - 1].second, seen.calls[i].second);
    }
    EXPECT_EQ(seen.calls.back().first, data.size());
    EXPECT_EQ(seen.calls.back().second, block.size());
    Bytes out(data.size());
    EXPECT_EQ(Decode(block, out, true), DecodeStatus::Ok);
    EXPECT_TRUE(out == data);
}

const char* const kOriginals[] = {"gpl3.txt",   "make.elf",    "mixed.bin",
                                  "repeat.txt", "texture.bmp", "zeros100k.bin"};

TEST(Jcalg1RoundTripHeavy, OriginalsAtEveryWindowNoLargerThanTheOriginalCompressor) {
    const auto manifest = ReadTestFile("manifest.tsv");
    if (!manifest) {
        GTEST_SKIP() << "shared JCALG1 test data not found under " FROSTVALE_SHARED_DIR;
    }
    const std::string text(manifest->begin(), manifest->end());
    for (const std::string name : kOriginals) {
        const auto data = ReadTestFile("originals/" + name);
        ASSERT_TRUE(data) << name;
        for (std::uint32_t window : kWindows) {
            SCOPED_TRACE(name + " window " + std::to_string(window));
            const std::size_t ours = RoundTrip(*data, window).size();
            const std::string key = name + "\t" + std::to_string(window) + "\t";
            const std::size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos);
            const std::size_t sizeAt = text.find('\t', at + key.size()) + 1;
            const std::size_t theirs = std::stoul(text.substr(sizeAt, text.find('\n', sizeAt) - sizeAt));
            EXPECT_LE(ours, theirs);
        }
    }
}

} // namespace
} // namespace jcalg1::testing
