#include "opening.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using skin::Final_Height;
using skin::Final_Width;
using skin::Opening_Animation;
using skin::Opening_Kind;
using skin::Screen_Metrics;
using skin::Window_Box;

// A 1920 x 1080 display with a 40-pixel taskbar at the bottom.
const Screen_Metrics Full_HD = skin::Measure_Screen(1920, 0, 0, 1920, 1040);

struct Growth {
    int steps = 0;        // idle calls until finished
    int width_steps = 0;  // calls that grew the width
    int height_steps = 0; // calls that grew the height
    int left_at_full_width = 0;
    int top_at_full_height = 0;
    Window_Box last;
};

Growth Run_To_End(Opening_Animation& a) {
    Growth run;
    Window_Box before = a.Window();
    int prev_cur_w = a.Cur_Width;
    int prev_cur_h = a.Cur_Height;
    while (!a.Finished()) {
        EXPECT_LT(run.steps, 1000) << "the opening never ends";
        if (run.steps >= 1000)
            break;
        run.last = a.Opening_Step();
        ++run.steps;
        if (a.Cur_Width != prev_cur_w)
            ++run.width_steps;
        if (a.Cur_Height != prev_cur_h)
            ++run.height_steps;
        if (before.Width < Final_Width && run.last.Width == Final_Width)
            run.left_at_full_width = run.last.Left;
        if (before.Height < Final_Height && run.last.Height == Final_Height)
            run.top_at_full_height = run.last.Top;
        // The window never exceeds its final size, whatever the current values are.
        EXPECT_LE(run.last.Width, Final_Width);
        EXPECT_LE(run.last.Height, Final_Height);
        prev_cur_w = a.Cur_Width;
        prev_cur_h = a.Cur_Height;
        before = run.last;
    }
    return run;
}

TEST(MeasureScreen, HalvesTheWorkAreaTruncating) {
    const auto m = skin::Measure_Screen(1024, 0, 0, 1023, 739);
    EXPECT_EQ(m.Screen_Horz_Res, 1024);
    EXPECT_EQ(m.Half_Work_Width, 511);
    EXPECT_EQ(m.Half_Work_Height, 369);
    // A taskbar at the left: only the width counts, not the work area's own corner.
    const auto left_bar = skin::Measure_Screen(1920, 60, 0, 1920, 1080);
    EXPECT_EQ(left_bar.Half_Work_Width, 930);
    EXPECT_EQ(left_bar.Half_Work_Height, 540);
}

TEST(Opening, KindsInRandomOrder) {
    EXPECT_EQ(skin::Opening_Kind_For(0), Opening_Kind::Centre);
    EXPECT_EQ(skin::Opening_Kind_For(1), Opening_Kind::FullHeight);
    EXPECT_EQ(skin::Opening_Kind_For(2), Opening_Kind::TopFixed);
}

TEST(Opening, StepTables) {
    struct Row {
        int left, top, width, height;
    };
    const Row a[4] = {{9, 6, 18, 15}, {12, 8, 24, 20}, {12, 8, 24, 20}, {15, 10, 30, 25}};
    for (int r = 0; r < 4; ++r) {
        const auto s = skin::Step_Table_A(r);
        EXPECT_EQ(s.Step_Left, a[r].left) << r;
        EXPECT_EQ(s.Step_Top, a[r].top) << r;
        EXPECT_EQ(s.Step_Width, a[r].width) << r;
        EXPECT_EQ(s.Step_Height, a[r].height) << r;
    }
    const int b_widths[3] = {16, 20, 40};
    for (int r = 0; r < 3; ++r) {
        const auto s = skin::Step_Table_B(r);
        EXPECT_EQ(s.Step_Width, b_widths[r]) << r;
        EXPECT_EQ(s.Step_Left, b_widths[r] / 2) << r;
        EXPECT_EQ(s.Step_Height, 0) << r;
        EXPECT_EQ(s.Step_Top, 0) << r;
    }
}

TEST(Opening, CentreOnFullHdGrowsFromTheMiddle) {
    Opening_Animation a;
    const auto start = a.Opening_Setup_Centre(Full_HD, 0);
    EXPECT_EQ(start.Left, 960);
    EXPECT_EQ(start.Top, 470);
    EXPECT_EQ(start.Width, 2);
    EXPECT_EQ(start.Height, 2);
    EXPECT_FALSE(a.Top_Fixed);
    const Growth run = Run_To_End(a);
    EXPECT_EQ(run.width_steps, 44);
    EXPECT_EQ(run.left_at_full_width, 564);
    EXPECT_EQ(run.height_steps, 37);
    EXPECT_EQ(run.top_at_full_height, 248);
    EXPECT_EQ(run.steps, 44);
    EXPECT_EQ(run.last.Left, 564);
    EXPECT_EQ(run.last.Top, 248); // the height stopped first: the top stays put afterwards
    EXPECT_EQ(run.last.Width, Final_Width);
    EXPECT_EQ(run.last.Height, Final_Height);
}

TEST(Opening, FullHeightStartsTallAndEndsAt560ForEveryStep) {
    const int expected_steps[3] = {50, 40, 20};
    for (int r = 0; r < 3; ++r) {
        Opening_Animation a;
        const auto start = a.Opening_Setup(Opening_Kind::FullHeight, Full_HD, r);
        EXPECT_EQ(start.Left, 960);
        EXPECT_EQ(start.Top, 243);
        EXPECT_EQ(start.Width, 2);
        EXPECT_EQ(start.Height, Final_Height);
        const Growth run = Run_To_End(a);
        EXPECT_EQ(run.steps, expected_steps[r]) << r;
        EXPECT_EQ(run.last.Left, 560) << r;
        EXPECT_EQ(run.last.Top, 243) << r;
        EXPECT_EQ(run.last.Height, Final_Height);
    }
}

TEST(Opening, TopFixedKeepsTheTop) {
    Opening_Animation a;
    const auto start = a.Opening_Setup(Opening_Kind::TopFixed, Full_HD, 3);
    EXPECT_TRUE(a.Top_Fixed);
    EXPECT_EQ(start.Top, 243);
    const Growth run = Run_To_End(a);
    EXPECT_EQ(run.last.Top, 243);
    EXPECT_EQ(run.last.Left, 960 - 405);
    EXPECT_EQ(run.width_steps, 27);
}

// Small displays put the top at 0 (or near the middle for Centre); narrow work areas end at negative lefts.
TEST(Opening, SmallAndNarrowDisplays) {
    const Screen_Metrics small = skin::Measure_Screen(640, 0, 0, 640, 450);
    struct Case {
        Opening_Kind kind;
        int random;
        int start_top;
        int final_left;
    };
    const Case cases[] = {
        {Opening_Kind::Centre, 0, 225 - 10, 320 - 396}, {Opening_Kind::Centre, 1, 225 - 10, 320 - 396},
        {Opening_Kind::Centre, 3, 225 - 10, 320 - 405}, {Opening_Kind::TopFixed, 2, 0, 320 - 396},
        {Opening_Kind::FullHeight, 0, 0, 320 - 400},    {Opening_Kind::FullHeight, 2, 0, 320 - 400},
    };
    for (const auto& c : cases) {
        Opening_Animation a;
        const auto start = a.Opening_Setup(c.kind, small, c.random);
        EXPECT_EQ(start.Top, c.start_top) << static_cast<int>(c.kind) << " r=" << c.random;
        const Growth run = Run_To_End(a);
        EXPECT_EQ(run.last.Left, c.final_left) << static_cast<int>(c.kind) << " r=" << c.random;
        EXPECT_LT(run.last.Left, 0);
        EXPECT_GE(run.last.Top, 0);
    }
}

// Centre on a low screen: the top moves up in steps of 6 while it stays >= 0, then stops where it was.
TEST(Opening, NegativeTopIsNeverApplied) {
    const Screen_Metrics low = skin::Measure_Screen(640, 0, 0, 640, 100); // half height 50: start top 40
    Opening_Animation a;
    a.Opening_Setup_Centre(low, 0);
    std::vector<int> tops;
    while (!a.Finished())
        tops.push_back(a.Opening_Step().Top);
    ASSERT_GE(tops.size(), 8u);
    EXPECT_EQ(tops[0], 34);
    EXPECT_EQ(tops[5], 4);
    for (std::size_t i = 6; i < tops.size(); ++i)
        EXPECT_EQ(tops[i], 4) << i;
    EXPECT_LT(a.Cur_Top, 0);
}

// A size that lands exactly on the final value grows once more; the window stays clamped.
TEST(Opening, ExactLandingGrowsOnceMore) {
    Opening_Animation a;
    a.Opening_Setup_Centre(Full_HD, 0);
    a.Cur_Width = Final_Width - 18;
    auto box = a.Opening_Step();
    EXPECT_EQ(a.Cur_Width, Final_Width);
    EXPECT_EQ(box.Width, Final_Width);
    const int left = a.Cur_Left;
    box = a.Opening_Step();
    EXPECT_EQ(a.Cur_Width, Final_Width + 18); // landed exactly, so it grew once more
    EXPECT_EQ(a.Cur_Left, left - 9);
    EXPECT_EQ(box.Width, Final_Width);
    box = a.Opening_Step();
    EXPECT_EQ(a.Cur_Width, Final_Width + 18); // past the final size: no more growth
    EXPECT_EQ(a.Cur_Left, left - 9);
    EXPECT_FALSE(a.Finished()); // the height is still growing
}

TEST(Opening, NoStepAfterFinishOrAbandon) {
    Opening_Animation finished;
    finished.Opening_Setup_FullHeight(Full_HD, 2);
    while (!finished.Finished())
        finished.Opening_Step();
    const auto end = finished.Window();
    const int cur_left = finished.Cur_Left;
    const auto again = finished.Opening_Step();
    EXPECT_EQ(again.Left, end.Left);
    EXPECT_EQ(finished.Cur_Left, cur_left);
    EXPECT_FALSE(finished.Running());

    Opening_Animation closed;
    closed.Opening_Setup_Centre(Full_HD, 0);
    closed.Opening_Step();
    closed.Abandon();
    EXPECT_FALSE(closed.Running());
    const int width = closed.Cur_Width;
    closed.Opening_Step();
    EXPECT_EQ(closed.Cur_Width, width);
    EXPECT_FALSE(closed.Finished());

    Opening_Animation never_set_up;
    EXPECT_FALSE(never_set_up.Running());
}

} // namespace
