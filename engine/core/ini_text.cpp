#include "ini_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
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

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    int base = 10;
    bool negative = false;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (base == 10 && value > (negative ? 2147483648u : 2147483647u)) {
        return std::nullopt;
    }
    // Hexadecimal text names the 32-bit pattern (0xFFFFFFFF is -1).
    const std::uint32_t pattern = negative ? 0u - value : value;
    return static_cast<std::int32_t>(pattern);
}

std::int32_t IniText::Int(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const auto value = Value(section, key);
    if (!value) {
        return fallback;
    }
    return ParseWholeNumber(*value).value_or(fallback);
}

double IniText::Number(std::string_view section, std::string_view key, double fallback) const {
    const auto value = Value(section, key);
    if (!value || value->empty()) {
        return fallback;
    }
    char* end = nullptr;
    const double parsed = std::strtod(value->c_str(), &end);
    return end == value->c_str() + value->size() ? parsed : fallback;
}

} // namespace engine
