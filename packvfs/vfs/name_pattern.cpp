#include "packvfs/vfs/name_pattern.h"

#include "packvfs/vfs/entry_index.h"

#include <cstdint>
#include <vector>

namespace packvfs {

namespace {

// The pattern as Windows hands it to the file system: some wildcards and dots take their DOS meanings.
enum class Token : std::uint8_t {
    Literal,
    Star,    // any run of characters
    DosStar, // any run of characters that stops short of the name's last dot
    DosQm,   // one character, or none at a dot or at the end
    DosDot,  // a dot, or nothing at the end
};

struct PatternItem {
    Token token;
    char literal;
};

std::vector<PatternItem> Translate(std::string_view pattern) {
    std::vector<PatternItem> items;
    items.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '?') {
            items.push_back({Token::DosQm, c});
        } else if (c == '*') {
            items.push_back({next == '.' ? Token::DosStar : Token::Star, c});
        } else if (c == '.' && (next == '?' || next == '*' || next == '\0')) {
            items.push_back({Token::DosDot, c});
        } else {
            items.push_back({Token::Literal, c});
        }
    }
    return items;
}

bool SameCharacter(char a, char b) {
    return FoldNameByte(static_cast<std::uint8_t>(a)) == FoldNameByte(static_cast<std::uint8_t>(b));
}

} // namespace

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// Every pattern position the name's prefix can reach, advanced one name character at a time: time in the
// product of the two lengths, no recursion.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
    const std::vector<PatternItem> items = Translate(pattern);
    const std::size_t lastDot = name.find_last_of('.');
    std::vector<char> reached(items.size() + 1, 0), next(items.size() + 1, 0);
    reached[0] = 1;
    for (std::size_t n = 0; n <= name.size(); ++n) {
        const bool atEnd = n == name.size();
        const char c = atEnd ? '\0' : name[n];
        // Moves that take no character: stars may match nothing, and at a dot or the end so may '?' and a
        // dot.
        for (std::size_t p = 0; p < items.size(); ++p) {
            if (!reached[p]) {
                continue;
            }
            const Token t = items[p].token;
            if (t == Token::Star || t == Token::DosStar || (t == Token::DosQm && (atEnd || c == '.')) ||
                (t == Token::DosDot && atEnd)) {
                reached[p + 1] = 1;
            }
        }
        if (atEnd) {
            return reached[items.size()] != 0;
        }
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t p = 0; p < items.size(); ++p) {
            if (!reached[p]) {
                continue;
            }
            switch (items[p].token) {
            case Token::Star:
                next[p] = 1;
                break;
            case Token::DosStar:
                if (n != lastDot) {
                    next[p] = 1;
                }
                break;
            case Token::DosQm:
                if (c != '.') {
                    next[p + 1] = 1;
                }
                break;
            case Token::DosDot:
                if (c == '.') {
                    next[p + 1] = 1;
                }
                break;
            case Token::Literal:
                if (SameCharacter(items[p].literal, c)) {
                    next[p + 1] = 1;
                }
                break;
            }
        }
        reached.swap(next);
    }
    return false;
}

} // namespace packvfs
