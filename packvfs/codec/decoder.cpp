// Block decoder. A fast loop takes the common tokens while the output has room for whole-word stores past
// the current position; every other token (the stream's rare ones, damage, the last bytes of the output)
// goes through a careful step that checks everything, from the same stream position and state. Both leave
// the same bytes and report the same status for every input.
#include "packvfs/codec/jcalg1.h"

#include "packvfs/codec/bit_reader.h"
#include "packvfs/codec/stream_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace jcalg1 {
namespace {

// Room the fast loop keeps behind the current output position for what it stores past a token's bytes:
// a short copy as a whole word, a far copy's four chunks, a chunk spilling past a longer copy's end.
constexpr std::ptrdiff_t kSlack = 128;
constexpr std::size_t kChunk = 16;

// Forward copy of n >= 1 bytes from distance d >= 1, byte by byte in effect (a short distance repeats
// bytes). May write up to kChunk - 1 bytes past the copy when d >= 2.
inline void CopyWithSpill(std::uint8_t* dst, std::size_t d, std::size_t n) {
    const std::uint8_t* src = dst - d;
    std::uint8_t* const end = dst + n;
    if (d >= kChunk) {
        do {
            std::memcpy(dst, src, kChunk);
            dst += kChunk;
            src += kChunk;
        } while (dst < end);
    } else if (d >= 8) {
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < end);
    } else if (d == 1) {
        std::memset(dst, *src, n);
    } else {
        // A near distance repeats a pattern of d bytes. A word holds the pattern from its start, and it is
        // stored every `step` bytes (the largest multiple of d up to a word), where the pattern starts
        // afresh.
        std::uint64_t pattern;
        std::memcpy(&pattern, src, 8);
        for (std::size_t have = d; have < 8; have *= 2) {
            if constexpr (std::endian::native == std::endian::little) {
                pattern = (pattern & ((std::uint64_t{1} << (8 * have)) - 1)) | pattern << (8 * have);
            } else {
                pattern = (pattern & ~(~std::uint64_t{0} >> (8 * have))) | pattern >> (8 * have);
            }
        }
        const std::size_t step = 8 - 8 % d;
        do {
            std::memcpy(dst, &pattern, 8);
            dst += step;
        } while (dst < end);
    }
}

// The length bonus of a far index (its bands start at 128, 0x27F, 0x37FF and 0x10000), as the sign bits of
// 64-bit differences: fewer operations than comparing and setting flags, on a path every far phrase takes.
constexpr std::uint32_t FarLengthBonus(std::uint32_t index) {
    const std::uint64_t i = index;
    return static_cast<std::uint32_t>(((i - 128) >> 63 << 2) + ((0x27E - i) >> 63) + ((0x37FE - i) >> 63) +
                                      ((0xFFFF - i) >> 63));
}
static_assert([] {
    for (std::uint32_t index = 1; index < 0x10100; ++index) {
        if (FarLengthBonus(index) != LengthBonus(index)) {
            return false;
        }
    }
    return FarLengthBonus(0xFFFFFFFF) == LengthBonus(0xFFFFFFFF);
}());

class Decoder {
  public:
    Decoder(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out)
        : in_(stream), start_(out.data()), dst_(out.data()), end_(out.data() + out.size()) {}

    DecodeStatus Run() {
        DecodeStatus status = DecodeStatus::Ok;
        do {
            FastTokens();
        } while (!Token(status));
        // Zero bits read past the end can complete a token; whatever followed, the block was cut short.
        if (in_.Overread()) {
            return DecodeStatus::Truncated;
        }
        return status;
    }

  private:
    void FastTokens() {
        if (literalBits_ == 9) {
            FastTokens<9>();
        } else {
            FastTokens<8>();
        }
    }

    // Takes common tokens until one needs the careful step (which then starts from that token) or the
    // output's slack runs out. The state lives in locals meanwhile: byte stores could alias members.
    template <unsigned LiteralBits>
    void FastTokens() {
        BitReader in = in_;
        std::uint8_t* dst = dst_;
        const std::uint8_t* const start = start_;
        std::uint8_t* const end = end_;
        // Below this the slack is there; an output shorter than the slack has none.
        std::uint8_t* const slackEnd = end - start > kSlack ? end - kSlack : start_;
        std::uint32_t lastIndex = lastIndex_;
        const unsigned indexBase = indexBase_;
        // Plain literals have no base.
        const std::uint8_t literalAdjust = LiteralBits == 9 ? 0 : literalAdjust_;
        // Index bases of 0 or above 16 (no writer we know sends them) go the careful way.
        if (indexBase - 1 >= 16) {
            return;
        }

        const auto literal = [&](std::uint64_t bits) {
            return static_cast<std::uint8_t>((bits >> (64 - LiteralBits)) + literalAdjust);
        };

        // Token handlers joined by jumps. The places that choose the next token (after a refill, after one
        // literal, after two) each have their own chain of branches on the buffer's top bits, so each is
        // foreseen from where it stands; the orders are the fastest measured. A jump through a table of
        // handlers, one per token, measured slower: the processor foresees it worse than these branches.
        //
        // Literals come one handler each, by how many came since the refill: a refill leaves at least 32
        // bits, a literal takes at most nine, and after two there are still 14, enough for any phrase to
        // read its kind and a looked-up code. A third literal ends the run and goes back for a refill.
        static_assert(32 - 2 * 9 - 4 >= BitReader::kGammaLookupBits);
        const std::uint8_t* const refillsEnd = in.RefillsEnd(3);
        BitReader tokenStart = in;
        std::uint32_t index;
        std::size_t length;
        std::uint32_t g;
        std::uint64_t bits;

    next:
        // A token's refills load from at most three places a word apart: of the refills before a far phrase's
        // long index code and its long length code, only one finds so few bits held that it moves on.
        if (dst >= slackEnd || !in.Below(refillsEnd)) {
            goto done;
        }
        in.RefillPair();
        // Prefixes: 1 literal, 001 one-byte phrase, 000 short phrase, 01 00 reuse, other 01 far phrase.
        bits = in.Peek();
        if ((bits >> 63) != 0) {
            goto literal1;
        }
        if ((bits >> 61) == 1) {
            goto oneByte;
        }
        if ((bits >> 61) == 0) {
            goto shortPhrase;
        }
        if ((bits >> 60) == 4) {
            goto reuse;
        }
        goto farFresh;

    literal1:
        *dst++ = literal(bits);
        in.Skip(LiteralBits);
        bits = in.Peek();
        if ((bits >> 61) == 0) {
            goto shortPhrase;
        }
        if ((bits >> 63) != 0) {
            goto literal2;
        }
        goto phraseAfterLiterals;

    literal2:
        *dst++ = literal(bits);
        in.Skip(LiteralBits);
        bits = in.Peek();
        if ((bits >> 61) == 0) {
            goto shortPhrase;
        }
        if ((bits >> 63) != 0) {
            goto literal3;
        }
        goto phraseAfterLiterals;

    literal3:
        *dst++ = literal(bits);
        in.Skip(LiteralBits);
        goto next;

    phraseAfterLiterals:
        if ((bits >> 61) == 1) {
            goto oneByte;
        }
        if ((bits >> 60) == 4) {
            goto reuse;
        }
        goto farAfterLiterals;

    reuse:
        // 01 00: a normal phrase that reuses the last index.
        if (lastIndex > static_cast<std::size_t>(dst - start)) {
            goto done;
        }
        tokenStart = in;
        in.Skip(4);
        index = lastIndex;
        if (!in.ShortGamma<true>(g)) {
            goto bail;
        }
        length = g;
        goto copy;

    farAfterLiterals:
        // After literals the refill is made without asking: whether bits remain would hang on the codes'
        // lengths, a branch hard to foresee.
        tokenStart = in;
        in.Skip(2);
        if (!in.ShortGamma<true>(g)) {
            goto bail;
        }
        in.RefillPair();
        goto farIndex;

    farFresh:
        // A phrase after a refill mostly still holds its index bits and a looked-up length code here.
        tokenStart = in;
        in.Skip(2);
        if (!in.ShortGamma<true>(g)) {
            goto bail;
        }
        if (in.Count() < indexBase + BitReader::kGammaLookupBits) {
            in.RefillPair();
        }
    farIndex:
        index = ((g - 3) << indexBase) | in.Take(indexBase);
        if (index - 1 >= static_cast<std::size_t>(dst - start)) { // also index 0
            goto bail;
        }
        if (!in.ShortGamma<true>(g)) {
            goto bail;
        }
        length = std::size_t{g} + FarLengthBonus(index);

    copy:
        // Below the slack end, copies of up to four chunks fit with their spill.
        if (length > 4 * kChunk && length > static_cast<std::size_t>(end - dst) - 4 * kChunk) {
            goto bail;
        }
        lastIndex = index;
        if (index >= 4 * kChunk && length <= 4 * kChunk) {
            // Far copies of up to four chunks take all four: a fixed amount of work instead of a loop whose
            // end the processor cannot foresee. Far, so no chunk reads another's bytes.
            const std::uint8_t* src = dst - index;
            std::memcpy(dst, src, kChunk);
            std::memcpy(dst + kChunk, src + kChunk, kChunk);
            std::memcpy(dst + 2 * kChunk, src + 2 * kChunk, kChunk);
            std::memcpy(dst + 3 * kChunk, src + 3 * kChunk, kChunk);
        } else {
            CopyWithSpill(dst, index, length);
        }
        dst += length;
        goto next;

    shortPhrase : {
        // 7 bits of distance, 2 of length; distance 0 marks the end or an index base.
        const auto near = static_cast<std::uint32_t>(bits >> 54) & 0x7F;
        const auto count = static_cast<std::size_t>((bits >> 52) & 3) + 2;
        if (near - 1 >= static_cast<std::size_t>(dst - start)) { // also distance 0
            goto done;
        }
        in.Skip(3 + kShortIndexBits + kShortLengthBits);
        lastIndex = near;
        if (near >= 8) {
            std::memcpy(dst, dst - near, 8);
        } else {
            const std::uint8_t* src = dst - near;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = src[3];
            dst[4] = src[4];
        }
        dst += count;
        goto next;
    }

    oneByte : {
        // 4 bits, 2..15 a byte from distance 1..14, 1 a zero byte, 0 an escape.
        const auto v = static_cast<std::uint32_t>(bits >> 57) & 0xF;
        if (std::size_t{v - 1} > static_cast<std::size_t>(dst - start)) { // also v = 0, wrapping
            goto done;
        }
        in.Skip(3 + kOneByteBits);
        const std::uint8_t repeated = dst[-static_cast<std::ptrdiff_t>(v - 1)];
        *dst++ = v == 1 ? 0 : repeated;
        goto next;
    }

    bail:
        in = tokenStart;
    done:
        in_ = in;
        dst_ = dst;
        lastIndex_ = lastIndex;
    }

    // One token with every check. True when the stream ended or failed, with its status.
    bool Token(DecodeStatus& status) {
        in_.Refill();
        if (in_.TopBit()) {
            if (dst_ == end_) {
                status = DecodeStatus::Overrun;
                return true;
            }
            *dst_++ = static_cast<std::uint8_t>(in_.Take(literalBits_) + literalAdjust_);
            return false;
        }
        in_.Skip(1);
        if (in_.Take(1) != 0) {
            status = NormalPhrase();
            return status != DecodeStatus::Ok;
        }
        if (in_.Take(1) == 0) {
            const std::uint32_t index = in_.Take(kShortIndexBits);
            const std::uint32_t l = in_.Take(kShortLengthBits);
            if (index != 0) {
                lastIndex_ = index;
                status = Copy(index, l + 2);
                return status != DecodeStatus::Ok;
            }
            if (l == 0) {
                status = dst_ == end_ ? DecodeStatus::Ok : DecodeStatus::Truncated;
                return true;
            }
            indexBase_ = in_.Read(l + 3);
            return false;
        }
        const std::uint32_t v = in_.Take(kOneByteBits);
        if (v >= 2) {
            status = Copy(v - 1, 1);
            return status != DecodeStatus::Ok;
        }
        if (v == 1) {
            if (dst_ == end_) {
                status = DecodeStatus::Overrun;
                return true;
            }
            *dst_++ = 0;
            return false;
        }
        if (in_.Take(1) == 0) {
            const unsigned width = 7 + in_.Take(1);
            const std::uint32_t base = width == 7 ? in_.Take(8) : 0;
            // A literal arrives as its flag bit and width bits; the flag's weight cancels in the adjustment.
            literalBits_ = width + 1;
            literalAdjust_ = static_cast<std::uint8_t>(base - (1u << width));
            return false;
        }
        status = LiteralBlocks();
        return status != DecodeStatus::Ok;
    }

    DecodeStatus NormalPhrase() {
        const std::uint64_t g = in_.Gamma();
        if (g == 2) {
            return Copy(lastIndex_, in_.Gamma());
        }
        const std::uint64_t high = g - 3;
        if (indexBase_ >= 32 && high != 0) {
            return DecodeStatus::BadDistance;
        }
        const std::uint64_t index = (high << indexBase_) | in_.ReadWide(indexBase_);
        if (index == 0 || index > Position()) {
            return DecodeStatus::BadDistance;
        }
        lastIndex_ = static_cast<std::uint32_t>(index);
        const std::uint64_t length = in_.Gamma() + LengthBonus(lastIndex_);
        return Copy(lastIndex_, length);
    }

    DecodeStatus LiteralBlocks() {
        do {
            if (end_ - dst_ < kLiteralBlockBytes) {
                return DecodeStatus::Overrun;
            }
            for (int i = 0; i < kLiteralBlockBytes; i += 4) {
                in_.Refill();
                const std::uint32_t four = in_.Take(32);
                dst_[0] = static_cast<std::uint8_t>(four >> 24);
                dst_[1] = static_cast<std::uint8_t>(four >> 16);
                dst_[2] = static_cast<std::uint8_t>(four >> 8);
                dst_[3] = static_cast<std::uint8_t>(four);
                dst_ += 4;
            }
        } while (in_.Read(1) != 0);
        return DecodeStatus::Ok;
    }

    DecodeStatus Copy(std::uint64_t distance, std::uint64_t length) {
        if (distance == 0 || distance > Position()) {
            return DecodeStatus::BadDistance;
        }
        const auto room = static_cast<std::size_t>(end_ - dst_);
        if (length > room) {
            return DecodeStatus::Overrun;
        }
        const auto n = static_cast<std::size_t>(length);
        const auto d = static_cast<std::size_t>(distance);
        // Chunks up to kChunk bytes before the output's end, then byte by byte.
        const std::size_t chunked = room - n >= kChunk ? n : n - std::min(n, kChunk - (room - n));
        if (chunked != 0) {
            CopyWithSpill(dst_, d, chunked);
        }
        const std::uint8_t* const src = dst_ - d;
        for (std::size_t i = chunked; i < n; ++i) {
            dst_[i] = src[i];
        }
        dst_ += n;
        return DecodeStatus::Ok;
    }

    std::size_t Position() const { return static_cast<std::size_t>(dst_ - start_); }

    BitReader in_;
    std::uint8_t* const start_;
    std::uint8_t* dst_;
    std::uint8_t* const end_;
    unsigned literalBits_ = 9;       // flag bit and literal width (7 or 8)
    std::uint8_t literalAdjust_ = 0; // literal base minus the flag's weight
    unsigned indexBase_ = kInitialIndexBase;
    std::uint32_t lastIndex_ = kInitialLastIndex;
};

} // namespace

const char* DecodeStatusText(DecodeStatus status) {
    switch (status) {
    case DecodeStatus::Ok:
        return "ok";
    case DecodeStatus::BadHeader:
        return "not a JCALG1 block";
    case DecodeStatus::SizeMismatch:
        return "decompressed length differs from the header";
    case DecodeStatus::Truncated:
        return "compressed stream ends early";
    case DecodeStatus::BadDistance:
        return "copy reaches before the start of the data";
    case DecodeStatus::Overrun:
        return "compressed stream overruns the decompressed length";
    case DecodeStatus::BadChecksum:
        return "checksum mismatch";
    }
    return "unknown status";
}

DecodeStatus Decode(std::span<const std::uint8_t> block, std::span<std::uint8_t> out, bool verifyChecksum) {
    Header header;
    if (!ReadHeader(block, header)) {
        return DecodeStatus::BadHeader;
    }
    if (header.size != out.size()) {
        return DecodeStatus::SizeMismatch;
    }
    const DecodeStatus status = Decoder(block.subspan(kHeaderSize), out).Run();
    if (status != DecodeStatus::Ok) {
        return status;
    }
    if (verifyChecksum && header.checksum != 0 && Checksum(out) != header.checksum) {
        return DecodeStatus::BadChecksum;
    }
    return DecodeStatus::Ok;
}

} // namespace jcalg1
