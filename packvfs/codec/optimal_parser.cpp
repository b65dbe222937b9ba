#include "packvfs/codec/optimal_parser.h"

#include "packvfs/codec/common_length.h"

#include <algorithm>
#include <array>

namespace jcalg1 {
namespace {

constexpr std::uint32_t kOneByteCost = 7;
constexpr std::uint32_t kShortPhraseCost = 3 + kShortIndexBits + kShortLengthBits;
constexpr std::uint32_t kLiteralBlockCost = 8 + kLiteralBlockBytes * 8 + 1;
// A literal the planned 7-bit mode cannot hold needs a switch to 8 bits and back.
constexpr std::uint32_t kMisfitLiteralCost = 9 + (8 + 1) + (8 + 1 + 8);
// Phrases are priced length by length up to here, and at their full length beyond.
constexpr std::uint32_t kFullyPricedLength = 32;
// Reuses are priced length by length only up to here: their price grows slowly with the length, so a shorter
// reuse rarely leads to a cheaper path.
constexpr std::uint32_t kReusePricedLength = 8;

// Paths are priced in eighths of a bit, and every token is charged three of them on top of its bits: decoding
// time goes by tokens more than by bits, so of two parses within a few bits of each other the one with fewer
// tokens wins (on sample-like data, raw literal blocks over long mixes of literals and one-byte phrases,
// which decode twice as fast for a few tenths of a percent more bytes).
constexpr std::uint32_t kPriceUnitsPerBit = 8;
constexpr std::uint32_t kTokenCharge = 3;
// No token costs 64 bits a byte it covers, and a stretch is shorter than 64 KB.
static_assert(std::uint64_t{0x10000} * (64 * kPriceUnitsPerBit + kTokenCharge) < 0xFFFFFFFFu);

std::uint32_t LiteralCost(LiteralMode mode, std::uint8_t byte) {
    if (mode.width == 8) {
        return 9;
    }
    return mode.Fits(byte) ? 8 : kMisfitLiteralCost;
}

} // namespace

inline void OptimalParser::Relax(std::uint32_t to, Path path, Arrival arrival) {
    Node& node = nodes_[to];
    if (path.cost >= node.admitBelow) {
        return; // no better than any path there, including one with the same last index
    }
    // Branch-free search for a path with the same last index: which one matches is unpredictable. Unused
    // slots hold an index no path has.
    int slot = kPathsPerNode;
    for (int p = kPathsPerNode - 1; p >= 0; --p) {
        slot = node.paths[p].lastIndex == path.lastIndex ? p : slot;
    }
    if (slot < kPathsPerNode) {
        if (path.cost >= node.paths[slot].cost) {
            return;
        }
    } else if (node.count < kPathsPerNode) {
        slot = node.count++;
    } else {
        slot = node.worst;
    }
    node.paths[slot] = path;
    arrivals_[static_cast<std::size_t>(to) * kPathsPerNode + static_cast<std::size_t>(slot)] = arrival;
    if (node.count == kPathsPerNode) {
        int worst = 0;
        for (int p = 1; p < kPathsPerNode; ++p) {
            worst = node.paths[p].cost > node.paths[worst].cost ? p : worst;
        }
        node.worst = static_cast<std::uint8_t>(worst);
        node.admitBelow = node.paths[worst].cost;
    }
}

void OptimalParser::Parse(const ParseInput& in, std::vector<Token>& tokens) {
    const std::uint8_t* data = in.data.data();
    const std::uint32_t count = in.end - in.begin;
    if (nodes_.size() < count + 1) {
        nodes_.resize(count + 1);
        arrivals_.resize((count + 1) * std::size_t{kPathsPerNode});
    }
    for (std::uint32_t at = 0; at <= count; ++at) {
        Node& node = nodes_[at];
        for (Path& path : node.paths) {
            path.lastIndex = kNoIndex;
        }
        node.count = 0;
        node.admitBelow = kNoLimit;
    }
    nodes_[0].paths[0] = Path{0, in.lastIndex};
    nodes_[0].count = 1;

    const unsigned base = in.indexBase;
    auto farCost = [base](std::uint32_t index) {
        return 2 + GammaBits((static_cast<std::uint64_t>(index) >> base) + 3) + base;
    };

    // Where each byte value was last seen, for the one-byte phrase: seeded with the bytes just before the
    // stretch that it can reach.
    constexpr std::uint32_t kNever = 0xFFFFFFFFu;
    std::array<std::uint32_t, 256> lastSeen;
    lastSeen.fill(kNever);
    for (std::uint32_t pos = in.begin - std::min(in.begin, kMaxOneByteDistance); pos < in.begin; ++pos) {
        lastSeen[data[pos]] = pos;
    }

    for (std::uint32_t at = 0; at < count; ++at) {
        const Node& here = nodes_[at];
        const std::uint32_t pos = in.begin + at;
        const std::uint32_t left = count - at;
        const std::uint8_t byte = data[pos];
        auto relax = [&](std::uint32_t length, std::uint32_t fromCost, std::uint32_t bits,
                         std::uint32_t lastIndex, TokenKind kind, std::uint32_t distance, std::uint8_t from) {
            Relax(at + length, Path{fromCost + bits * kPriceUnitsPerBit + kTokenCharge, lastIndex},
                  Arrival{distance, static_cast<std::uint16_t>(length), kind, from});
        };

        // The nearest earlier copy of a non-zero byte (zero has its own token), if it is within reach.
        const std::uint32_t seen = lastSeen[byte];
        lastSeen[byte] = pos;
        const std::uint32_t oneByteDistance =
            byte != 0 && seen != kNever && pos - seen <= kMaxOneByteDistance ? pos - seen : 0;
        const std::uint32_t literalCost = LiteralCost(in.plan[at / kPlanChunk], byte);

        int best = 0;
        for (int p = 0; p < here.count; ++p) {
            const Path& path = here.paths[p];
            const auto from = static_cast<std::uint8_t>(p);
            const std::uint32_t last = path.lastIndex;
            if (path.cost < here.paths[best].cost) {
                best = p;
            }
            relax(1, path.cost, literalCost, last, TokenKind::Literal, 0, from);
            if (byte == 0) {
                relax(1, path.cost, kOneByteCost, last, TokenKind::ZeroByte, 0, from);
            } else if (oneByteDistance != 0) {
                relax(1, path.cost, kOneByteCost, last, TokenKind::OneByte, oneByteDistance, from);
            }
            if (last <= pos) {
                // Longer reuses are taken outright by the caller, as long matches are.
                const std::uint32_t reuse =
                    CommonLength(data + pos, data + pos - last, std::min(left, in.longestPriced));
                const std::uint32_t priced = std::min(reuse, kReusePricedLength);
                for (std::uint32_t len = 2; len <= priced; ++len) {
                    relax(len, path.cost, 4 + GammaBits(len), last, TokenKind::Reuse, last, from);
                }
                if (reuse > priced) {
                    relax(reuse, path.cost, 4 + GammaBits(reuse), last, TokenKind::Reuse, last, from);
                }
            }
        }

        // A phrase with a new index forgets the last one: only the cheapest path here can start it.
        const Path& start = here.paths[best];
        const auto from = static_cast<std::uint8_t>(best);
        // Raw blocks cost a little over 8 bits a byte: they can only beat 9-bit literals, and only the
        // cheapest path needs to try them.
        if (left >= kLiteralBlockBytes && in.plan[at / kPlanChunk].width == 8) {
            relax(kLiteralBlockBytes, start.cost, kLiteralBlockCost, start.lastIndex, TokenKind::LiteralBlock,
                  0, from);
        }
        std::uint32_t covered = 1;
        for (std::uint32_t m = in.offsets[at]; m < in.offsets[at + 1] && covered < left; ++m) {
            const Match match = in.matches[m];
            const std::uint32_t top = std::min(match.length, left);
            const std::uint32_t d = match.distance;
            const std::uint32_t bonus = LengthBonus(d);
            const std::uint32_t indexBits = farCost(d);
            // Past kFullyPricedLength only the full length is tried: inside a long repeat every position
            // offers nearly the same match, and pricing each length there is quadratic for little gain.
            const std::uint32_t priced = std::min(top, std::max(covered, kFullyPricedLength));
            if (top > priced) {
                relax(top, start.cost, indexBits + GammaBits(top - bonus), d, TokenKind::FarPhrase, d, from);
            }
            for (std::uint32_t len = covered + 1; len <= priced; ++len) {
                if (len <= 5 && d <= kMaxShortDistance) {
                    relax(len, start.cost, kShortPhraseCost, d, TokenKind::ShortPhrase, d, from);
                } else if (len >= bonus + 2) {
                    relax(len, start.cost, indexBits + GammaBits(len - bonus), d, TokenKind::FarPhrase, d,
                          from);
                }
            }
            covered = top;
        }
    }

    const Node& last = nodes_[count];
    int best = 0;
    for (int p = 1; p < last.count; ++p) {
        if (last.paths[p].cost < last.paths[best].cost) {
            best = p;
        }
    }
    const std::size_t first = tokens.size();
    for (std::uint32_t at = count; at > 0;) {
        const Arrival& arrival = arrivals_[static_cast<std::size_t>(at) * kPathsPerNode + best];
        tokens.push_back(Token{arrival.kind, arrival.length, arrival.distance});
        best = arrival.from;
        at -= arrival.length;
    }
    std::reverse(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.end());
}

} // namespace jcalg1
