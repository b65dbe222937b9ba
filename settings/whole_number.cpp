/*
 * Parses a whole number from text as either optionally signed decimal or "0x" hexadecimal, giving
 * a signed 32-bit value or nothing. The prefix is stripped first, and std::from_chars into an
 * unsigned 32-bit value must then consume every remaining character.
 */
#include "settings/whole_number.h"

#include <charconv>

namespace settings {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    int base = 10;
    bool negative = false;
    // "0x" alone has two characters and falls through to decimal, where from_chars stops at 'x'
    // and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own for unsigned values, so "+-5" and "0x-5" are refused here.
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // "-2147483648" is allowed one more than the positive limit; a hexadecimal value larger than
    // 32 bits already failed in from_chars as out of range.
    if (base == 10 && value > (negative ? 2147483648u : 2147483647u)) {
        return std::nullopt;
    }
    // Negation wraps in unsigned arithmetic, so "-2147483648" becomes INT32_MIN and "0xFFFFFFFF"
    // becomes -1.
    const std::uint32_t pattern = negative ? 0u - value : value;
    return static_cast<std::int32_t>(pattern);
}

} // namespace settings
