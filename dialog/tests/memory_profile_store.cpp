/*
 * Keeps profile files in memory as ordered lists of sections, each section an ordered list of key
 * and value pairs. Section and key names match without regard to case, while file names match
 * exactly. Reads return nothing when the file, section or key is missing; writes create whatever
 * is missing and keep insertion order, which Text renders with CRLF line ends. Refused files fail
 * every write and section erase, and each Delete_File call is counted, so tests can tell how many
 * saves ran.
 */
#include "memory_profile_store.h"

#include <algorithm>
#include <cctype>

namespace dialog::testing {

namespace {
// Compares lengths first, then characters after lower-casing. Each char goes through unsigned char
// because std::tolower is undefined for negative values other than EOF.
bool Same_Name(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Linear search over either level, the section list or a key list, by case-insensitive name. It
// returns the list's end when the name is absent.
template <typename List>
auto Find(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& entry) { return Same_Name(entry.first, name); });
}
} // namespace

std::optional<std::string> Memory_Profile_Store::Read_String(const std::string& file,
                                                             const std::string& section,
                                                             const std::string& key) {
    auto f = files_.find(file);
    if (f == files_.end()) {
        return std::nullopt;
    }
    auto s = Find(f->second, section);
    if (s == f->second.end()) {
        return std::nullopt;
    }
    auto k = Find(s->second, key);
    if (k == s->second.end()) {
        return std::nullopt;
    }
    return k->second;
}

bool Memory_Profile_Store::Write_String(const std::string& file, const std::string& section,
                                        const std::string& key, const std::string& value) {
    // A refused file fails before anything is created, so the file stays exactly as it was, or
    // absent.
    if (refused_.count(file)) {
        return false;
    }
    // operator[] creates an empty file on its first write.
    Sections& sections = files_[file];
    auto s = Find(sections, section);
    if (s == sections.end()) {
        sections.emplace_back(section, Keys{});
        // Fetched again after emplace_back, since growing the list may invalidate the earlier
        // iterator. The new section is the last element.
        s = sections.end() - 1;
    }
    auto k = Find(s->second, key);
    if (k == s->second.end()) {
        s->second.emplace_back(key, value);
    } else {
        k->second = value;
    }
    return true;
}

bool Memory_Profile_Store::Erase_Section(const std::string& file, const std::string& section) {
    if (refused_.count(file)) {
        return false;
    }
    auto f = files_.find(file);
    // Erasing from a missing file or section still reports success.
    if (f != files_.end()) {
        auto s = Find(f->second, section);
        if (s != f->second.end()) {
            f->second.erase(s);
        }
    }
    return true;
}

void Memory_Profile_Store::Delete_File(const std::string& file) {
    // Counts every call, even for a file that does not exist.
    ++deletes_;
    files_.erase(file);
}

// Section S holding a=1 renders as "[S]\r\na=1\r\n". A missing file gives an empty string, as does
// a file whose sections were all erased.
std::string Memory_Profile_Store::Text(const std::string& file) const {
    std::string text;
    auto f = files_.find(file);
    if (f == files_.end()) {
        return text;
    }
    for (const auto& [section, keys] : f->second) {
        text += "[" + section + "]\r\n";
        for (const auto& [key, value] : keys) {
            text += key + "=" + value + "\r\n";
        }
    }
    return text;
}

} // namespace dialog::testing
