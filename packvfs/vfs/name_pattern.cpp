#include "packvfs/vfs/name_pattern.h"

#include "packvfs/vfs/entry_index.h"

#include <cstdint>

namespace packvfs {

namespace {

bool SameCharacter(char a, char b) {
    return FoldNameByte(static_cast<std::uint8_t>(a)) == FoldNameByte(static_cast<std::uint8_t>(b));
}

// Greedy match with one back-up point per star: linear in the name for each star, no recursion.
bool Matches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || (pattern[p] != '*' && SameCharacter(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (Matches(pattern, name)) {
        return true;
    }
    constexpr std::string_view kAnyExtension = ".*";
    return pattern.ends_with(kAnyExtension) && name.find('.') == std::string_view::npos &&
           Matches(pattern.substr(0, pattern.size() - kAnyExtension.size()), name);
}

} // namespace packvfs
