// Shortest-path parse of one stretch of input over exact token prices: every position is a node, every
// token that can start there an edge, and each node remembers the last index of its cheapest path so that
// reusing it is priced in.
#pragma once

#include "packvfs/codec/match_finder.h"
#include "packvfs/codec/token_writer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace jcalg1 {

enum class TokenKind : std::uint8_t {
    Literal,
    ZeroByte,
    OneByte,
    ShortPhrase,
    FarPhrase,
    Reuse,
    LiteralBlock
};

struct Token {
    TokenKind kind;
    std::uint32_t length;
    std::uint32_t distance;
};

// Literal width and base planned per chunk of a stretch.
inline constexpr std::uint32_t kPlanChunk = 1024;

struct ParseInput {
    std::span<const std::uint8_t> data; // the whole input: copies may reach before the stretch
    std::uint32_t begin;                // the stretch [begin, end), shorter than 64 KB
    std::uint32_t end;
    std::span<const std::uint32_t> offsets; // per position of the stretch, plus one: its slice of matches
    std::span<const Match> matches;
    std::uint32_t lastIndex; // decoder state at begin
    unsigned indexBase;
    std::span<const LiteralMode> plan; // one per chunk
    std::uint32_t longestPriced;       // reuse lengths beyond this are not looked for
};

class OptimalParser {
  public:
    // Appends the cheapest token list for the stretch, in order (width changes not priced).
    void Parse(const ParseInput& in, std::vector<Token>& tokens);

  private:
    // Each node keeps the cheapest few paths with different last indexes: a dearer arrival can win later
    // by reusing its last index.
    static constexpr int kPathsPerNode = 3;
    static constexpr std::uint32_t kNoLimit = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu; // above any distance

    struct Path {
        std::uint32_t cost;
        std::uint32_t lastIndex;
    };
    // How the path arrived: kept apart from the costs that every relaxation scans.
    // Eight bytes, so that a stretch's arrivals stay in the processor's caches; no token is longer than
    // the stretch.
    struct Arrival {
        std::uint32_t distance;
        std::uint16_t length;
        TokenKind kind;
        std::uint8_t from; // path index at the token's start node
    };
    struct Node {
        Path paths[kPathsPerNode];
        std::uint32_t admitBelow; // the highest path cost once the node is full, kNoLimit before
        std::uint8_t count;
        std::uint8_t worst;
    };
    [[gnu::always_inline]] void Relax(std::uint32_t to, Path path, Arrival arrival);

    std::vector<Arrival> arrivals_; // kPathsPerNode per node
    std::vector<Node> nodes_;
};

} // namespace jcalg1
