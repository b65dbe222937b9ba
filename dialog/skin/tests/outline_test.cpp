/*
 * Checks the skin's pure logic with GoogleTest, with no window or resource involved. It covers
 * splitting text into lines, strict decimal parsing, and pairing X and Y lists into outline
 * points, including refusals and the capacity limit. It also covers the slide cycle, picture
 * names, theme colours and the close-picture hover state. Each test calls one function with
 * literal inputs and compares the result against expected values.
 */
#include "dialog/skin/core/outline.h"
#include "dialog/skin/core/skin_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dialog::skin::OutlineError;
using dialog::skin::ReadOutline;

TEST(Outline, SplitsLinesLikeAStringList) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Lone LF and lone CR each end a line too. A blank line between two endings survives as an
    // empty string, and empty text yields no lines at all.
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n", {"1", "2", "3"}}, // a final line ending adds no empty line
        {"1\r\n2\r\n3", {"1", "2", "3"}},     // the last line may lack one
        {"1\n2\r3", {"1", "2", "3"}},         {"1\r\n\r\n2", {"1", "", "2"}}, {"", {}},
    };
    for (const auto& c : cases) {
        const auto lines = dialog::skin::SplitLines(c.text);
        // ASSERT_EQ leaves the whole test on a size mismatch, so the loop below never indexes past
        // the expected list.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], c.lines[i]);
        }
    }
}

TEST(Outline, ParsesDecimalIntegers) {
    EXPECT_EQ(dialog::skin::ParseDecimal("0"), 0);
    EXPECT_EQ(dialog::skin::ParseDecimal("789"), 789);
    EXPECT_EQ(dialog::skin::ParseDecimal("-12"), -12);
    EXPECT_EQ(dialog::skin::ParseDecimal("+7"), 7);
    EXPECT_EQ(dialog::skin::ParseDecimal("2147483647"), 2147483647);
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int
    // before the minus applies.
    EXPECT_EQ(dialog::skin::ParseDecimal("-2147483648"), -2147483647 - 1);
    // Refused inputs: empty text, a bare sign, trailing junk, a space on either side, a hex
    // prefix, a decimal point, one past the int maximum, and a value beyond 64 bits.
    for (const char* bad :
         {"", "-", "12a", " 5", "5 ", "0x10", "1.5", "2147483648", "99999999999999999999"}) {
        EXPECT_THROW(dialog::skin::ParseDecimal(bad), OutlineError) << '"' << bad << '"';
    }
}

TEST(Outline, PairsLineByLine) {
    // The X text ends with a line ending and the Y text does not. Both still split into three
    // lines, so point i takes X line i and Y line i.
    const auto points = ReadOutline("32\r\n33\r\n32\r\n", "501\r\n500\r\n499");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 32);
    EXPECT_EQ(points[0].y, 501);
    EXPECT_EQ(points[1].x, 33);
    EXPECT_EQ(points[1].y, 500);
    EXPECT_EQ(points[2].x, 32);
    EXPECT_EQ(points[2].y, 499);
}

TEST(Outline, RefusesDamagedLists) {
    EXPECT_THROW(ReadOutline("1\r\n2\r\n", "1\r\nx\r\n"), OutlineError);  // not an integer
    EXPECT_THROW(ReadOutline("1\r\n", "1\r\n2\r\n"), OutlineError);       // X shorter than Y
    EXPECT_THROW(ReadOutline("1\r\n\r\n3", "1\r\n2\r\n3"), OutlineError); // empty line

    // Builds exactly kOutlineCapacity lines. The same text serves as both lists, so the lengths
    // always match.
    std::string atCapacity;
    for (std::size_t i = 0; i < dialog::skin::kOutlineCapacity; ++i) {
        atCapacity += std::to_string(i % 800) + "\r\n";
    }
    EXPECT_EQ(ReadOutline(atCapacity, atCapacity).size(), dialog::skin::kOutlineCapacity);
    // One line past capacity must be refused even though both lists still agree in length.
    const std::string tooLong = atCapacity + "1\r\n";
    EXPECT_THROW(ReadOutline(tooLong, tooLong), OutlineError);
}

TEST(SkinState, SlidesCycleFromAnyStart) {
    EXPECT_EQ(dialog::skin::NextSlide(0), 1);
    EXPECT_EQ(dialog::skin::NextSlide(3), 4);
    // The last index wraps back to 0.
    EXPECT_EQ(dialog::skin::NextSlide(4), 0);
    EXPECT_EQ(dialog::skin::SlideName(3), "MySCR_sshot_3");
}

TEST(SkinState, VariantNamesAndTheme) {
    // Names number the variants from 1 with two digits: index 0 gives _01, index 6 gives _07.
    EXPECT_EQ(dialog::skin::LeftTopName(0), "Title_Left_Image_top_01");
    EXPECT_EQ(dialog::skin::RightTopName(6), "Title_Right_Image_top_07");
    EXPECT_EQ(dialog::skin::ThemeColour(4), (dialog::Rgb{166, 202, 240}));
    EXPECT_EQ(dialog::skin::ThemeColour(0), (dialog::Rgb{140, 200, 120}));
}

// The hover picture stays in front until the pointer crosses the form or a skin picture again.
TEST(SkinState, ClosePictureHover) {
    dialog::skin::ExitPicture exit;
    using Front = dialog::skin::ExitPicture::Front;
    EXPECT_EQ(exit.InFront(), Front::Passive);
    // PointerOverForm returns true only when a hover has to be undone. From rest it reports false.
    EXPECT_FALSE(exit.PointerOverForm()); // nothing to restore
    exit.PointerOverExit();
    EXPECT_TRUE(exit.ExitHover());
    EXPECT_EQ(exit.InFront(), Front::Active);
    // After a hover, crossing the form reports true (a repaint is due) and puts the passive
    // picture back in front.
    EXPECT_TRUE(exit.PointerOverForm());
    EXPECT_FALSE(exit.ExitHover());
    EXPECT_EQ(exit.InFront(), Front::Passive);
}

} // namespace
