#include "settings/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace settings {
namespace {

TEST(WholeNumber, TheOneRuleForEveryReader) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        // decimal, with an optional sign, within 32 signed bits
        {"0", 0},
        {"40", 40},
        {"+7", 7},
        {"-1", -1},
        {"-0", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        // hexadecimal only when the text itself begins "0x" or "0X" and has more than two characters
        {"0x20", 32},
        {"0X1f", 31},
        {"0x0", 0},
        {"0x0000000010", 16},
        {"0x7FFFFFFF", INT32_MAX},
        {"0xFFFFFFFF", -1}, // the 32-bit pattern
        {"0x100000000", std::nullopt},
        {"0x", std::nullopt},
        {"-0x10", std::nullopt}, // a sign before "0x" is no number
        {"+0x10", std::nullopt},
        {"0x-5", std::nullopt},
        {"0x+5", std::nullopt},
        {"0xG", std::nullopt},
        {"x10", std::nullopt},
        // anything else
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace settings
