#include "packvfs/codec/match_finder.h"

#include "packvfs/codec/common_length.h"

#include <algorithm>

namespace jcalg1 {

namespace {

constexpr std::size_t kHeadEntries = std::size_t{1} << 16;

} // namespace

MatchFinder::MatchFinder(std::span<const std::uint8_t> data, std::uint32_t maxDistance,
                         std::uint32_t niceLength, std::uint32_t depthLimit, MatchTables& tables)
    : data_(data.data()), size_(static_cast<std::uint32_t>(data.size())),
      // No distance reaches past the start of the data: small inputs get small trees.
      maxDistance_(std::min(maxDistance, std::max<std::uint32_t>(size_, 1))), cyclicSize_(maxDistance_ + 1),
      nice_(std::max<std::uint32_t>(niceLength, 2)), depthLimit_(depthLimit) {
    // Only the heads of prefixes that occur in this input are ever read: a small input clears just those.
    if (tables.head.size() != kHeadEntries || size_ >= kHeadEntries / 8) {
        tables.head.assign(kHeadEntries, kNone);
    } else {
        for (std::uint32_t pos = 0; pos + 1 < size_; ++pos) {
            tables.head[data_[pos] | static_cast<std::uint32_t>(data_[pos + 1]) << 8] = kNone;
        }
    }
    // Tree slots need no clearing: a position's two children are written when it is inserted, before any
    // later position can reach it.
    if (tables.tree.size() < 2 * static_cast<std::size_t>(cyclicSize_)) {
        tables.tree.resize(2 * static_cast<std::size_t>(cyclicSize_));
    }
    head_ = tables.head.data();
    tree_ = tables.tree.data();
}

template <bool ReportMatches>
std::size_t MatchFinder::Insert(Match* out) {
    const std::uint32_t pos = pos_;
    const std::uint32_t slot = cyclicPos_;
    ++pos_;
    if (++cyclicPos_ == cyclicSize_) {
        cyclicPos_ = 0;
    }
    const std::uint32_t lenLimit = std::min(nice_, size_ - pos);
    if (lenLimit < 2) {
        return 0;
    }
    const std::uint8_t* cur = data_ + pos;
    const std::uint32_t key = cur[0] | static_cast<std::uint32_t>(cur[1]) << 8;
    std::uint32_t candidate = head_[key];
    head_[key] = pos;

    std::uint32_t* smaller = &tree_[2 * static_cast<std::size_t>(slot)];
    std::uint32_t* larger = smaller + 1;
    // Every position in this tree shares the two-byte key, so comparisons start past it.
    std::uint32_t smallerLen = 2;
    std::uint32_t largerLen = 2;
    std::uint32_t bestLen = 1;
    std::size_t count = 0;
    std::uint32_t depth = depthLimit_;
    for (;;) {
        const std::uint32_t distance = pos - candidate;
        if (candidate == kNone || distance > maxDistance_ || depth-- == 0) {
            *smaller = kNone;
            *larger = kNone;
            return count;
        }
        const std::uint32_t candidateSlot =
            slot >= distance ? slot - distance : slot - distance + cyclicSize_;
        std::uint32_t* pair = &tree_[2 * static_cast<std::size_t>(candidateSlot)];
        const std::uint8_t* past = cur - distance;
        std::uint32_t len = std::min(smallerLen, largerLen);
        len += CommonLength(past + len, cur + len, lenLimit - len);
        if (len > bestLen) {
            bestLen = len;
            if constexpr (ReportMatches) {
                out[count++] = Match{len, distance};
            }
            if (len == lenLimit) {
                // The candidate is equal as far as we look: the new root takes over its subtrees.
                *smaller = pair[0];
                *larger = pair[1];
                return count;
            }
        }
        if (past[len] < cur[len]) {
            *smaller = candidate;
            smaller = pair + 1;
            candidate = *smaller;
            smallerLen = len;
        } else {
            *larger = candidate;
            larger = pair;
            candidate = *larger;
            largerLen = len;
        }
    }
}

template std::size_t MatchFinder::Insert<true>(Match*);
template std::size_t MatchFinder::Insert<false>(Match*);

} // namespace jcalg1
