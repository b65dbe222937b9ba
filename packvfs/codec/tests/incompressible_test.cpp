// The early look for data that will not compress: it must catch noise and compressed data, and never
// turn away data the encoder can make shorter.
#include "packvfs/codec/tests/codec_test_data.h"

#include "packvfs/codec/jcalg1.h"

#include <gtest/gtest.h>

#include <string>

namespace jcalg1::testing {
namespace {

struct Case {
    const char* name;
    Bytes data;
};

TEST(Jcalg1Incompressible, SpotsNoiseAndCompressedBlocksWhichTheEncoderCannotShorten) {
    const Bytes block = Encode(MixedData(150000, 5), kMaxWindow);
    const Case cases[] = {
        {"noise", RandomBytes(20000, 1)},
        {"noise of the minimum length", RandomBytes(512, 2)},
        {"compressed block", Bytes(block.begin() + kHeaderSize, block.end())},
    };
    ASSERT_GT(block.size(), 8192u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(LooksIncompressible(c.data));
        EXPECT_GE(Encode(c.data, kMaxWindow).size(), c.data.size());
    }
}

TEST(Jcalg1Incompressible, LeavesDataThatCompressesToTheEncoder) {
    Bytes sevenBit = RandomBytes(20000, 3);
    for (std::uint8_t& byte : sevenBit) {
        byte = static_cast<std::uint8_t>(0x90 + (byte & 0x7F));
    }
    // A zero every fourth byte saves too little to beat raw literal blocks once tokens are charged for their
    // decoding time; every third byte still compresses.
    Bytes zeroEvery3rd = RandomBytes(20000, 4);
    for (std::size_t i = 0; i < zeroEvery3rd.size(); i += 3) {
        zeroEvery3rd[i] = 0;
    }
    Bytes noiseRepeated = RandomBytes(9000, 6); // a compressed file stored twice over
    noiseRepeated.insert(noiseRepeated.end(), noiseRepeated.begin(), noiseRepeated.begin() + 2000);
    const Case cases[] = {
        {"text-like", MixedData(50000, 7)},
        {"bytes of a 128-value range", sevenBit},
        {"noise with a zero every third byte", zeroEvery3rd},
        {"noise with a repeat far back", noiseRepeated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LooksIncompressible(c.data));
        EXPECT_LT(Encode(c.data, kMaxWindow).size(), c.data.size());
    }
    // Below 512 bytes the encoder always decides, even for noise.
    EXPECT_FALSE(LooksIncompressible(RandomBytes(511, 8)));
    EXPECT_FALSE(LooksIncompressible({}));
}

TEST(Jcalg1Incompressible, NeverTurnsAwayARealFileThatCompresses) {
    for (const std::string name :
         {"gpl3.txt", "make.elf", "mixed.bin", "repeat.txt", "texture.bmp", "zeros100k.bin"}) {
        const auto data = ReadTestFile("originals/" + name);
        if (!data) {
            GTEST_SKIP() << "shared JCALG1 test data not found under " FROSTVALE_SHARED_DIR;
        }
        EXPECT_FALSE(LooksIncompressible(*data)) << name;
    }
}

} // namespace
} // namespace jcalg1::testing
