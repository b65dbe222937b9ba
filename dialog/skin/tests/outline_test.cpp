#include "outline.h"
#include "skin_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using skin::Outline_Error;
using skin::Read_Outline;

TEST(Outline, SplitsLinesLikeAStringList) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n", {"1", "2", "3"}}, // a final line ending adds no empty line
        {"1\r\n2\r\n3", {"1", "2", "3"}},     // the last line may lack one
        {"1\n2\r3", {"1", "2", "3"}},         {"1\r\n\r\n2", {"1", "", "2"}}, {"", {}},
    };
    for (const auto& c : cases) {
        const auto lines = skin::Split_Lines(c.text);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]);
    }
}

TEST(Outline, ParsesDecimalIntegers) {
    EXPECT_EQ(skin::Parse_Decimal("0"), 0);
    EXPECT_EQ(skin::Parse_Decimal("789"), 789);
    EXPECT_EQ(skin::Parse_Decimal("-12"), -12);
    EXPECT_EQ(skin::Parse_Decimal("+7"), 7);
    EXPECT_EQ(skin::Parse_Decimal("2147483647"), 2147483647);
    EXPECT_EQ(skin::Parse_Decimal("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"", "-", "12a", " 5", "5 ", "0x10", "1.5", "2147483648", "99999999999999999999"})
        EXPECT_THROW(skin::Parse_Decimal(bad), Outline_Error) << '"' << bad << '"';
}

TEST(Outline, PairsLineByLine) {
    const auto points = Read_Outline("32\r\n33\r\n32\r\n", "501\r\n500\r\n499");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 32);
    EXPECT_EQ(points[0].y, 501);
    EXPECT_EQ(points[1].x, 33);
    EXPECT_EQ(points[1].y, 500);
    EXPECT_EQ(points[2].x, 32);
    EXPECT_EQ(points[2].y, 499);
}

TEST(Outline, RefusesDamagedLists) {
    EXPECT_THROW(Read_Outline("1\r\n2\r\n", "1\r\nx\r\n"), Outline_Error);  // not an integer
    EXPECT_THROW(Read_Outline("1\r\n", "1\r\n2\r\n"), Outline_Error);       // X shorter than Y
    EXPECT_THROW(Read_Outline("1\r\n\r\n3", "1\r\n2\r\n3"), Outline_Error); // empty line

    std::string at_capacity;
    for (std::size_t i = 0; i < skin::Outline_Capacity; ++i)
        at_capacity += std::to_string(i % 800) + "\r\n";
    EXPECT_EQ(Read_Outline(at_capacity, at_capacity).size(), skin::Outline_Capacity);
    const std::string too_long = at_capacity + "1\r\n";
    EXPECT_THROW(Read_Outline(too_long, too_long), Outline_Error);
}

TEST(SkinState, SlidesCycleFromAnyStart) {
    EXPECT_EQ(skin::Next_Slide(0), 1);
    EXPECT_EQ(skin::Next_Slide(3), 4);
    EXPECT_EQ(skin::Next_Slide(4), 0);
    EXPECT_EQ(skin::Slide_Name(3), "MySCR_sshot_3");
}

TEST(SkinState, VariantNamesAndTheme) {
    EXPECT_EQ(skin::Left_Top_Name(0), "Title_Left_Image_top_01");
    EXPECT_EQ(skin::Right_Top_Name(6), "Title_Right_Image_top_07");
    EXPECT_EQ(skin::Theme_Colour(4), (skin::Rgb{166, 202, 240}));
    EXPECT_EQ(skin::Theme_Colour(0), (skin::Rgb{140, 200, 120}));
}

// The hover picture stays in front until the pointer crosses the form or a skin picture again.
TEST(SkinState, ClosePictureHover) {
    skin::Exit_Picture exit;
    using Front = skin::Exit_Picture::Front;
    EXPECT_EQ(exit.In_Front(), Front::Passive);
    EXPECT_FALSE(exit.Pointer_Over_Form()); // nothing to restore
    exit.Pointer_Over_Exit();
    EXPECT_TRUE(exit.Exit_Hover());
    EXPECT_EQ(exit.In_Front(), Front::Active);
    EXPECT_TRUE(exit.Pointer_Over_Form());
    EXPECT_FALSE(exit.Exit_Hover());
    EXPECT_EQ(exit.In_Front(), Front::Passive);
}

} // namespace
