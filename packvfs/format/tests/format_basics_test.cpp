/*
 * Checks the pack format's building blocks against literal expected values: the MD5 digest on the
 * standard vectors and at padding edges, the per-key scramble byte and the block XOR built on it,
 * the lower-casing of names, the byte layout of directory records with the parser's refusals, and
 * the directory block with its trailer. The tests share no state. Each one builds its input with
 * the test_support helpers, and Hex turns a digest into text so it can be compared with the
 * lower-case vectors.
 */
#include "packvfs/codec/le_bytes.h"
#include "packvfs/format/md5.h"
#include "packvfs/format/pack_format.h"
#include "packvfs/format/tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace packvfs {
namespace {

using testing::Bytes;
using testing::Noise;

// Formats each digest byte as two lower-case hex digits in digest order, so the result compares
// directly with the lower-case literals below.
std::string Hex(const Md5Digest& digest) {
    std::string hex;
    // Two digits plus the NUL that snprintf always writes: a buffer of 3 holds exactly one byte's
    // worth.
    char two[3];
    for (std::uint8_t b : digest) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

TEST(Md5, MatchesTheRfc1321TestSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        // The text streamed after << names the failing input in gtest's failure message.
        EXPECT_EQ(Hex(Md5(Bytes(text))), digest) << '"' << text << '"';
    }
}

TEST(Md5, PaddingBoundaries) {
    // Lengths around the 56- and 64-byte padding edges, digests of runs of 'x' from an independent MD5.
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "04364420e25c512fd958a70738aa8f72"},  {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"},  {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"},  {119, "ab347a5f68c8a443cfcddc633f12c24f"},
        {120, "fb98667f98096de92620b64f46e1c5b5"}, {128, "d69cb61a6ee87200676eb0d4b90edbcb"},
    };
    // Each length builds a run of 'x' that long, so a failure points at the exact padding edge.
    for (const auto& [length, digest] : cases) {
        EXPECT_EQ(Hex(Md5(Bytes(std::string(length, 'x')))), digest) << length;
    }
}

TEST(ScrambleByte, IsTheXorOfTheFirst15UpperCaseHexDigitsOfTheDigest) {
    // MD5("") = D41D8CD98F00B20...: XOR of 'D','4','1','D','8','C','D','9','8','F','0','0','B','2','0'.
    EXPECT_EQ(ScrambleByte(""), 0x3D);
    // The values here are the scramble bytes that the later tests reuse: 0x3A for "abc" and 0x33
    // for "Fv3dPack".
    EXPECT_EQ(ScrambleByte("abc"), 0x3A);
    EXPECT_EQ(ScrambleByte("Fv3dPack"), 0x33);
    EXPECT_EQ(ScrambleByte("data\\readme.txt"), 0x4D);
}

TEST(ScrambleBlock, LeavesTheFirstByteAndXorsTheRest) {
    std::vector<std::uint8_t> block = Bytes("JCxyz");
    // With the byte 0x3A for "abc", 'J' stays as it is and the other four bytes are each XORed
    // with 0x3A.
    ScrambleBlock(block, "abc");
    EXPECT_EQ(block, (std::vector<std::uint8_t>{'J', 'C' ^ 0x3A, 'x' ^ 0x3A, 'y' ^ 0x3A, 'z' ^ 0x3A}));

    // An empty block and a one-byte block leave nothing past the first byte to change; the empty
    // call has no assertion and only has to return.
    std::vector<std::uint8_t> empty;
    ScrambleBlock(empty, "abc");
    std::vector<std::uint8_t> one{0x4A};
    ScrambleBlock(one, "abc");
    EXPECT_EQ(one, std::vector<std::uint8_t>{0x4A});
}

TEST(ScrambleBlock, TwiceRestoresAndKeysWithTheSameByteCancel) {
    const std::vector<std::uint8_t> original = Noise(1000);
    std::vector<std::uint8_t> block = original;
    ScrambleBlock(block, "data\\sub\\picture.bmp");
    // This holds only if the byte for this key is not zero; otherwise the block would come back
    // unchanged.
    EXPECT_NE(block, original);
    ScrambleBlock(block, "data\\sub\\picture.bmp");
    // XOR with the same byte is its own inverse, so a second pass restores the data.
    EXPECT_EQ(block, original);

    // "key1" and "key2" both yield 0x37: scrambling with one and then the other changes nothing.
    ASSERT_EQ(ScrambleByte("key1"), ScrambleByte("key2"));
    ScrambleBlock(block, "key1");
    ScrambleBlock(block, "key2");
    EXPECT_EQ(block, original);

    // Different bytes combine: every byte but the first is XORed with both.
    ScrambleBlock(block, "abc");
    ScrambleBlock(block, "");
    EXPECT_EQ(block[0], original[0]);
    for (std::size_t i = 1; i < block.size(); ++i) {
        ASSERT_EQ(block[i], original[i] ^ 0x3A ^ 0x3D) << i;
    }
}

TEST(LowerName, FoldsOnlyAsciiCapitalsAndTheC0ToDeRange) {
    std::string all;
    // The loop starts at byte 1, so the result for byte c sits at index c - 1.
    for (int c = 1; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    const std::string lower = LowerName(all);
    ASSERT_EQ(lower.size(), all.size());
    for (int c = 1; c < 256; ++c) {
        // Only A..Z and 0xC0..0xDE fold, each raised by 0x20. For example 0xC9 becomes 0xE9, 0xD7
        // also becomes 0xF7, and 0xDF is left alone.
        const bool folds = (c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDE);
        EXPECT_EQ(static_cast<unsigned char>(lower[c - 1]), folds ? c + 0x20 : c) << "byte " << c;
    }
    EXPECT_EQ(LowerName("Data\\Sub\\PICTURE.Bmp"), "data\\sub\\picture.bmp");
}

TEST(DirectoryKey, IsTheEightCharacterBuildOption) {
    // Only the length is pinned; the key's characters are not checked.
    EXPECT_EQ(DirectoryKey().size(), 8u);
}

TEST(Directory, EncodesRecordsBackToBackAndParsesThemBack) {
    const std::vector<DirectoryRecord> records = {
        {10, 20, 0, "data\\a.txt"}, {0, 0, 10, "data\\empty"}, {7, 7, 10, "data\\sub\\b"}};
    // Each record is three 32-bit little-endian fields (12 bytes), then the name, then a NUL. That
    // makes 13 + 10 = 23 bytes for each of these 10-byte names.
    const std::vector<std::uint8_t> plain = EncodeDirectory(records);
    ASSERT_EQ(plain.size(), (13 + 10) + (13 + 10) + (13 + 10));
    EXPECT_EQ(jcalg1::LoadLe32(plain.data()), 10u);
    EXPECT_EQ(jcalg1::LoadLe32(plain.data() + 4), 20u);
    EXPECT_EQ(jcalg1::LoadLe32(plain.data() + 8), 0u);
    // The first name's NUL sits at 12 + 10.
    EXPECT_EQ(plain[12 + 10], 0);
    // The second record starts at 23, and its third field (offset 10) is 8 bytes further on.
    EXPECT_EQ(jcalg1::LoadLe32(plain.data() + 23 + 8), 10u);

    std::vector<DirectoryRecord> parsed;
    ASSERT_TRUE(ParseDirectory(plain, parsed).Ok());
    EXPECT_EQ(parsed, records);
}

TEST(Directory, ParsingLowerCasesNamesAgain) {
    std::vector<DirectoryRecord> parsed;
    ASSERT_TRUE(
        ParseDirectory(EncodeDirectory(std::vector<DirectoryRecord>{{1, 1, 0, "DATA\\\xC9T\xDF"}}), parsed)
            .Ok());
    ASSERT_EQ(parsed.size(), 1u);
    // 0xC9 folds to 0xE9, and 0xDF, just past the folding range, stays the same.
    EXPECT_EQ(parsed[0].name, "data\\\xE9t\xDF");
}

TEST(Directory, RefusesRecordsThatDoNotEndExactlyAtTheEnd) {
    std::vector<std::uint8_t> plain =
        EncodeDirectory(std::vector<DirectoryRecord>{{1, 1, 0, "a"}, {1, 1, 1, "b"}});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        PackStatus expected;
    };
    std::vector<std::uint8_t> shortTail = plain;
    shortTail.insert(shortTail.end(),
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); // 11 bytes: fields run past the end
    const std::vector<std::uint8_t> noNul(plain.begin(), plain.end() - 1); // the last name loses its NUL
    std::vector<std::uint8_t> fieldsOnly = plain;
    // Twelve zero bytes make the fields fit, but no name or NUL follows, which counts as
    // MissingNul.
    fieldsOnly.insert(fieldsOnly.end(), 12, 0); // fields but no name nor NUL
    const Case cases[] = {
        {"fields overrun", shortTail, PackStatus::RecordOverrun},
        {"missing NUL", noNul, PackStatus::MissingNul},
        {"fields without a name", fieldsOnly, PackStatus::MissingNul},
    };
    for (const Case& c : cases) {
        std::vector<DirectoryRecord> parsed;
        EXPECT_EQ(ParseDirectory(c.bytes, parsed).status, c.expected) << c.what;
        // Each refusal must leave parsed empty: the two good records before the damage are not
        // returned either.
        EXPECT_TRUE(parsed.empty()) << c.what;
    }
    std::vector<DirectoryRecord> none;
    // Empty input is a valid directory of zero records.
    EXPECT_TRUE(ParseDirectory({}, none).Ok());
    EXPECT_TRUE(none.empty());
}

TEST(DirectoryBlock, IsCompressedWhenShorterWithAnUnscrambledJ) {
    std::vector<DirectoryRecord> records;
    for (int i = 0; i < 50; ++i) {
        records.push_back(
            {100, 200, std::uint32_t(i * 100), testing::Numbered("data\\textures\\tile", i, ".bmp")});
    }
    PackTrailer trailer;
    const std::vector<std::uint8_t> block = BuildDirectoryBlock(records, "Fv3dPack", trailer);
    // dirSize is the plain encoding's length, and dirStoredSize is the length of the block
    // actually returned.
    EXPECT_EQ(trailer.dirSize, EncodeDirectory(records).size());
    EXPECT_LT(trailer.dirStoredSize, trailer.dirSize);
    ASSERT_EQ(block.size(), trailer.dirStoredSize);
    EXPECT_EQ(block[0], 0x4A);
    // Byte 0 is left as it is, while byte 1 onward is XORed with 0x33, the scramble byte of
    // "Fv3dPack".
    EXPECT_EQ(block[1], 0x43 ^ 0x33); // "C" scrambled with the key's byte

    // A single short record does not compress: stored, so both lengths are equal.
    const std::vector<DirectoryRecord> one = {{1, 1, 0, "d\\x"}};
    const std::vector<std::uint8_t> stored = BuildDirectoryBlock(one, "Fv3dPack", trailer);
    EXPECT_EQ(trailer.dirSize, trailer.dirStoredSize);
    std::vector<std::uint8_t> plain = stored;
    // A stored block is just the scrambled plain directory, so scrambling it again gives back the
    // encoding.
    ScrambleBlock(plain, "Fv3dPack");
    EXPECT_EQ(plain, EncodeDirectory(one));

    const auto trailerBytes = EncodeTrailer({0x01020304, 0x0A0B0C0D});
    // The trailer is two little-endian 32-bit fields, dirSize first, then dirStoredSize.
    EXPECT_EQ(std::vector<std::uint8_t>(trailerBytes.begin(), trailerBytes.end()),
              (std::vector<std::uint8_t>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
}

} // namespace
} // namespace packvfs
