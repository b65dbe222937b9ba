// The one rule for whole numbers in the settings files and on the command line, shared by every reader of
// "Controls.cfg" and "ControlsAdj.cfg" (the saver, its dialog and the demo engine):
//  - decimal: an optional '+' or '-', then decimal digits, within -2147483648..2147483647;
//  - hexadecimal: text of more than two characters that begins "0x" or "0X", then hexadecimal digits up to
//  the
//    32-bit pattern 0xFFFFFFFF (taken as a signed number: 0xFFFFFFFF is -1). A sign before "0x" makes the
//    text no number ("-0x10"): only text that itself begins "0x" is hexadecimal.
// Anything else (empty text, blanks, other characters, "0x" alone) is not a whole number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace settings {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

} // namespace settings
