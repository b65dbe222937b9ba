/*
 * Tests EntryIndex lookups. A table of fixed cases checks case folding, treating '/' and '\' as
 * one character, matching on a request's tail, the earliest-entry rule and the 255-character
 * cutoff. A random test compares Find against FirstMatch, a plain reference, over many generated
 * tables. A last test checks that Clear empties the index and that it can be filled again
 * afterwards.
 */
#include "packvfs/vfs/entry_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace packvfs {
namespace {

// The first-match rule written out plainly, as the reference for random tables: earliest entry whose name
// equals the folded tail of the first 255 characters of the request, '/' and '\' taken as one character.
std::uint32_t FirstMatch(const std::vector<std::string>& names, std::string request) {
    // Only the first 255 characters count, so a match must end at character 255 or earlier.
    request = request.substr(0, 255);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t k = names[i].size();
        // A name longer than the request is compared with the whole request. Folding keeps
        // lengths, so that comparison always fails, as in "request shorter than name".
        std::string tail = k >= request.size() ? request : request.substr(request.size() - k);
        std::string name = names[i];
        for (std::string* text : {&tail, &name}) {
            for (char& c : *text) {
                const auto b = static_cast<unsigned char>(c);
                // Only A–Z and 0xC0–0xDE fold, by adding 0x20, so 0xDF and up stay as they are:
                // "\xDF" never equals "\xFF".
                if ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDE)) {
                    c = static_cast<char>(b + 0x20);
                } else if (c == '/') {
                    c = '\\';
                }
            }
        }
        if (tail == name) {
            return static_cast<std::uint32_t>(i);
        }
    }
    // Also the result for an empty table.
    return EntryIndex::kNone;
}

EntryIndex Build(const std::vector<std::string>& names) {
    EntryIndex index;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each name's id is its position, so Find's result compares directly with FirstMatch's
        // index.
        index.Add(names[i], static_cast<std::uint32_t>(i));
    }
    return index;
}

struct LookupCase {
    const char* what;
    std::vector<std::string> names;
    std::string request;
    std::uint32_t expected;
};

TEST(EntryIndex, MatchesPathEndsCaseFolded) {
    // 245 plus "0123456789" makes 255 characters, so "tail.txt" lies past the cutoff while
    // "p0123456789" ends exactly at it.
    const std::string longPrefix(245, 'p');
    const std::vector<LookupCase> cases = {
        {"folded full path", {"data\\readme.txt", "data\\sub\\pic.bmp"}, "C:\\Game\\DATA\\Sub\\Pic.BMP", 1},
        {"forward slashes are backslashes", {"data\\sub\\pic.bmp"}, "media/data/sub/pic.bmp", 0},
        {"mixed separators", {"data\\sub\\pic.bmp"}, "C:\\game/DATA\\sub/Pic.bmp", 0},
        {"a slash in a packed name too", {"data/sub\\pic.bmp"}, "x\\data\\sub/pic.bmp", 0},
        {"a slash is no other character", {"data\\a.txt"}, "data.a.txt", EntryIndex::kNone},
        {"request shorter than name", {"data\\readme.txt"}, "readme.txt", EntryIndex::kNone},
        {"match need not start at a separator", {"data\\a.txt"}, "x:\\mydata\\a.txt", 0},
        {"earliest of two equal names", {"x\\b.txt", "data\\b.txt", "data\\b.txt"}, "DATA\\B.TXT", 1},
        {"earliest of two suffixes, longer first", {"a\\b.txt", "b.txt"}, "z\\a\\b.txt", 0},
        {"earliest of two suffixes, shorter first", {"b.txt", "a\\b.txt"}, "z\\a\\b.txt", 0},
        {"0xC0-0xDE fold, 0xDF does not", {"\xE9t\xDF"}, "\xC9T\xDF", 0},
        {"0xDF is not 0xFF", {"\xFF"}, "\xDF", EntryIndex::kNone},
        {"empty name matches anything", {"x.txt", ""}, "q", 1},
        {"only the first 255 characters count",
         {"tail.txt"},
         longPrefix + "0123456789tail.txt",
         EntryIndex::kNone},
        {"name at character 255 matches", {"p0123456789"}, longPrefix + "0123456789tail.txt", 0},
        {"nothing mounted", {}, "a.txt", EntryIndex::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Build(c.names).Find(c.request), c.expected);
    }
}

TEST(EntryIndex, AgreesWithFirstMatchRuleOnRandomTables) {
    std::mt19937 rng(12345);
    // Both letter cases, both separators and the 0xC0/0xE0 folding pair, so folding and separator
    // rules come up often.
    const std::string alphabet = "aAbB\\/.\xC0\xE0";
    auto randomText = [&](std::size_t maxLength) {
        // The length runs from 0 to maxLength inclusive, so empty names occur, and they match any
        // request.
        std::string s(rng() % (maxLength + 1), ' ');
        for (char& c : s) {
            c = alphabet[rng() % alphabet.size()];
        }
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> names;
        // Names of up to 6 characters against requests of up to 9 make duplicates and overlapping
        // suffixes common.
        const std::size_t count = 1 + rng() % 40;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = randomText(6);
            for (char& c : name) { // stored names are folded
                const auto b = static_cast<unsigned char>(c);
                // Slashes stay unchanged here, so Find must still treat a stored '/' as '\'.
                if ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDE)) {
                    c = static_cast<char>(b + 0x20);
                }
            }
            names.push_back(name);
        }
        const EntryIndex index = Build(names);
        for (int q = 0; q < 50; ++q) {
            const std::string request = randomText(9);
            // ASSERT stops at the first disagreement, and the message identifies it.
            ASSERT_EQ(index.Find(request), FirstMatch(names, request))
                << "round " << round << " request " << request;
        }
    }
}

TEST(EntryIndex, ClearForgetsEverything) {
    EntryIndex index = Build({"a.txt"});
    index.Clear();
    EXPECT_EQ(index.Find("a.txt"), EntryIndex::kNone);
    // Adding after Clear works, and the lookup still folds case.
    index.Add("a.txt", 7);
    EXPECT_EQ(index.Find("x\\A.TXT"), 7u);
}

} // namespace
} // namespace packvfs
