// Block encoder. The input is cut into stretches. A quick greedy parse of each picks the literal mode per
// chunk and the index base from what it sends; the optimal parse then runs with those prices.
#include "packvfs/codec/jcalg1.h"

#include "packvfs/codec/bit_writer.h"
#include "packvfs/codec/common_length.h"
#include "packvfs/codec/le_bytes.h"
#include "packvfs/codec/match_finder.h"
#include "packvfs/codec/optimal_parser.h"
#include "packvfs/codec/token_writer.h"

#include <algorithm>
#include <array>
#include <memory>

namespace jcalg1 {
namespace {

// Matches this long are taken at once (extended as far as they go) instead of being parsed.
constexpr std::uint32_t kNiceLength = 128;
constexpr std::uint32_t kDepthLimit = 48;
// Short stretches keep the parser's nodes in the processor's caches.
constexpr std::uint32_t kStretchLength = 8 * 1024;
constexpr std::uint32_t kProgressStep = 64 * 1024;
constexpr std::uint32_t kMaxWideLosses = 4; // the check waits at most 15 stretches
constexpr unsigned kMaxIndexBase = (1u << kIndexBaseBits) - 1;
constexpr std::uint32_t kIndexBaseChangeCost = 3 + kShortIndexBits + kShortLengthBits + kIndexBaseBits;
static_assert(kStretchLength % kPlanChunk == 0 && kStretchLength < 64 * 1024);

struct Stretch {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::vector<std::uint32_t> offsets;
    std::vector<Match> matches;
    bool forced = false; // a long match starts at end
    Match forcedMatch{};
};

template <class Sink>
void WriteTokens(TokenWriter<Sink>& writer, std::span<const std::uint8_t> data, std::uint32_t begin,
                 std::span<const Token> tokens, std::span<const LiteralMode> plan) {
    std::uint32_t pos = begin;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        switch (token.kind) {
        case TokenKind::Literal:
            writer.Literal(data[pos], plan[(pos - begin) / kPlanChunk]);
            break;
        case TokenKind::ZeroByte:
            writer.ZeroByte();
            break;
        case TokenKind::OneByte:
            writer.OneByte(token.distance);
            break;
        case TokenKind::ShortPhrase:
            writer.ShortPhrase(token.distance, token.length);
            break;
        case TokenKind::FarPhrase:
            writer.FarPhrase(token.distance, token.length);
            break;
        case TokenKind::Reuse:
            writer.Reuse(token.length);
            break;
        case TokenKind::LiteralBlock: {
            std::uint32_t blocks = 1;
            while (t + 1 < tokens.size() && tokens[t + 1].kind == TokenKind::LiteralBlock) {
                ++t;
                ++blocks;
            }
            writer.LiteralBlocks(data.data() + pos, blocks);
            pos += blocks * kLiteralBlockBytes;
            continue;
        }
        }
        pos += token.length;
    }
}

// Greedy parse, only to learn which bytes a parse sends as literals and which far indexes it uses.
void SketchParse(const ParseInput& in, std::vector<Token>& tokens) {
    const std::uint8_t* data = in.data.data();
    const std::uint32_t count = in.end - in.begin;
    std::uint32_t last = in.lastIndex;
    for (std::uint32_t at = 0; at < count;) {
        const std::uint32_t pos = in.begin + at;
        const std::uint32_t left = count - at;
        std::uint32_t reuse = 0;
        if (last <= pos) {
            reuse = CommonLength(data + pos, data + pos - last, left);
        }
        Match longest{0, 0};
        if (in.offsets[at + 1] != in.offsets[at]) {
            longest = in.matches[in.offsets[at + 1] - 1];
            longest.length = std::min(longest.length, left);
        }
        Token token{TokenKind::Literal, 1, 0};
        if (reuse >= 2 && reuse + 1 >= longest.length) {
            token = Token{TokenKind::Reuse, reuse, last};
        } else if (longest.length >= 2 && longest.length <= 5 && longest.distance <= kMaxShortDistance) {
            token = Token{TokenKind::ShortPhrase, longest.length, longest.distance};
        } else if (longest.length >= LengthBonus(longest.distance) + 2) {
            token = Token{TokenKind::FarPhrase, longest.length, longest.distance};
        } else if (data[pos] == 0) {
            token.kind = TokenKind::ZeroByte;
        } else {
            for (std::uint32_t d = 1; d <= std::min(kMaxOneByteDistance, pos); ++d) {
                if (data[pos - d] == data[pos]) {
                    token.kind = TokenKind::OneByte;
                    break;
                }
            }
        }
        if (token.kind == TokenKind::ShortPhrase || token.kind == TokenKind::FarPhrase) {
            last = token.distance;
        }
        tokens.push_back(token);
        at += token.length;
    }
}

// Index base that makes the given far indexes cheapest, a change of base included.
unsigned ChooseIndexBase(std::span<const Token> tokens, unsigned current) {
    std::array<std::uint64_t, kMaxIndexBase + 1> cost{};
    for (unsigned base = 0; base <= kMaxIndexBase; ++base) {
        cost[base] = base == current ? 0 : kIndexBaseChangeCost;
    }
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::FarPhrase) {
            for (unsigned base = 0; base <= kMaxIndexBase; ++base) {
                cost[base] += GammaBits((token.distance >> base) + 3) + base;
            }
        }
    }
    return static_cast<unsigned>(std::min_element(cost.begin(), cost.end()) - cost.begin());
}

// Literal mode per chunk from the bytes a parse sent as literals: 7 bits with the base that holds the most
// of them, where the bit saved per literal outweighs the misfits and the mode changes.
std::vector<LiteralMode> PlanLiterals(std::span<const std::uint8_t> data, std::uint32_t begin,
                                      std::span<const Token> tokens, std::size_t chunks,
                                      LiteralMode previous) {
    std::vector<std::array<std::uint32_t, 256>> histograms(chunks);
    for (auto& h : histograms) {
        h.fill(0);
    }
    std::uint32_t pos = begin;
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Literal) {
            ++histograms[(pos - begin) / kPlanChunk][data[pos]];
        }
        pos += token.length;
    }
    std::vector<LiteralMode> plan(chunks);
    for (std::size_t c = 0; c < chunks; ++c) {
        const auto& h = histograms[c];
        std::uint32_t total = 0;
        std::uint32_t inside = 0;
        for (int b = 0; b < 128; ++b) {
            inside += h[b];
        }
        for (int b = 128; b < 256; ++b) {
            total += h[b];
        }
        total += inside;
        std::uint32_t bestInside = inside;
        unsigned bestBase = 0;
        std::uint32_t keepInside = previous.width == 7 && previous.base == 0 ? inside : 0;
        for (unsigned b = 1; b < 256; ++b) {
            inside += h[(b + 127) & 255];
            inside -= h[b - 1];
            if (inside > bestInside) {
                bestInside = inside;
                bestBase = b;
            }
            if (previous.width == 7 && previous.base == b) {
                keepInside = inside;
            }
        }
        LiteralMode mode{7, static_cast<std::uint8_t>(bestBase)};
        if (previous.width == 7 && keepInside == bestInside) {
            mode = previous;
        }
        const std::int64_t changeCost = mode == previous ? 0 : (previous.width == 7 ? 17 : 26);
        const std::int64_t gain = static_cast<std::int64_t>(bestInside) -
                                  26 * static_cast<std::int64_t>(total - bestInside) - changeCost;
        plan[c] = gain > 0 ? mode : LiteralMode{8, 0};
        previous = plan[c];
    }
    return plan;
}

} // namespace

// Everything an encoding allocates, kept for the next input.
struct BlockEncoder::Workspace {
    MatchTables tables;
    OptimalParser parser;
    Stretch stretch;
    std::vector<Match> matchBuffer;
    std::vector<Token> sketch;
    std::vector<Token> tokens;
};

namespace {

class Encoder {
  public:
    Encoder(std::span<const std::uint8_t> data, std::uint32_t window, const Progress* progress,
            std::vector<std::uint8_t>& out, BlockEncoder::Workspace& workspace)
        : data_(data), size_(static_cast<std::uint32_t>(data.size())), progress_(progress), out_(out),
          bits_(out), writer_(bits_, state_),
          finder_(data, window, kNiceLength, kDepthLimit, workspace.tables), parser_(workspace.parser),
          stretch_(workspace.stretch), matchBuffer_(workspace.matchBuffer), sketch_(workspace.sketch),
          tokens_(workspace.tokens) {
        matchBuffer_.resize(kNiceLength);
        const std::size_t stretch = std::min<std::size_t>(kStretchLength, data.size());
        stretch_.offsets.reserve(stretch + 1);
        stretch_.matches.reserve(stretch * 4);
    }

    void Run() {
        std::uint32_t nextReport = kProgressStep;
        while (finder_.Position() < size_) {
            Stretch& stretch = Gather();
            EncodeStretch(stretch);
            if (stretch.forced) {
                EncodeLongMatch(stretch.end, stretch.forcedMatch);
            }
            while (finder_.Position() >= nextReport && nextReport <= size_) {
                Report(finder_.Position());
                nextReport += kProgressStep;
            }
        }
        writer_.End();
        bits_.Flush();
        Report(size_);
    }

  private:
    Stretch& Gather() {
        Stretch& s = stretch_;
        s.begin = finder_.Position();
        s.offsets.clear();
        s.matches.clear();
        s.forced = false;
        const std::uint32_t limit = s.begin + std::min(kStretchLength, size_ - s.begin);
        while (finder_.Position() < limit) {
            const std::uint32_t pos = finder_.Position();
            const std::size_t found = finder_.Find(matchBuffer_.data());
            if (found != 0 && matchBuffer_[found - 1].length >= kNiceLength) {
                s.forced = true;
                s.forcedMatch = matchBuffer_[found - 1];
                s.end = pos;
                s.offsets.push_back(static_cast<std::uint32_t>(s.matches.size()));
                return s;
            }
            s.offsets.push_back(static_cast<std::uint32_t>(s.matches.size()));
            s.matches.insert(s.matches.end(), matchBuffer_.begin(),
                             matchBuffer_.begin() + static_cast<std::ptrdiff_t>(found));
        }
        s.end = limit;
        s.offsets.push_back(static_cast<std::uint32_t>(s.matches.size()));
        return s;
    }

    void EncodeStretch(const Stretch& s) {
        if (s.end == s.begin) {
            return;
        }
        const std::size_t chunks = (s.end - s.begin + kPlanChunk - 1) / kPlanChunk;
        ParseInput in{data_, s.begin,    s.end, s.offsets, s.matches, state_.lastIndex, state_.indexBase,
                      {},    kNiceLength};
        sketch_.clear();
        SketchParse(in, sketch_);
        const unsigned base = ChooseIndexBase(sketch_, state_.indexBase);
        const LiteralMode start = state_.mode.width == 0 ? LiteralMode{8, 0} : state_.mode;
        std::vector<LiteralMode> plan = PlanLiterals(data_, s.begin, sketch_, chunks, start);
        in.plan = plan;
        in.indexBase = base;
        // The sketch's index base is kept without a second parse to check it: that saved a few bytes in a
        // hundred thousand for a fifth of the time.
        tokens_.clear();
        parser_.Parse(in, tokens_);
        if (wideChecksToSkip_ > 0) {
            --wideChecksToSkip_;
        } else if (HasMisfits(s.begin, s.end, plan)) {
            // Bytes a 7-bit chunk cannot send as literals may steer the parse into dearer phrases: keep
            // the plan only if it beats plain 8-bit literals, both priced exactly.
            std::vector<LiteralMode> wide(chunks, LiteralMode{8, 0});
            in.plan = wide;
            sketch_.clear();
            parser_.Parse(in, sketch_);
            if (Price(s.begin, sketch_, wide, in.indexBase) <= Price(s.begin, tokens_, plan, in.indexBase)) {
                tokens_.swap(sketch_);
                plan.swap(wide);
                wideLosses_ = 0;
            } else {
                // Whether plain literals win is a property of the data, which seldom changes within a file:
                // after each further loss in a row, the check waits twice as many stretches.
                wideLosses_ = std::min(wideLosses_ + 1, kMaxWideLosses);
                wideChecksToSkip_ = (1u << wideLosses_) - 1;
            }
        }
        writer_.SetIndexBase(in.indexBase);
        WriteTokens(writer_, data_, s.begin, tokens_, plan);
    }

    // Whether some non-zero byte lies outside its chunk's 7-bit literal range (zero has its own token).
    bool HasMisfits(std::uint32_t begin, std::uint32_t end, std::span<const LiteralMode> plan) const {
        for (std::uint32_t pos = begin; pos < end; ++pos) {
            const std::uint8_t byte = data_[pos];
            if (byte != 0 && !plan[(pos - begin) / kPlanChunk].Fits(byte)) {
                return true;
            }
        }
        return false;
    }

    std::uint64_t Price(std::uint32_t begin, std::span<const Token> tokens, std::span<const LiteralMode> plan,
                        unsigned base) const {
        BitCounter counter;
        StreamState state = state_;
        TokenWriter<BitCounter> writer(counter, state);
        writer.SetIndexBase(base);
        WriteTokens(writer, data_, begin, tokens, plan);
        return counter.Bits();
    }

    // A match of at least the nice length at pos: extend it, prefer reusing the last index when that
    // reaches as far, and step the finder over the copied bytes.
    void EncodeLongMatch(std::uint32_t pos, Match match) {
        const std::uint8_t* cur = data_.data() + pos;
        const std::uint32_t left = size_ - pos;
        const std::uint32_t length =
            match.length +
            CommonLength(cur + match.length, cur + match.length - match.distance, left - match.length);
        const std::uint32_t reuse =
            state_.lastIndex <= pos ? CommonLength(cur, cur - state_.lastIndex, left) : 0;
        const std::uint32_t taken = std::max(reuse, length);
        if (reuse >= length) {
            writer_.Reuse(reuse);
        } else {
            writer_.FarPhrase(match.distance, length);
        }
        for (std::uint32_t i = 1; i < taken; ++i) {
            finder_.Skip();
        }
    }

    void Report(std::uint32_t inputRead) {
        if (progress_ != nullptr && progress_->fn != nullptr) {
            progress_->fn(progress_->context, inputRead, static_cast<std::uint32_t>(out_.size()));
        }
    }

    std::span<const std::uint8_t> data_;
    std::uint32_t size_;
    const Progress* progress_;
    std::vector<std::uint8_t>& out_;
    StreamState state_;
    BitWriter bits_;
    TokenWriter<BitWriter> writer_;
    MatchFinder finder_;
    OptimalParser& parser_;
    Stretch& stretch_;
    std::vector<Match>& matchBuffer_;
    std::vector<Token>& sketch_;
    std::vector<Token>& tokens_;
    std::uint32_t wideLosses_ = 0;       // checks in a row in which plain literals lost
    std::uint32_t wideChecksToSkip_ = 0; // stretches left before the next check
};

} // namespace

BlockEncoder::BlockEncoder() = default;
BlockEncoder::~BlockEncoder() = default;
BlockEncoder::BlockEncoder(BlockEncoder&&) noexcept = default;
BlockEncoder& BlockEncoder::operator=(BlockEncoder&&) noexcept = default;

std::vector<std::uint8_t> BlockEncoder::Encode(std::span<const std::uint8_t> data, std::uint32_t window,
                                               const Progress* progress) {
    if (!workspace_) {
        workspace_ = std::make_unique<Workspace>();
    }
    window = std::clamp(window, kMinWindow, kMaxWindow);
    std::vector<std::uint8_t> out(kHeaderSize);
    out[0] = 'J';
    out[1] = 'C';
    StoreLe32(out.data() + 2, static_cast<std::uint32_t>(data.size()));
    StoreLe32(out.data() + 6, Checksum(data));
    out.reserve(kHeaderSize + data.size() + data.size() / 8 + 16);
    Encoder(data, window, progress, out, *workspace_).Run();
    return out;
}

std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> data, std::uint32_t window,
                                 const Progress* progress) {
    return BlockEncoder().Encode(data, window, progress);
}

} // namespace jcalg1
