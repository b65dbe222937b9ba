/*
 * Builds and searches a trie of names stored back to front. Add walks a name from its last folded
 * byte, creating nodes keyed by (parent, byte) in a hash map, and records at the final node the
 * smallest position given for that name. Find and FindAll walk a request the same way and read the
 * position of each node they pass, so every stored name the request ends with is seen. Node 0 is
 * the root, and an empty name's position lives there.
 */
#include "packvfs/vfs/entry_index.h"

#include <algorithm>

namespace packvfs {

// Windows and the engine treat the two separators alike, and packed names keep backslashes.
std::uint8_t FoldNameByte(std::uint8_t c) {
    if (c == '/') {
        return '\\';
    }
    // Adding 0x20 lower-cases ASCII letters and the 0xC0-0xDE range; for example 'M' (0x4D)
    // becomes 'm' (0x6D).
    return ((c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDE)) ? static_cast<std::uint8_t>(c + 0x20) : c;
}

std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = static_cast<char>(FoldNameByte(static_cast<std::uint8_t>(c)));
    }
    return folded;
}

EntryIndex::EntryIndex() {
    Clear();
}

void EntryIndex::Clear() {
    // The root node always exists, so Find and FindAll can read firstPosition_[0] without a check.
    firstPosition_.assign(1, kNone);
    children_.clear();
}

std::uint32_t EntryIndex::Child(std::uint32_t node, std::uint8_t byte) const {
    auto it = children_.find(Key(node, byte));
    return it == children_.end() ? kNone : it->second;
}

void EntryIndex::Add(std::string_view name, std::uint32_t position) {
    std::uint32_t node = 0;
    for (auto it = name.rbegin(); it != name.rend(); ++it) {
        const auto byte = FoldNameByte(static_cast<std::uint8_t>(*it));
        std::uint32_t next = Child(node, byte);
        if (next == kNone) {
            // A new node's number is its index in firstPosition_, which keeps the two tables in
            // step.
            next = static_cast<std::uint32_t>(firstPosition_.size());
            firstPosition_.push_back(kNone);
            children_.emplace(Key(node, byte), next);
        }
        node = next;
    }
    // kNone is the largest value, so the first Add of a name sets the position and later ones keep
    // the smaller.
    firstPosition_[node] = std::min(firstPosition_[node], position);
}

std::uint32_t EntryIndex::Find(std::string_view request) const {
    const std::size_t length = std::min(request.size(), kMaxRequestLength);
    std::uint32_t best = firstPosition_[0]; // an empty name ends every request
    std::uint32_t node = 0;
    // Walks backwards from byte length - 1. A request longer than 255 bytes is therefore matched
    // on its first 255 bytes, not its last.
    for (std::size_t i = length; i-- > 0;) {
        node = Child(node, FoldNameByte(static_cast<std::uint8_t>(request[i])));
        if (node == kNone) {
            break;
        }
        // The smallest position among all matching names wins, not the longest match. With "d.bmp"
        // at 2 and "sand.bmp" at 5, the request "a\\sand.bmp" gives 2.
        best = std::min(best, firstPosition_[node]);
    }
    return best;
}

std::vector<std::uint32_t> EntryIndex::FindAll(std::string_view request) const {
    std::vector<std::uint32_t> found;
    // Names are collected from shortest to longest because the walk moves outward from the
    // request's end.
    if (firstPosition_[0] != kNone) {
        found.push_back(firstPosition_[0]);
    }
    const std::size_t length = std::min(request.size(), kMaxRequestLength);
    std::uint32_t node = 0;
    for (std::size_t i = length; i-- > 0;) {
        node = Child(node, FoldNameByte(static_cast<std::uint8_t>(request[i])));
        if (node == kNone) {
            break;
        }
        if (firstPosition_[node] != kNone) {
            found.push_back(firstPosition_[node]);
        }
    }
    return found;
}

} // namespace packvfs
