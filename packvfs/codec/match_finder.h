// Binary-tree match finder over a sliding window. Every position sharing a two-byte prefix sits in one tree
// ordered by the bytes that follow, newest at the root, so one walk from the root yields, for each match
// length, the nearest position that reaches it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace jcalg1 {

struct Match {
    std::uint32_t length;
    std::uint32_t distance;
};

// The finder's tables, kept from one input to the next so that encoding many small files does not allocate
// and clear them each time.
struct MatchTables {
    std::vector<std::uint32_t> head; // newest position per two-byte prefix
    std::vector<std::uint32_t> tree; // two children per window slot: smaller, larger
};

class MatchFinder {
  public:
    // Lengths are capped at niceLength; a walk visits at most depthLimit older positions. tables is used
    // for this input only, whatever a previous input left in it.
    MatchFinder(std::span<const std::uint8_t> data, std::uint32_t maxDistance, std::uint32_t niceLength,
                std::uint32_t depthLimit, MatchTables& tables);

    // Matches at Position(), then advances: lengths strictly increase, each with the smallest distance
    // found for it. Writes at most niceLength entries into out.
    std::size_t Find(Match* out) { return Insert<true>(out); }

    // Adds Position() to the trees without reporting matches, then advances.
    void Skip() { Insert<false>(nullptr); }

    std::uint32_t Position() const { return pos_; }

  private:
    template <bool ReportMatches>
    std::size_t Insert(Match* out);

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    const std::uint8_t* data_;
    std::uint32_t size_;
    std::uint32_t maxDistance_;
    std::uint32_t cyclicSize_; // maxDistance + 1: a slot is reused only once its position is out of reach
    std::uint32_t nice_;
    std::uint32_t depthLimit_;
    std::uint32_t pos_ = 0;
    std::uint32_t cyclicPos_ = 0;
    std::uint32_t* head_;
    std::uint32_t* tree_;
};

} // namespace jcalg1
