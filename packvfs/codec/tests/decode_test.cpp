// Decoding blocks written by the original compressor, and hand-built streams for every token form.
#include "packvfs/codec/tests/codec_test_data.h"
#include "packvfs/codec/tests/stream_builder.h"

#include "packvfs/codec/jcalg1.h"
#include "packvfs/codec/stream_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace jcalg1::testing {
namespace {

const char* const kRealBlocks[] = {
    "gpl3.txt.w2048",   "gpl3.txt.w65536",    "make.elf.w16384",  "mixed.bin.w65536",
    "repeat.txt.w8192", "texture.bmp.w40960", "tiny1.bin.w65536", "zeros100k.bin.w65536",
};

TEST(Jcalg1Decode, RealBlocksDecodeExactlyAndCarryOurChecksum) {
    for (const std::string name : kRealBlocks) {
        SCOPED_TRACE(name);
        const auto block = ReadTestFile("blocks/" + name + ".jc");
        // The original's name is the block's name without its last dot suffix, e.g. gpl3.txt.w2048
        // pairs with gpl3.txt.
        const auto original = ReadTestFile("originals/" + name.substr(0, name.rfind('.')));
        if (!block || !original) {
            // GTEST_SKIP returns from the test body, so one missing file skips the whole list, not
            // just that block.
            GTEST_SKIP() << "shared JCALG1 test data not found under " FROSTVALE_SHARED_DIR;
        }
        Header header;
        ASSERT_TRUE(ReadHeader(*block, header));
        EXPECT_EQ(header.size, original->size());
        // The stored checksum must equal this library's Checksum of the original, so both sides
        // compute the same sum.
        EXPECT_EQ(header.checksum, Checksum(*original));

        // Sized from the header, since a span of any other size is refused with SizeMismatch.
        Bytes out(header.size);
        ASSERT_EQ(Decode(*block, out, true), DecodeStatus::Ok);
        EXPECT_TRUE(out == *original);
    }
}

TEST(Jcalg1Checksum, ShortDataHasNoneAndTailOverlapsTheLastWord) {
    // Fewer than four bytes give 0, and a header checksum of 0 is not verified, as the damage test
    // shows.
    EXPECT_EQ(Checksum(Bytes{}), 0u);
    EXPECT_EQ(Checksum(Bytes{1, 2, 3}), 0u);
    // One word w: (0 + w) ^ (rotl(w, 1) + 1).
    EXPECT_EQ(Checksum(Bytes{0x01, 0x00, 0x00, 0x80}), 0x80000001u ^ 0x00000004u);
    // Five bytes: words 0x04030201 and the overlapping last four 0x05040302.
    const std::uint32_t w1 = 0x04030201, w2 = 0x05040302;
    // For each word w the sum adds w, then xors in rotl(w, 1) + 1. Starting from 0, the first add
    // is just w1.
    std::uint32_t s = w1 ^ (((w1 << 1) | (w1 >> 31)) + 1);
    s += w2;
    s ^= ((w2 << 1) | (w2 >> 31)) + 1;
    EXPECT_EQ(Checksum(Bytes{1, 2, 3, 4, 5}), s);
}

TEST(Jcalg1Header, RefusesShortOrUnsignedBlocks) {
    Header header;
    EXPECT_FALSE(ReadHeader(Bytes{'J', 'C', 0, 0, 0, 0, 0, 0, 0}, header));
    EXPECT_FALSE(ReadHeader(Bytes{'J', 'D', 0, 0, 0, 0, 0, 0, 0, 0}, header));
    // Size and checksum are little-endian at offsets 2 and 6: bytes 78 56 34 12 read as
    // 0x12345678.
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
    // Seven statuses must give seven texts; a shared text would shrink the set.
    EXPECT_EQ(texts.size(), 7u);
}

struct StreamCase {
    const char* name;
    void (*build)(StreamBuilder&);
    Bytes expected;
};

// head is taken by value, so a case's byte list is extended and returned without touching the
// caller's copy.
Bytes Repeat(Bytes head, std::size_t count, std::uint8_t value) {
    head.insert(head.end(), count, value);
    return head;
}

// Mirrors the literal-blocks case: 'x', two 256-byte blocks of i * 7, then 'y'.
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
        // The i / 256 term shifts the pattern every 256 bytes, since i * 13 alone repeats with
        // period 256.
        out.push_back(static_cast<std::uint8_t>(i * 13 + i / 256));
    }
    for (int i = 0; i < 3; ++i) {
        // out grows inside the loop, so each byte is read 300 back from the current end.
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
         // At width 7 with base 0xF0 each literal is 7 bits plus the base, mod 256: 0x0F gives
         // 0xFF, and 0x10 gives 0x100, which wraps to 0x00.
         s.WidthChange(7, 0xF0);
         s.Bits(1, 1).Bits(0x0F, 7); // 0xFF
         s.Bits(1, 1).Bits(0x10, 7); // 0x00
         s.Bits(1, 1).Bits(0x7F, 7); // 0x6F
         // Literal8 is used only at width 8, base 0.
         s.WidthChange(8, 0);
         s.Literal8(0x90);
     },
     {0xFF, 0x00, 0x6F, 0x90}},
    {"zero byte and one-byte copies",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('a').Literal8('b');
         // One-byte code 1 is the zero byte, and code d + 1 copies from distance d, so code 3
         // copies from 2 back.
         s.Bits(0b001, 3).Bits(1, 4); // zero byte
         s.Bits(0b001, 3).Bits(3, 4); // distance 2: 'b'
     },
     {'a', 'b', 0, 'b'}},
    {"reuse of the initial last index makes a run",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('z');
         // Index code 2 reuses the last index, which starts at 1, and a reuse gets no length
         // bonus, so 9 copies of 'z' follow.
         s.Bits(0b01, 2).Gamma(2).Gamma(9);
     },
     Repeat({'z'}, 9, 'z')},
    {"short phrase sets the index a reuse copies from",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('a').Literal8('b').Literal8('c');
         // 000 prefix, 7-bit distance, 2-bit length minus 2. The distance also becomes the last
         // index.
         s.Bits(0, 3).Bits(3, 7).Bits(3, 2); // distance 3, length 5
         s.Bits(0b01, 2).Gamma(2).Gamma(4);  // distance 3 again, length 4
     },
     {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}},
    {"near index in a normal phrase gains four",
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         s.Literal8('q');
         s.Bits(0b01, 2).Gamma(3).Bits(1, 8).Gamma(2); // index 1, length 2 + 4
     },
     Repeat({'q'}, 6, 'q')},
    {"literal blocks carry raw bytes",
     [](StreamBuilder& s) {
         s.WidthChange(7, 0);
         s.Bits(1, 1).Bits('x', 7);
         // One-byte code 0 followed by a 1 bit starts 256 raw bytes. After each block, 1 asks for
         // another and 0 ends them.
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
         // A short phrase with distance 0 changes the index base. Its 2-bit field l gives l + 3
         // bits of new base.
         s.Bits(0, 3).Bits(0, 7).Bits(2, 2).Bits(5, 5); // l = 2: five bits of index base, 5
         // With base 5, index 300 is gamma 12 (300 >> 5 = 9, plus 3) and low bits 12.
         // LengthBonus(300) is 0, so gamma 3 copies 3 bytes. 0x27F = 639 is gamma 22 and low bits
         // 31, and its bonus of 1 makes 4 bytes.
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
        // The real size and checksum go in the header, so verifying also checks the sum.
        const Bytes block = s.Block(static_cast<std::uint32_t>(c.expected.size()), Checksum(c.expected));
        Bytes out(c.expected.size());
        ASSERT_EQ(Decode(block, out, true), DecodeStatus::Ok);
        EXPECT_TRUE(out == c.expected);
    }
}

// Near copies repeat a pattern as wide as their distance: every distance up to a little past two words, in
// lengths around the word and chunk sizes, each copy after a fresh literal so that no pattern carries over.
// The sequence runs twice, the second time up to the output's end, where the careful step takes the copies.
TEST(Jcalg1Decode, NearCopiesRepeatTheirPatternAtEveryDistance) {
    // These lengths straddle 4, 8, 16, 32 and 64, so copies end on and around word and chunk
    // edges.
    const std::uint32_t lengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 23, 31, 32, 33, 64, 65, 130};
    for (std::uint32_t distance = 1; distance <= 17; ++distance) {
        SCOPED_TRACE(distance);
        StreamBuilder s;
        Bytes expected;
        s.WidthChange(8, 0);
        const auto literal = [&](std::uint8_t byte) {
            s.Literal8(byte);
            expected.push_back(byte);
        };
        // Twenty literals come first, so every distance up to 17 has bytes behind it.
        for (std::uint32_t i = 0; i < 20; ++i) {
            literal(static_cast<std::uint8_t>(i * 37 + distance));
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::uint32_t length : lengths) {
                literal(static_cast<std::uint8_t>(length * 11 + pass));
                if (length <= 5) {
                    s.Bits(0, 3).Bits(distance, 7).Bits(length - 2, 2); // short phrase
                } else {
                    // Lengths here are at least 6, so the gamma sent is at least 2, the smallest
                    // length code.
                    s.Bits(0b01, 2).Gamma(3).Bits(distance, 8).Gamma(length - 4); // near index: 4 more
                }
                for (std::uint32_t i = 0; i < length; ++i) {
                    expected.push_back(expected[expected.size() - distance]);
                }
            }
        }
        s.End();
        Bytes out(expected.size());
        ASSERT_EQ(Decode(s.Block(static_cast<std::uint32_t>(expected.size()), Checksum(expected)), out, true),
                  DecodeStatus::Ok);
        EXPECT_TRUE(out == expected);
    }
}

// Random streams of every token form, built by hand with their output tracked alongside: long runs of
// narrow and plain literals, zero bytes, one-byte and short copies, reused and far indexes in every length
// band, copies overlapping themselves, index base changes (0 included) and literal blocks. The decoder
// takes most of them in its fast loop and hands the rare ones to its careful step; the last bytes of each
// output always go the careful way.
class TrackedStream {
  public:
    // The builder starts at width 8, base 0, so Literal8 is valid. The fields below track the
    // state the decoder will hold.
    explicit TrackedStream(std::uint32_t seed) : state_(seed) { s_.WidthChange(8, 0); }

    void Literal() {
        const auto byte = static_cast<std::uint8_t>(Next());
        if (width_ == 8) {
            s_.Literal8(byte);
            out_.push_back(byte);
        } else {
            // Only 7 bits are sent; the output byte is v plus the base, wrapped to a byte.
            const std::uint32_t v = byte & 0x7F;
            s_.Bits(1, 1).Bits(v, 7);
            out_.push_back(static_cast<std::uint8_t>(v + base_));
        }
    }
    void WidthChange() {
        // 15 - width toggles between 8 and 7. Only width 7 gets a random base.
        width_ = 15 - width_;
        base_ = width_ == 7 ? static_cast<std::uint8_t>(Next()) : 0;
        s_.WidthChange(width_, base_);
    }
    void ZeroByte() {
        s_.Bits(0b001, 3).Bits(1, 4);
        out_.push_back(0);
    }
    void OneByteCopy() {
        // The distance is capped at 14, the farthest a one-byte code reaches, and at the output so
        // far. Sending d + 1 leaves code 1 for the zero byte.
        const std::uint32_t d = 1 + Next() % std::min<std::size_t>(14, out_.size());
        s_.Bits(0b001, 3).Bits(d + 1, 4);
        Copy(d, 1);
    }
    void ShortCopy() {
        // Capped at 127 for the 7-bit field and never 0, which would mean an index-base change.
        const std::uint32_t d = 1 + Next() % std::min<std::size_t>(127, out_.size());
        const std::uint32_t l = Next() % 4;
        s_.Bits(0, 3).Bits(d, 7).Bits(l, 2);
        // A short phrase sets the index that a later reuse copies from.
        lastIndex_ = d;
        Copy(d, l + 2);
    }
    void ReuseCopy() {
        // n starts at 2, the smallest length a normal phrase sends.
        const std::uint32_t n = 2 + Length();
        s_.Bits(0b01, 2).Gamma(2).Gamma(n);
        Copy(lastIndex_, n);
    }
    void FarCopy() {
        // Near and far indexes alike, to reach every length band the output allows.
        const std::uint32_t bands[] = {8, 128, 0x27F, 0x37FF, 0x10000};
        // The band limits reach each LengthBonus threshold, cut to the output so far, so the index
        // stays within it.
        const std::uint32_t limit = std::min<std::uint32_t>(bands[Next() % 5], out_.size());
        const std::uint32_t index = 1 + Next() % limit;
        const std::uint32_t n = 2 + Length();
        // The index is split in two. The high part goes as gamma plus 3, clear of reuse code 2,
        // and the low indexBase_ bits go raw. E.g. base 8, index 7500: gamma 32, then low bits 76.
        s_.Bits(0b01, 2).Gamma((index >> indexBase_) + 3);
        if (indexBase_ != 0) {
            s_.Bits(index & ((1u << indexBase_) - 1), static_cast<int>(indexBase_));
        }
        s_.Gamma(n);
        lastIndex_ = index;
        // The decoder adds LengthBonus(index) to n, so the tracked copy must too, e.g. index
        // 0x37FF gains 2.
        Copy(index, n + LengthBonus(index));
    }
    void IndexBaseChange() {
        // 0..15 fits the 4 bits sent with l = 1. Base 0 is included and takes FarCopy's
        // no-raw-bits path.
        indexBase_ = Next() % 16;
        s_.Bits(0, 3).Bits(0, 7).Bits(1, 2).Bits(indexBase_, 4);
    }
    void LiteralBlocks() {
        s_.Bits(0b001, 3).Bits(0, 4).Bits(1, 1);
        // One or two 256-byte blocks. Each is followed by 1 when another comes and by 0 after the
        // last.
        for (int block = Next() % 2; block >= 0; --block) {
            for (int i = 0; i < 256; ++i) {
                const auto byte = static_cast<std::uint8_t>(Next());
                s_.Bits(byte, 8);
                out_.push_back(byte);
            }
            s_.Bits(block != 0 ? 1 : 0, 1);
        }
    }

    std::size_t Size() const { return out_.size(); }
    // The same xorshift step as the data generator; seeds here run 1..40, so the state never
    // sticks at 0.
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Ends the stream, then writes the header from the tracked output, so call it after the last
    // token.
    Bytes Block() {
        s_.End();
        return s_.Block(static_cast<std::uint32_t>(out_.size()), Checksum(out_));
    }
    const Bytes& Output() const { return out_; }

  private:
    // Mostly short, sometimes up to a few hundred bytes.
    std::uint32_t Length() { return Next() % 8 == 0 ? Next() % 300 : Next() % 20; }
    // Byte by byte so overlapping copies (d < n) repeat their pattern, as the decoder's near
    // copies must.
    void Copy(std::size_t d, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            out_.push_back(out_[out_.size() - d]);
        }
    }

    StreamBuilder s_;
    Bytes out_;
    std::uint32_t state_;
    int width_ = 8;
    std::uint8_t base_ = 0;
    // Start values match the decoder's initial index base 8 and last index 1.
    unsigned indexBase_ = 8;
    std::uint32_t lastIndex_ = 1;
};

TEST(Jcalg1Decode, RandomStreamsOfEveryTokenForm) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        TrackedStream t(seed);
        // Seeds divisible by 4 give 100 bytes, seeds equal to 1 mod 8 give 70000, enough for
        // indexes of 0x10000, and the rest give 20000. E.g. seed 8 gives 100 and seed 9 gives
        // 70000.
        const std::size_t target = seed % 4 == 0 ? 100 : seed % 8 == 1 ? 70000 : 20000;
        // One literal first: the copy helpers divide by the output size, which must not be 0, and
        // a reuse needs a byte at the initial index 1.
        t.Literal();
        while (t.Size() < target) {
            // Weights out of 100: 40 literal, 8 zero byte, 10 one-byte copy, 12 short copy, 8
            // reuse, 16 far copy, 3 width change, 2 base change, 1 literal blocks.
            const std::uint32_t pick = t.Next() % 100;
            if (pick < 40) {
                t.Literal();
            } else if (pick < 48) {
                t.ZeroByte();
            } else if (pick < 58) {
                t.OneByteCopy();
            } else if (pick < 70) {
                t.ShortCopy();
            } else if (pick < 78) {
                t.ReuseCopy();
            } else if (pick < 94) {
                t.FarCopy();
            } else if (pick < 97) {
                t.WidthChange();
            } else if (pick < 99) {
                t.IndexBaseChange();
            } else {
                t.LiteralBlocks();
            }
        }
        const Bytes block = t.Block();
        Bytes out(t.Size());
        ASSERT_EQ(Decode(block, out, true), DecodeStatus::Ok);
        ASSERT_TRUE(out == t.Output());
    }
}

} // namespace
} // namespace jcalg1::testing
