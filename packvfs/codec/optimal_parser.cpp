#include "optimal_parser.h"

#include <algorithm>

namespace jcalg1 {
namespace {

constexpr std::uint32_t kUnreached = 0xFFFFFFFFu;
constexpr std::uint32_t kOneByteCost = 7;
constexpr std::uint32_t kShortPhraseCost = 3 + kShortIndexBits + kShortLengthBits;
constexpr std::uint32_t kLiteralBlockCost = 8 + kLiteralBlockBytes * 8 + 1;
// A literal the planned 7-bit mode cannot hold needs a switch to 8 bits and back.
constexpr std::uint32_t kMisfitLiteralCost = 9 + (8 + 1) + (8 + 1 + 8);
// Reuse edges are priced length by length up to here, and at their full length beyond.
constexpr std::uint32_t kMaxPricedReuse = 512;

std::uint32_t LiteralCost(LiteralMode mode, std::uint8_t byte) {
    if (mode.width == 8) {
        return 9;
    }
    return mode.Fits(byte) ? 8 : kMisfitLiteralCost;
}

std::uint32_t CommonLength(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit) {
    std::uint32_t n = 0;
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

} // namespace

std::uint64_t OptimalParser::Parse(const ParseInput& in, std::vector<Token>& tokens) {
    const std::uint8_t* data = in.data.data();
    const std::uint32_t count = in.end - in.begin;
    nodes_.resize(count + 1);
    for (Node& node : nodes_) {
        node.count = 0;
    }
    nodes_[0].paths[0] = Path{0, in.lastIndex, 0, 0, TokenKind::Literal, 0};
    nodes_[0].count = 1;

    const unsigned base = in.indexBase;
    auto farCost = [base](std::uint32_t index) {
        return 2 + GammaBits((static_cast<std::uint64_t>(index) >> base) + 3) + base;
    };

    for (std::uint32_t at = 0; at < count; ++at) {
        const Node& here = nodes_[at];
        const std::uint32_t pos = in.begin + at;
        const std::uint32_t left = count - at;
        const std::uint8_t byte = data[pos];
        auto relax = [&](std::uint32_t length, const Path& path) {
            Node& to = nodes_[at + length];
            int worst = 0;
            for (int p = 0; p < to.count; ++p) {
                if (to.paths[p].lastIndex == path.lastIndex) {
                    if (path.cost < to.paths[p].cost) {
                        to.paths[p] = path;
                    }
                    return;
                }
                if (to.paths[p].cost > to.paths[worst].cost) {
                    worst = p;
                }
            }
            if (to.count < kPathsPerNode) {
                to.paths[to.count++] = path;
            } else if (path.cost < to.paths[worst].cost) {
                to.paths[worst] = path;
            }
        };

        std::uint32_t oneByteDistance = 0;
        if (byte != 0) {
            const std::uint32_t reach = std::min(kMaxOneByteDistance, pos);
            for (std::uint32_t d = 1; d <= reach; ++d) {
                if (data[pos - d] == byte) {
                    oneByteDistance = d;
                    break;
                }
            }
        }
        const std::uint32_t literalCost = LiteralCost(in.plan[at / kPlanChunk], byte);

        int best = 0;
        for (int p = 0; p < here.count; ++p) {
            const Path& path = here.paths[p];
            const auto from = static_cast<std::uint8_t>(p);
            const std::uint32_t last = path.lastIndex;
            if (path.cost < here.paths[best].cost) {
                best = p;
            }
            relax(1, Path{path.cost + literalCost, last, 1, 0, TokenKind::Literal, from});
            if (byte == 0) {
                relax(1, Path{path.cost + kOneByteCost, last, 1, 0, TokenKind::ZeroByte, from});
            } else if (oneByteDistance != 0) {
                relax(1, Path{path.cost + kOneByteCost, last, 1, oneByteDistance, TokenKind::OneByte, from});
            }
            if (left >= kLiteralBlockBytes) {
                relax(kLiteralBlockBytes, Path{path.cost + kLiteralBlockCost, last, kLiteralBlockBytes, 0,
                                               TokenKind::LiteralBlock, from});
            }
            if (last <= pos) {
                const std::uint32_t reuse = CommonLength(data + pos, data + pos - last, left);
                const std::uint32_t priced = std::min(reuse, kMaxPricedReuse);
                for (std::uint32_t len = 2; len <= priced; ++len) {
                    relax(len, Path{path.cost + 4 + GammaBits(len), last, len, last, TokenKind::Reuse, from});
                }
                if (reuse > priced) {
                    relax(reuse,
                          Path{path.cost + 4 + GammaBits(reuse), last, reuse, last, TokenKind::Reuse, from});
                }
            }
        }

        // A phrase with a new index forgets the last one: only the cheapest path here can start it.
        const Path& start = here.paths[best];
        const auto from = static_cast<std::uint8_t>(best);
        std::uint32_t covered = 1;
        for (std::uint32_t m = in.offsets[at]; m < in.offsets[at + 1] && covered < left; ++m) {
            const Match match = in.matches[m];
            const std::uint32_t top = std::min(match.length, left);
            const std::uint32_t d = match.distance;
            const std::uint32_t bonus = LengthBonus(d);
            const std::uint32_t indexCost = start.cost + farCost(d);
            for (std::uint32_t len = covered + 1; len <= top; ++len) {
                if (len <= 5 && d <= kMaxShortDistance) {
                    relax(len, Path{start.cost + kShortPhraseCost, d, len, d, TokenKind::ShortPhrase, from});
                } else if (len >= bonus + 2) {
                    relax(len,
                          Path{indexCost + GammaBits(len - bonus), d, len, d, TokenKind::FarPhrase, from});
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
    const std::uint64_t total = last.paths[best].cost;
    const std::size_t first = tokens.size();
    for (std::uint32_t at = count; at > 0;) {
        const Path& path = nodes_[at].paths[best];
        tokens.push_back(Token{path.kind, path.length, path.distance});
        best = path.from;
        at -= path.length;
    }
    std::reverse(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.end());
    return total;
}

} // namespace jcalg1
