// Decoding blocks written by the original compressor, and hand-built streams for every token form.
#include "codec_test_data.h"
#include "stream_builder.h"

#include "jcalg1.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace jcalg1::test {
namespace {

// Each name is an original file plus a window suffix; cutting at the last dot turns
// "gpl3.txt.w2048" into originals/gpl3.txt beside blocks/gpl3.txt.w2048.jc.
const char* const kRealBlocks[] = {
    "gpl3.txt.w2048",   "gpl3.txt.w65536",    "make.elf.w16384",  "mixed.bin.w65536",
    "repeat.txt.w8192", "texture.bmp.w40960", "tiny1.bin.w65536", "zeros100k.bin.w65536",
};

TEST(Jcalg1Decode, RealBlocksDecodeExactlyAndCarryOurChecksum) {
    for (const std::string name : kRealBlocks) {
        SCOPED_TRACE(name);
        const auto block = ReadTestFile("blocks/" + name + ".jc");
        const auto original = ReadTestFile("originals/" + name.substr(0, name.rfind('.')));
        // GTEST_SKIP returns from the test body, so one missing file skips every remaining block
        // too.
        if (!block || !original) {
            GTEST_SKIP() << "shared JCALG1 test data not found under " FROSTVALE_SHARED_DIR;
        }
        Header header;
        ASSERT_TRUE(ReadHeader(*block, header));
        EXPECT_EQ(header.size, original->size());
        EXPECT_EQ(header.checksum, Checksum(*original));

        Bytes out(header.size);
        ASSERT_EQ(Decode(*block, out, true), DecodeStatus::Ok);
        EXPECT_TRUE(out == *original);
    }
}

TEST(Jcalg1Checksum, ShortDataHasNoneAndTailOverlapsTheLastWord) {
    // Data under four bytes holds no whole word and checksums to zero, empty included.
    EXPECT_EQ(Checksum(Bytes{}), 0u);
    EXPECT_EQ(Checksum(Bytes{1, 2, 3}), 0u);
    // One word w: (0 + w) ^ (rotl(w, 1) + 1).
    EXPECT_EQ(Checksum(Bytes{0x01, 0x00, 0x00, 0x80}), 0x80000001u ^ 0x00000004u);
    // Five bytes: words 0x04030201 and the overlapping last four 0x05040302.
    const std::uint32_t w1 = 0x04030201, w2 = 0x05040302;
    // The sum starts at 0. Adding w1 gives w1, which is then xored with w1 rotated left one place
    // plus one.
    std::uint32_t s = w1 ^ (((w1 << 1) | (w1 >> 31)) + 1);
    s += w2;
    s ^= ((w2 << 1) | (w2 >> 31)) + 1;
    EXPECT_EQ(Checksum(Bytes{1, 2, 3, 4, 5}), s);
}

TEST(Jcalg1Header, RefusesShortOrUnsignedBlocks) {
    Header header;
    // Nine bytes, one short of the ten-byte header of signature, size and checksum.
    EXPECT_FALSE(ReadHeader(Bytes{'J', 'C', 0, 0, 0, 0, 0, 0, 0}, header));
    EXPECT_FALSE(ReadHeader(Bytes{'J', 'D', 0, 0, 0, 0, 0, 0, 0, 0}, header));
    ASSERT_TRUE(ReadHeader(Bytes{'J', 'C', 0x78, 0x56, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE}, header));
    EXPECT_EQ(header.size, 0x12345678u);
    EXPECT_EQ(header.checksum, 0xDEADBEEFu);
}

TEST(Jcalg1Decode, StatusTextsAreDistinct) {
    std::set<std::string> texts;
    for (auto s :
         {DecodeStatus::Ok, DecodeStatus::BadHeader, DecodeStatus::SizeMismatch, DecodeStatus::Truncated,
          DecodeStatus::BadDistance, DecodeStatus::Overrun, DecodeStatus::BadChecksum}) {
        texts.insert(DecodeStatusText(s));
    }
    EXPECT_EQ(texts.size(), 7u);
}

// build writes the token bits. expected is both the decoded output and the source of the block's
// size and checksum.
struct StreamCase {
    const char* name;
    void (*build)(StreamBuilder&);
    Bytes expected;
};

Bytes Repeat(Bytes head, std::size_t count, std::uint8_t value) {
    head.insert(head.end(), count, value);
    return head;
}

// 514 bytes: 'x', then the 512 bytes i * 7 mod 256 sent as two raw 256-byte blocks, then 'y'.
Bytes LiteralBlockExpectation() {
    Bytes out{'x'};
    for (int i = 0; i < 512; ++i) {
        out.push_back(static_cast<std::uint8_t>(i * 7));
    }
    out.push_back('y');
    return out;
}

Bytes FarIndexExpectation() {
    // 300 distinct-ish bytes, then a 3-byte copy from index 300 (bonus 0 band) and a 4-byte copy from
    // index 0x27F = 639 (bonus 1 band, gamma 3 sends length 4).
    Bytes out;
    for (int i = 0; i < 700; ++i) {
        // i / 256 breaks the 256-byte period of i * 13 mod 256, so byte 256 is 1 where byte 0 is
        // 0.
        out.push_back(static_cast<std::uint8_t>(i * 13 + i / 256));
    }
    for (int i = 0; i < 3; ++i) {
        out.push_back(out[out.size() - 300]);
    }
    for (int i = 0; i < 4; ++i) {
        out.push_back(out[out.size() - 0x27F]);
    }
    return out;
}

void LiteralsFor(StreamBuilder& s, const Bytes& bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        s.Literal8(bytes[i]);
    }
}

const StreamCase kStreamCases[] = {
    {"narrow literals wrap around their base",
     [](StreamBuilder& s) {
         // A 7-bit literal decodes to base plus value mod 256: 0xF0 + 0x0F = 0xFF, 0xF0 + 0x10
         // wraps to 0x00, and 0xF0 + 0x7F wraps to 0x6F.
         s.WidthChange(7, 0xF0);
         s.Bits(1, 1).Bits(0x0F, 7); // 0xFF
         s.Bits(1, 1).Bits(0x10, 7); // 0x00
         s.Bits(1, 1).Bits(0x7F, 7); // 0x6F
         // 0x90 - 0xF0 wraps to 0xA0, which needs more than 7 bits, so width 8 is needed.
         s.WidthChange(8, 0);
         s.Literal8(0x90);
     },
     {0xFF, 0x00, 0x6F, 0x90}},
    {"zero byte and one-byte copies",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('a').Literal8('b');
         // After the 001 prefix, a 4-bit field of 1 gives a zero byte and d + 1 copies one byte
         // from d back. A field of 0 is the escape used by WidthChange and by the literal blocks
         // below.
         s.Bits(0b001, 3).Bits(1, 4); // zero byte
         s.Bits(0b001, 3).Bits(3, 4); // distance 2: 'b'
     },
     {'a', 'b', 0, 'b'}},
    {"reuse of the initial last index makes a run",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('z');
         // Prefix 01 then gamma 2 reuses the last index. The expected run shows that the initial
         // one copies from one byte back.
         s.Bits(0b01, 2).Gamma(2).Gamma(9);
     },
     Repeat({'z'}, 9, 'z')},
    {"short phrase sets the index a reuse copies from",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('a').Literal8('b').Literal8('c');
         // 000, then the distance in 7 bits, then the length minus 2 in 2 bits: this copies
         // "abcab", and the reuse after it copies "cabc" from the same distance.
         s.Bits(0, 3).Bits(3, 7).Bits(3, 2); // distance 3, length 5
         s.Bits(0b01, 2).Gamma(2).Gamma(4);  // distance 3 again, length 4
     },
     {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}},
    {"near index in a normal phrase gains four",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('q');
         // Gamma 3 sends a high part of 0 with eight low bits under the initial index base. Index
         // 1 falls in the band that adds 4 to the sent length, giving 6 copies.
         s.Bits(0b01, 2).Gamma(3).Bits(1, 8).Gamma(2); // index 1, length 2 + 4
     },
     Repeat({'q'}, 6, 'q')},
    {"literal blocks carry raw bytes",
     [](StreamBuilder& s) {
         s.WidthChange(7, 0);
         s.Bits(1, 1).Bits('x', 7);
         // Escape 0000 followed by 1 starts raw blocks of 256 bytes each, every block followed by
         // 1 for another or 0 to stop.
         s.Bits(0b001, 3).Bits(0, 4).Bits(1, 1);
         for (int i = 0; i < 256; ++i) {
             s.Bits(static_cast<std::uint8_t>(i * 7), 8);
         }
         s.Bits(1, 1);
         for (int i = 256; i < 512; ++i) {
             s.Bits(static_cast<std::uint8_t>(i * 7), 8);
         }
         s.Bits(0, 1);
         s.Bits(1, 1).Bits('y', 7);
     },
     LiteralBlockExpectation()},
    {"index base change and far index bands",
     [](StreamBuilder& s) {
         const Bytes expected = FarIndexExpectation();
         s.WidthChange(8, 0);
         LiteralsFor(s, expected, 700);
         // Distance 0 with a length field of 2 carries a new index base in five bits. Base 5
         // splits an index into index >> 5 and its low five bits.
         s.Bits(0, 3).Bits(0, 7).Bits(2, 2).Bits(5, 5); // l = 2: five bits of index base, 5
         // 300 = 9 * 32 + 12, so gamma 12 sends high part 9, then 12 goes in five bits. 0x27F = 19
         // * 32 + 31 sends gamma 22 and then 31.
         s.Bits(0b01, 2).Gamma((300 >> 5) + 3).Bits(300 & 31, 5).Gamma(3);
         s.Bits(0b01, 2).Gamma((0x27F >> 5) + 3).Bits(0x27F & 31, 5).Gamma(3);
     },
     FarIndexExpectation()},
};

TEST(Jcalg1Decode, HandBuiltStreams) {
    for (const StreamCase& c : kStreamCases) {
        SCOPED_TRACE(c.name);
        StreamBuilder s;
        c.build(s);
        s.End();
        const Bytes block = s.Block(static_cast<std::uint32_t>(c.expected.size()), Checksum(c.expected));
        Bytes out(c.expected.size());
        ASSERT_EQ(Decode(block, out, true), DecodeStatus::Ok);
        EXPECT_TRUE(out == c.expected);
    }
}

} // namespace
} // namespace jcalg1::test
