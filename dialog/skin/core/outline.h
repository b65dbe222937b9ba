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

namespace skin {

// Each polygon is held in an array of this many points; longer lists are refused.
inline constexpr std::size_t Outline_Capacity = 5001;

struct Outline_Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

using Outline = std::vector<Outline_Point>;

// A point list that is not all decimal integers, or a pair that does not fit together.
class Outline_Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The lines of a text, split the way a string list splits it: a final line ending adds no empty line.
std::vector<std::string_view> Split_Lines(std::string_view text);

// Decimal text (optional sign) to a 32-bit integer; throws Outline_Error otherwise.
std::int32_t Parse_Decimal(std::string_view line);

// Builds a polygon from its X and Y lists. The point count is the number of Y lines; the X list must have as
// many (a shorter one would leave points without an x). Throws Outline_Error.
Outline Read_Outline(std::string_view x_text, std::string_view y_text);

// Names of the four resources.
inline constexpr const char* App_Outline_X = "pApp_X";
inline constexpr const char* App_Outline_Y = "pApp_Y";
inline constexpr const char* TV_Outline_X = "pTVOut_X";
inline constexpr const char* TV_Outline_Y = "pTVOut_Y";
inline constexpr const char* Points_Resource_Type = "POINTS";

} // namespace skin
