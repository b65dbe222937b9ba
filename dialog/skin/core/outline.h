// Outline point lists: the polygons that cut the dialog window and its TV-out panel to shape.
//
// Each polygon comes as two text resources (type "POINTS"), one decimal integer per line: line i of the X
// list is the x of point i, line i of the Y list its y. Lines end in CR LF, LF or CR; the last may lack one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dialog::skin {

// Each polygon is held in an array of this many points; longer lists are refused.
inline constexpr std::size_t kOutlineCapacity = 5001;

struct OutlinePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

using Outline = std::vector<OutlinePoint>;

// A point list that is not all decimal integers, or a pair that does not fit together.
class OutlineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The lines of a text, split the way a string list splits it: a final line ending adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Decimal text (optional sign) to a 32-bit integer; throws OutlineError otherwise.
std::int32_t ParseDecimal(std::string_view line);

// Builds a polygon from its X and Y lists. The point count is the number of Y lines; the X list must have as
// many (a shorter one would leave points without an x). Throws OutlineError.
Outline ReadOutline(std::string_view xText, std::string_view yText);

// Names of the four resources.
inline constexpr const char* kAppOutlineX = "pApp_X";
inline constexpr const char* kAppOutlineY = "pApp_Y";
inline constexpr const char* kTvOutlineX = "pTVOut_X";
inline constexpr const char* kTvOutlineY = "pTVOut_Y";
inline constexpr const char* kPointsResourceType = "POINTS";

} // namespace dialog::skin
