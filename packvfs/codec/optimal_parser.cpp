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
    nodes_.assign(count + 1, Node{kUnreached, 0, 0, 0, TokenKind::Literal});
    nodes_[0].cost = 0;
    nodes_[0].lastIndex = in.lastIndex;

    const unsigned base = in.indexBase;
    auto farCost = [base](std::uint32_t index) {
        return 2 + GammaBits((static_cast<std::uint64_t>(index) >> base) + 3) + base;
    };

    for (std::uint32_t at = 0; at < count; ++at) {
        const Node here = nodes_[at];
        const std::uint32_t pos = in.begin + at;
        const std::uint32_t left = count - at;
        const std::uint8_t byte = data[pos];
        auto relax = [&](std::uint32_t length, std::uint32_t cost, TokenKind kind, std::uint32_t distance,
                         std::uint32_t lastIndex) {
            Node& to = nodes_[at + length];
            if (cost < to.cost) {
                to = Node{cost, lastIndex, length, distance, kind};
            }
        };

        relax(1, here.cost + LiteralCost(in.plan[at / kPlanChunk], byte), TokenKind::Literal, 0,
              here.lastIndex);
        if (byte == 0) {
            relax(1, here.cost + kOneByteCost, TokenKind::ZeroByte, 0, here.lastIndex);
        } else {
            const std::uint32_t reach = std::min(kMaxOneByteDistance, pos);
            for (std::uint32_t d = 1; d <= reach; ++d) {
                if (data[pos - d] == byte) {
                    relax(1, here.cost + kOneByteCost, TokenKind::OneByte, d, here.lastIndex);
                    break;
                }
            }
        }
        if (left >= kLiteralBlockBytes) {
            relax(kLiteralBlockBytes, here.cost + kLiteralBlockCost, TokenKind::LiteralBlock, 0,
                  here.lastIndex);
        }

        const std::uint32_t last = here.lastIndex;
        if (last <= pos) {
            const std::uint32_t reuse = CommonLength(data + pos, data + pos - last, left);
            const std::uint32_t priced = std::min(reuse, kMaxPricedReuse);
            for (std::uint32_t len = 2; len <= priced; ++len) {
                relax(len, here.cost + 4 + GammaBits(len), TokenKind::Reuse, last, last);
            }
            if (reuse > priced) {
                relax(reuse, here.cost + 4 + GammaBits(reuse), TokenKind::Reuse, last, last);
            }
        }

        std::uint32_t covered = 1;
        for (std::uint32_t m = in.offsets[at]; m < in.offsets[at + 1] && covered < left; ++m) {
            const Match match = in.matches[m];
            const std::uint32_t top = std::min(match.length, left);
            const std::uint32_t d = match.distance;
            if (d == last) {
                covered = top; // the reuse edges above are cheaper for every length
                continue;
            }
            const std::uint32_t bonus = LengthBonus(d);
            const std::uint32_t indexCost = here.cost + farCost(d);
            for (std::uint32_t len = covered + 1; len <= top; ++len) {
                if (len <= 5 && d <= kMaxShortDistance) {
                    relax(len, here.cost + kShortPhraseCost, TokenKind::ShortPhrase, d, d);
                } else if (len >= bonus + 2) {
                    relax(len, indexCost + GammaBits(len - bonus), TokenKind::FarPhrase, d, d);
                }
            }
            covered = top;
        }
    }

    const std::size_t first = tokens.size();
    for (std::uint32_t at = count; at > 0;) {
        const Node& node = nodes_[at];
        tokens.push_back(Token{node.kind, node.length, node.distance});
        at -= node.length;
    }
    std::reverse(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.end());
    return nodes_[count].cost;
}

} // namespace jcalg1
