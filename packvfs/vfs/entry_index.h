// Suffix index over entry names: answers "which is the earliest entry whose name the request ends with" in
// time that depends on the request's length, not on how many entries are mounted.
//
// Names are kept reversed in a trie; a request is walked from its last character backwards (case-folded the
// way names are), and every node that ends a name offers that name's earliest table position. '/' and '\' are
// one character on both sides, so "media/sand.bmp" finds the packed "media\sand.bmp".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace packvfs {

// One byte of a name as matching sees it: A-Z and 0xC0-0xDE lower-cased the way LowerName does, '/' as '\\'.
std::uint8_t FoldNameByte(std::uint8_t c);
// A whole name folded byte by byte as above: two names match exactly when their folded forms are equal.
std::string FoldedName(std::string_view name);

class EntryIndex {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    // Only the first 255 characters of a request take part in matching.
    static constexpr std::size_t kMaxRequestLength = 255;

    EntryIndex();
    void Clear();
    // name is already case-folded; its separators are folded here. A position already present for the same
    // name keeps the smaller one.
    void Add(std::string_view name, std::uint32_t position);
    // Smallest position whose name equals the case-folded tail of request ('/' taken as '\'), or kNone.
    std::uint32_t Find(std::string_view request) const;
    // The positions of every name the case-folded request ends with, shortest name first.
    std::vector<std::uint32_t> FindAll(std::string_view request) const;

  private:
    std::uint32_t Child(std::uint32_t node, std::uint8_t byte) const;
    static std::uint64_t Key(std::uint32_t node, std::uint8_t byte) {
        return (static_cast<std::uint64_t>(node) << 8) | byte;
    }

    std::vector<std::uint32_t> firstPosition_; // per node: earliest entry whose reversed name ends here
    std::unordered_map<std::uint64_t, std::uint32_t> children_;
};

} // namespace packvfs
