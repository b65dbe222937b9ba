// Block decoder. Bits come from 32-bit little-endian words, most significant bit first. Past the last whole
// word the reader feeds zero bits and counts them; any token that used one of them means the stream was cut
// short. Zero bits decode as the end token, so a cut stream always stops within one token.
#include "jcalg1.h"

#include "le_bytes.h"
#include "stream_format.h"

#include <array>
#include <cstring>

namespace jcalg1 {
namespace {

class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> stream)
        : next_(stream.data()), wordsLeft_(stream.size() / 4) {}

    // Tops the buffer up to at least 33 bits.
    void Refill() {
        if (count_ <= 32) {
            std::uint32_t word = 0;
            if (wordsLeft_ != 0) {
                word = LoadLe32(next_);
                next_ += 4;
                --wordsLeft_;
            } else {
                phantomBits_ += 32;
            }
            buffer_ |= static_cast<std::uint64_t>(word) << (32 - count_);
            count_ += 32;
        }
    }

    // n in 1..32; the caller has refilled enough bits.
    std::uint32_t Take(int n) {
        const auto v = static_cast<std::uint32_t>(buffer_ >> (64 - n));
        buffer_ <<= n;
        count_ -= n;
        return v;
    }

    std::uint32_t Read(int n) {
        if (count_ < n) {
            Refill();
        }
        return Take(n);
    }

    std::uint32_t Bit() { return Read(1); }

    // Interleaved gamma code (value >= 2), saturated far above any valid length or index. Codes of up to
    // four bit pairs (values below 32) come from one table look-up.
    std::uint64_t Gamma() {
        if (count_ < 8) {
            Refill();
        }
        const GammaEntry entry = kGammaTable[buffer_ >> 56];
        if (entry.bits != 0) {
            buffer_ <<= entry.bits;
            count_ -= entry.bits;
            return entry.value;
        }
        std::uint64_t v = 1;
        std::uint32_t pair;
        do {
            if (count_ < 2) {
                Refill();
            }
            pair = Take(2);
            v = (v << 1) | (pair >> 1);
            if (v > kGammaSaturation) {
                v = kGammaSaturation;
            }
        } while ((pair & 1) != 0);
        return v;
    }

    bool TopBit() const { return (buffer_ >> 63) != 0; }
    int Count() const { return count_; }

    // Up to 63 bits, for index bases a damaged stream may set beyond 32.
    std::uint64_t ReadWide(unsigned n) {
        std::uint64_t v = 0;
        while (n > 16) {
            v = (v << 16) | Read(16);
            n -= 16;
        }
        return n == 0 ? v : (v << n) | Read(static_cast<int>(n));
    }

    bool Overread() const { return phantomBits_ > static_cast<std::uint64_t>(count_); }

  private:
    static constexpr std::uint64_t kGammaSaturation = std::uint64_t{1} << 40;

    struct GammaEntry {
        std::uint8_t value;
        std::uint8_t bits; // 0: the code is longer than the eight bits looked at
    };
    static constexpr auto kGammaTable = [] {
        std::array<GammaEntry, 256> table{};
        for (unsigned top = 0; top < 256; ++top) {
            unsigned v = 1;
            for (int pair = 0; pair < 4; ++pair) {
                const unsigned bits = (top >> (6 - 2 * pair)) & 3;
                v = 2 * v + (bits >> 1);
                if ((bits & 1) == 0) {
                    table[top] =
                        GammaEntry{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(2 * pair + 2)};
                    break;
                }
            }
        }
        return table;
    }();

    const std::uint8_t* next_;
    std::size_t wordsLeft_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
    std::uint64_t phantomBits_ = 0;
};

class Decoder {
  public:
    Decoder(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out)
        : in_(stream), out_(out.data()), size_(out.size()) {}

    DecodeStatus Run() {
        const DecodeStatus status = Loop();
        // Zero bits read past the end can complete a token; whatever followed, the block was cut short.
        if (in_.Overread()) {
            return DecodeStatus::Truncated;
        }
        return status;
    }

  private:
    DecodeStatus Loop() {
        for (;;) {
            in_.Refill();
            if (in_.TopBit()) {
                // Literals come in runs: take them while the buffer holds whole ones.
                const int bits = literalWidth_ + 1;
                const std::uint32_t flag = 1u << literalWidth_;
                do {
                    if (pos_ == size_) {
                        return DecodeStatus::Overrun;
                    }
                    out_[pos_++] = static_cast<std::uint8_t>(in_.Take(bits) - flag + literalBase_);
                } while (in_.Count() >= bits && in_.TopBit());
                continue;
            }
            in_.Take(1);
            if (in_.Take(1) != 0) {
                if (const DecodeStatus s = NormalPhrase(); s != DecodeStatus::Ok) {
                    return s;
                }
                continue;
            }
            if (in_.Take(1) == 0) {
                const std::uint32_t index = in_.Take(kShortIndexBits);
                const std::uint32_t l = in_.Take(kShortLengthBits);
                if (index != 0) {
                    lastIndex_ = index;
                    if (const DecodeStatus s = Copy(index, l + 2); s != DecodeStatus::Ok) {
                        return s;
                    }
                } else if (l == 0) {
                    return pos_ == size_ ? DecodeStatus::Ok : DecodeStatus::Truncated;
                } else {
                    indexBase_ = in_.Read(static_cast<int>(l) + 3);
                }
                continue;
            }
            const std::uint32_t v = in_.Take(kOneByteBits);
            if (v >= 2) {
                if (const DecodeStatus s = Copy(v - 1, 1); s != DecodeStatus::Ok) {
                    return s;
                }
            } else if (v == 1) {
                if (pos_ == size_) {
                    return DecodeStatus::Overrun;
                }
                out_[pos_++] = 0;
            } else if (in_.Take(1) == 0) {
                literalWidth_ = 7 + static_cast<int>(in_.Take(1));
                literalBase_ = literalWidth_ == 7 ? static_cast<std::uint8_t>(in_.Take(8)) : 0;
            } else if (const DecodeStatus s = LiteralBlocks(); s != DecodeStatus::Ok) {
                return s;
            }
        }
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
        if (index == 0 || index > pos_) {
            return DecodeStatus::BadDistance;
        }
        lastIndex_ = static_cast<std::uint32_t>(index);
        const std::uint64_t length = in_.Gamma() + LengthBonus(lastIndex_);
        return Copy(lastIndex_, length);
    }

    DecodeStatus LiteralBlocks() {
        do {
            if (size_ - pos_ < kLiteralBlockBytes) {
                return DecodeStatus::Overrun;
            }
            for (int i = 0; i < kLiteralBlockBytes; i += 4) {
                in_.Refill();
                const std::uint32_t four = in_.Take(32);
                out_[pos_] = static_cast<std::uint8_t>(four >> 24);
                out_[pos_ + 1] = static_cast<std::uint8_t>(four >> 16);
                out_[pos_ + 2] = static_cast<std::uint8_t>(four >> 8);
                out_[pos_ + 3] = static_cast<std::uint8_t>(four);
                pos_ += 4;
            }
        } while (in_.Bit() != 0);
        return DecodeStatus::Ok;
    }

    DecodeStatus Copy(std::uint64_t distance, std::uint64_t length) {
        if (distance == 0 || distance > pos_) {
            return DecodeStatus::BadDistance;
        }
        if (length > size_ - pos_) {
            return DecodeStatus::Overrun;
        }
        std::uint8_t* dst = out_ + pos_;
        const std::uint8_t* src = dst - distance;
        const std::size_t n = static_cast<std::size_t>(length);
        pos_ += n;
        if (distance >= 8 && size_ - pos_ >= 8) {
            // Eight bytes at a time: chunks never overlap their source, and the last one may spill up to
            // seven bytes past the copy but never past the output, which the check above keeps room for.
            std::uint8_t* const end = dst + n;
            do {
                std::memcpy(dst, src, 8);
                dst += 8;
                src += 8;
            } while (dst < end);
        } else if (distance == 1) {
            std::memset(dst, *src, n);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                dst[i] = src[i];
            }
        }
        return DecodeStatus::Ok;
    }

    BitReader in_;
    std::uint8_t* out_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int literalWidth_ = 8;
    std::uint8_t literalBase_ = 0;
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
