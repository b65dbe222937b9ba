// Damaged blocks are refused with a status, never read past their end or written past the output.
#include "packvfs/codec/tests/codec_test_data.h"
#include "packvfs/codec/tests/page_guarded_bytes.h"
#include "packvfs/codec/tests/stream_builder.h"

#include "packvfs/codec/jcalg1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace jcalg1::testing {
namespace {

constexpr std::size_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xA5;

// Decodes into the middle of a guarded buffer, sized from the header unless told; the guards must survive.
DecodeStatus GuardedDecode(const Bytes& block, Bytes* decoded = nullptr, bool verify = false,
                           std::size_t outSize = SIZE_MAX) {
    Header header;
    if (outSize == SIZE_MAX) {
        if (!ReadHeader(block, header)) {
            return Decode(block, {}, verify);
        }
        outSize = header.size;
    }
    Bytes buffer(outSize + 2 * kGuard, kGuardByte);
    const std::span<std::uint8_t> out(buffer.data() + kGuard, outSize);
    // The block itself is copied to its own exact allocation so reading past it is a real overread.
    const Bytes exact(block);
    const DecodeStatus status = Decode(exact, out, verify);
    const auto intact = [](auto first, auto last) {
        return std::all_of(first, last, [](std::uint8_t b) { return b == kGuardByte; });
    };
    EXPECT_TRUE(intact(buffer.begin(), buffer.begin() + kGuard));
    EXPECT_TRUE(intact(buffer.end() - kGuard, buffer.end()));
    if (decoded != nullptr) {
        decoded->assign(out.begin(), out.end());
    }
    return status;
}

void SetSize(Bytes& block, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        block[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
}

void TruncationsAreRefused(const Bytes& block) {
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        const Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        const DecodeStatus status = GuardedDecode(shorter);
        EXPECT_EQ(status, cut < kHeaderSize ? DecodeStatus::BadHeader : DecodeStatus::Truncated)
            << "cut " << cut;
    }
}

TEST(Jcalg1Damage, TruncatedAtEveryLength) {
    TruncationsAreRefused(Encode(MixedData(3000, 9), 4096));
}

// The decoder's fast loop refills two stream words at a time without checking for the end, trusting its own
// count of the words left: with the block ending against an unreadable page, one refill too many is an
// access fault rather than a few stray bits from the heap. Cut at every length from `fromCut`, a block ends
// at every point of its tokens.
void CutsAreNeverReadPastTheirEnd(const Bytes& block, std::size_t outSize,
                                  std::size_t fromCut = kHeaderSize) {
    Bytes out(outSize);
    for (std::size_t cut = fromCut; cut <= block.size(); ++cut) {
        const PageGuardedBytes shorter(std::span<const std::uint8_t>(block).first(cut));
        EXPECT_EQ(Decode(shorter.Span(), out),
                  cut == block.size() ? DecodeStatus::Ok : DecodeStatus::Truncated)
            << "cut " << cut;
    }
}

TEST(Jcalg1Damage, CutBlocksAreNeverReadPastTheirEnd) {
    const Bytes data = MixedData(3000, 9);
    CutsAreNeverReadPastTheirEnd(Encode(data, 4096), data.size());
}

// The furthest a token reads: a short phrase after two literals may leave only a few bits held, and two more
// literals and a far phrase whose index and length codes both take more pairs than the gamma table looks at
// (index 7500 with the initial index base 8 is gamma 32; length 41 is 40 plus 1) then refill from the next
// two words and, mid-token, from the two after them.
TEST(Jcalg1Damage, CutsAfterTheLongestTokensAreNeverReadPastTheirEnd) {
    constexpr std::uint32_t kIndex = 7500;
    StreamBuilder s;
    Bytes expected;
    s.WidthChange(8, 0);
    const auto literals = [&](int count, int seed) {
        for (int i = 0; i < count; ++i) {
            const auto byte = static_cast<std::uint8_t>(seed * 7 + i);
            s.Literal8(byte);
            expected.push_back(byte);
        }
    };
    const auto copy = [&](std::uint32_t index, int length) {
        for (int i = 0; i < length; ++i) {
            expected.push_back(expected[expected.size() - index]);
        }
    };
    for (std::uint32_t i = 0; i < kIndex; ++i) {
        literals(1, static_cast<int>(i + i / 256));
    }
    const std::size_t fromCut = s.Block(0, 0).size();
    for (int group = 0; group < 100; ++group) {
        literals(group % 3, group); // the groups meet the word edges at many places
        literals(2, group + 1);
        s.Bits(0, 3).Bits(50, 7).Bits(0, 2); // 2 bytes from 50 back
        copy(50, 2);
        literals(2, group + 2);
        s.Bits(0b01, 2).Gamma((kIndex >> 8) + 3).Bits(kIndex & 0xFF, 8).Gamma(40);
        copy(kIndex, 41);
    }
    s.End();
    CutsAreNeverReadPastTheirEnd(s.Block(static_cast<std::uint32_t>(expected.size()), Checksum(expected)),
                                 expected.size(), fromCut);
}

TEST(Jcalg1DamageHeavy, RealBlockTruncatedAtEveryLength) {
    const auto block = ReadTestFile("blocks/gpl3.txt.w65536.jc");
    if (!block) {
        GTEST_SKIP() << "shared JCALG1 test data not found under " FROSTVALE_SHARED_DIR;
    }
    TruncationsAreRefused(*block);
}

TEST(Jcalg1Damage, FlippedBitsStayInsideTheOutputAndAreAlmostAlwaysCaught) {
    // The header checksum is a plain add/xor/rotate sum: a flipped literal that later copies repeat can
    // cancel out in it, so a handful of flips may pass with wrong data, but nothing may escape the buffer.
    const Bytes data = MixedData(1500, 4);
    const Bytes block = Encode(data, 2048);
    std::size_t flips = 0;
    std::size_t unnoticed = 0;
    for (std::size_t bit = 0; bit < block.size() * 8; ++bit) {
        Bytes damaged = block;
        damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        Bytes out;
        const DecodeStatus status = GuardedDecode(damaged, &out, true, data.size());
        ++flips;
        if (status == DecodeStatus::Ok && out != data) {
            ++unnoticed;
        }
        if (bit < 16) {
            EXPECT_EQ(status, DecodeStatus::BadHeader) << "bit " << bit;
        } else if (bit < 48) {
            EXPECT_EQ(status, DecodeStatus::SizeMismatch) << "bit " << bit;
        }
    }
    EXPECT_LT(unnoticed * 100, flips);
}

TEST(Jcalg1Damage, LengthMismatches) {
    const Bytes data = MixedData(2000, 2);
    Bytes block = Encode(data, 8192);
    Bytes wrongSpan(data.size() + 1);
    EXPECT_EQ(Decode(block, wrongSpan), DecodeStatus::SizeMismatch);

    SetSize(block, static_cast<std::uint32_t>(data.size() + 1));
    EXPECT_EQ(GuardedDecode(block), DecodeStatus::Truncated);
    SetSize(block, static_cast<std::uint32_t>(data.size() - 1));
    EXPECT_EQ(GuardedDecode(block), DecodeStatus::Overrun);
    SetSize(block, 0);
    EXPECT_EQ(GuardedDecode(block), DecodeStatus::Overrun);
}

TEST(Jcalg1Damage, ChecksumIsCheckedOnlyWhenAskedAndWhenPresent) {
    const Bytes data = MixedData(1000, 6);
    Bytes block = Encode(data, 2048);
    block[6] ^= 1;
    Bytes out;
    EXPECT_EQ(GuardedDecode(block, &out, true), DecodeStatus::BadChecksum);
    EXPECT_EQ(GuardedDecode(block, &out, false), DecodeStatus::Ok);
    EXPECT_TRUE(out == data);
    std::fill(block.begin() + 6, block.begin() + 10, 0);
    EXPECT_EQ(GuardedDecode(block, &out, true), DecodeStatus::Ok);
}

struct BadStream {
    const char* name;
    std::uint32_t size;
    void (*build)(StreamBuilder&);
    DecodeStatus expected;
};

const BadStream kBadStreams[] = {
    {"short phrase before any output", 2, [](StreamBuilder& s) { s.Bits(0, 3).Bits(1, 7).Bits(0, 2); },
     DecodeStatus::BadDistance},
    {"one-byte copy reaching back too far", 2,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0b001, 3).Bits(3, 4); },
     DecodeStatus::BadDistance},
    {"far index zero", 8,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0b01, 2).Gamma(3).Bits(0, 8).Gamma(2); },
     DecodeStatus::BadDistance},
    {"far index past the output", 300,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0b01, 2).Gamma(4).Bits(0, 8).Gamma(2); },
     DecodeStatus::BadDistance},
    {"huge index base", 8,
     [](StreamBuilder& s) {
         s.WidthChange(8, 0).Literal8(1);
         s.Bits(0, 3).Bits(0, 7).Bits(3, 2).Bits(63, 6); // index base 63
         s.Bits(0b01, 2).Gamma(4).Bits(0, 31).Bits(0, 32).Gamma(2);
     },
     DecodeStatus::BadDistance},
    {"copy longer than the output", 5,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0b01, 2).Gamma(2).Gamma(5); },
     DecodeStatus::Overrun},
    {"endless gamma length", 5,
     [](StreamBuilder& s) {
         s.WidthChange(8, 0).Literal8(1).Bits(0b01, 2).Gamma(2);
         for (int i = 0; i < 60; ++i) {
             s.Bits(0b11, 2);
         }
         s.Bits(0b10, 2);
     },
     DecodeStatus::Overrun},
    {"literal block past the output", 100,
     [](StreamBuilder& s) {
         s.Bits(0b001, 3).Bits(0, 4).Bits(1, 1);
         for (int i = 0; i < 256; ++i) {
             s.Bits(i, 8);
         }
         s.Bits(0, 1);
     },
     DecodeStatus::Overrun},
    {"literal past the output", 1, [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Literal8(2); },
     DecodeStatus::Overrun},
    {"end token before the output is full", 3, [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1); },
     DecodeStatus::Truncated},
    // The same faults far from the output's end, where the decoder's fast loop meets them.
    {"reuse of the initial index before any output", 300,
     [](StreamBuilder& s) { s.Bits(0b01, 2).Gamma(2).Gamma(5); }, DecodeStatus::BadDistance},
    {"short phrase reaching before a long output", 300,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0, 3).Bits(2, 7).Bits(0, 2); },
     DecodeStatus::BadDistance},
    {"one-byte copy reaching before a long output", 300,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0b001, 3).Bits(3, 4); },
     DecodeStatus::BadDistance},
    {"copy longer than a long output", 100,
     [](StreamBuilder& s) { s.WidthChange(8, 0).Literal8(1).Bits(0b01, 2).Gamma(2).Gamma(200); },
     DecodeStatus::Overrun},
    {"far copy ending past a long output", 100,
     [](StreamBuilder& s) {
         s.WidthChange(8, 0);
         for (int i = 0; i < 40; ++i) {
             s.Literal8(static_cast<std::uint8_t>(i));
         }
         s.Bits(0b01, 2).Gamma(3).Bits(40, 8).Gamma(59); // index 40 gains 4: 63 bytes, one too many
     },
     DecodeStatus::Overrun},
    {"endless gamma index in a long output", 100,
     [](StreamBuilder& s) {
         s.WidthChange(8, 0).Literal8(1).Bits(0b01, 2);
         for (int i = 0; i < 60; ++i) {
             s.Bits(0b11, 2);
         }
         s.Bits(0b10, 2).Bits(0, 8).Gamma(2);
     },
     DecodeStatus::BadDistance},
};

TEST(Jcalg1Damage, HandBuiltBadStreams) {
    for (const BadStream& c : kBadStreams) {
        SCOPED_TRACE(c.name);
        StreamBuilder s;
        c.build(s);
        s.End();
        EXPECT_EQ(GuardedDecode(s.Block(c.size, 0)), c.expected);
    }
}

// A copy from index 100 after 510 literals into an output of 1000 bytes: the fast loop meets it with 490
// bytes of room. It copies in 16-byte chunks that may spill past the copy, so it must leave a copy that does
// not fit with its spill to the careful step, which copies exactly and refuses overruns. The guards around
// the output catch a copy or a spill written past its end.
TEST(Jcalg1Damage, LongCopiesNearTheOutputsEndStayInside) {
    constexpr std::uint32_t kSize = 1000;
    constexpr std::uint32_t kLiterals = 510;
    constexpr std::uint32_t kIndex = 100; // sent with IB 8 as gamma 3 and 8 bits; its lengths gain 4
    const struct {
        std::uint32_t length;
        DecodeStatus expected;
    } cases[] = {
        {426, DecodeStatus::Truncated}, // fits with its spill: the fast loop's own
        {481, DecodeStatus::Truncated}, // its chunks would end 6 bytes past the output
        {489, DecodeStatus::Truncated}, {490, DecodeStatus::Ok}, // exactly to the end
        {491, DecodeStatus::Overrun},   {4000, DecodeStatus::Overrun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        StreamBuilder s;
        s.WidthChange(8, 0);
        for (std::uint32_t i = 0; i < kLiterals; ++i) {
            s.Literal8(static_cast<std::uint8_t>(i * 7 + 1));
        }
        s.Bits(0b01, 2).Gamma(3).Bits(kIndex, 8).Gamma(c.length - 4);
        s.End();
        s.Bits(0, 32).Bits(0, 32).Bits(0, 32).Bits(0, 32); // stream left over, or the careful step takes it
        Bytes out;
        EXPECT_EQ(GuardedDecode(s.Block(kSize, 0), &out), c.expected);
        if (c.expected == DecodeStatus::Ok) {
            for (std::size_t i = kLiterals; i < kSize; ++i) {
                ASSERT_EQ(out[i], out[i - kIndex]) << i;
            }
        }
    }
}

TEST(Jcalg1Damage, MissingEndTokenIsTruncated) {
    StreamBuilder s;
    s.WidthChange(8, 0).Literal8(1);
    s.Bits(1, 1); // a literal cut off after its prefix, stream padded with zeros to the word
    EXPECT_EQ(GuardedDecode(s.Block(2, 0)), DecodeStatus::Truncated);
    EXPECT_EQ(GuardedDecode(Bytes{'J', 'C', 1, 0, 0, 0, 0, 0, 0, 0}), DecodeStatus::Truncated);
}

} // namespace
} // namespace jcalg1::testing
