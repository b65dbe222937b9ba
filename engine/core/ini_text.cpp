/*
 * Parses INI text once into an ordered list of section, key and value entries, with section and
 * key lowered. Lookups lower their arguments the same way and scan that list, and Int and Number
 * fall back to the default on a missing or malformed value.
 */
#include "engine/core/ini_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

IniText::IniText(std::string_view text) {
    std::string section;
    while (!text.empty()) {
        // Lines end at either CR or LF; a CRLF pair leaves an empty line between them, which the
        // empty-line check skips.
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            section =
                Lower(Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines without '=' are ignored, and keys that come before any header land in the empty
        // section.
        if (equals == std::string_view::npos) {
            continue;
        }
        entries_.push_back(
            {section, Lower(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1)))});
    }
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
    const std::string s = Lower(section), k = Lower(key);
    // The first occurrence wins, as with the system's profile functions.
    for (const Entry& e : entries_) {
        if (e.section == s && e.key == k) {
            return e.value;
        }
    }
    return std::nullopt;
}

std::int32_t IniText::Int(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const auto value = Value(section, key);
    if (!value) {
        return fallback;
    }
    return settings::ParseWholeNumber(*value).value_or(fallback);
}

double IniText::Number(std::string_view section, std::string_view key, double fallback) const {
    const auto value = Value(section, key);
    if (!value || value->empty()) {
        return fallback;
    }
    char* end = nullptr;
    const double parsed = std::strtod(value->c_str(), &end);
    // The whole value must parse: for "1.5x", strtod stops at 'x' and the fallback is returned.
    return end == value->c_str() + value->size() ? parsed : fallback;
}

} // namespace engine
