/*
 * Parses a skin outline from two newline-separated lists of decimal numbers, one for X and one for
 * Y, into a list of points. SplitLines cuts each text into line views, ParseDecimal converts each
 * line strictly, and ReadOutline checks the list lengths before pairing the X and Y values. Every
 * failure throws OutlineError.
 */
#include "dialog/skin/core/outline.h"

#include <limits>
#include <string>

namespace dialog::skin {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR, LF and CRLF each end exactly one line. A blank line between two breaks is kept
            // as an empty view, so "1\n\n2" gives "1", "" and "2".
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // A trailing break adds no empty last line, and empty text gives no lines. The views point
    // into text, so text must outlive them.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::int32_t ParseDecimal(std::string_view line) {
    std::size_t i = 0;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        ++i;
    }
    // A line that is empty or holds only a sign is rejected. Spaces are rejected at the digit
    // check.
    if (i == line.size()) {
        throw OutlineError("'" + std::string(line) + "' is not a valid integer value");
    }
    std::int64_t value = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '9') {
            throw OutlineError("'" + std::string(line) + "' is not a valid integer value");
        }
        value = value * 10 + (c - '0');
        // Accumulation is allowed up to one past the int32 maximum, so that "-2147483648" parses.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            throw OutlineError("'" + std::string(line) + "' is not a valid integer value");
        }
    }
    if (negative) {
        value = -value;
    }
    // A positive 2147483648 gets through the loop but is rejected here.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        throw OutlineError("'" + std::string(line) + "' is not a valid integer value");
    }
    return static_cast<std::int32_t>(value);
}

Outline ReadOutline(std::string_view xText, std::string_view yText) {
    const auto xs = SplitLines(xText);
    const auto ys = SplitLines(yText);
    if (xs.size() > kOutlineCapacity || ys.size() > kOutlineCapacity) {
        throw OutlineError("outline point list longer than " + std::to_string(kOutlineCapacity) + " points");
    }
    if (xs.size() < ys.size()) {
        throw OutlineError("outline X list has fewer points than its Y list");
    }
    // The Y list sets the point count. Extra X lines are ignored without being parsed, and an
    // empty Y list gives an empty outline.
    Outline points(ys.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].x = ParseDecimal(xs[i]);
    }
    // All the X values are parsed before any Y value, so a bad X line is reported first.
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].y = ParseDecimal(ys[i]);
    }
    return points;
}

} // namespace dialog::skin
