/*
 * Checks the opening animation. MeasureScreen halves the work area, OpeningKindFor picks a kind
 * from a draw, and the two step tables give per-call growth. An OpeningAnimation is set up, then
 * stepped until Finished. RunToEnd drives each animation and records when width and height
 * changed, so final positions can be checked against step counts: for example, 44 width steps of 9
 * move the left from 960 to 564.
 */
#include "dialog/skin/core/opening.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dialog::Box;
using dialog::kFinalHeight;
using dialog::kFinalWidth;
using dialog::skin::OpeningAnimation;
using dialog::skin::OpeningKind;
using dialog::skin::ScreenMetrics;

// A 1920 x 1080 display with a 40-pixel taskbar at the bottom.
const ScreenMetrics kFullHd = dialog::skin::MeasureScreen(1920, 0, 0, 1920, 1040);

struct Growth {
    int steps = 0;       // idle calls until finished
    int widthSteps = 0;  // calls that grew the width
    int heightSteps = 0; // calls that grew the height
    // These hold the window's left and top on the call where its width or height first reaches the
    // final value.
    int leftAtFullWidth = 0;
    int topAtFullHeight = 0;
    Box last;
};

// Steps until Finished, capped at 1000 calls so an animation that never ends fails instead of
// hanging. curWidth and curHeight are compared between calls to count growth.
Growth RunToEnd(OpeningAnimation& a) {
    Growth run;
    // Window() before the first step is the setup box, so reaching the final size on the very
    // first step is still recorded.
    Box before = a.Window();
    int prevCurW = a.curWidth;
    int prevCurH = a.curHeight;
    while (!a.Finished()) {
        EXPECT_LT(run.steps, 1000) << "the opening never ends";
        if (run.steps >= 1000) {
            break;
        }
        run.last = a.OpeningStep();
        ++run.steps;
        if (a.curWidth != prevCurW) {
            ++run.widthSteps;
        }
        if (a.curHeight != prevCurH) {
            ++run.heightSteps;
        }
        if (before.width < kFinalWidth && run.last.width == kFinalWidth) {
            run.leftAtFullWidth = run.last.left;
        }
        if (before.height < kFinalHeight && run.last.height == kFinalHeight) {
            run.topAtFullHeight = run.last.top;
        }
        // The window never exceeds its final size, whatever the current values are.
        EXPECT_LE(run.last.width, kFinalWidth);
        EXPECT_LE(run.last.height, kFinalHeight);
        prevCurW = a.curWidth;
        prevCurH = a.curHeight;
        before = run.last;
    }
    return run;
}

TEST(MeasureScreen, HalvesTheWorkAreaTruncating) {
    // With a work area starting at 0, (1023 - 0) / 2 truncates to 511 and (739 - 0) / 2 to 369.
    const auto m = dialog::skin::MeasureScreen(1024, 0, 0, 1023, 739);
    EXPECT_EQ(m.screenHorzRes, 1024);
    EXPECT_EQ(m.halfWorkWidth, 511);
    EXPECT_EQ(m.halfWorkHeight, 369);
    // A taskbar at the left: only the width counts, not the work area's own corner.
    const auto leftBar = dialog::skin::MeasureScreen(1920, 60, 0, 1920, 1080);
    // (1920 - 60) / 2 = 930.
    EXPECT_EQ(leftBar.halfWorkWidth, 930);
    EXPECT_EQ(leftBar.halfWorkHeight, 540);
}

TEST(Opening, KindsInRandomOrder) {
    EXPECT_EQ(dialog::skin::OpeningKindFor(0), OpeningKind::Centre);
    EXPECT_EQ(dialog::skin::OpeningKindFor(1), OpeningKind::FullHeight);
    EXPECT_EQ(dialog::skin::OpeningKindFor(2), OpeningKind::TopFixed);
}

TEST(Opening, StepTables) {
    struct Row {
        int left, top, width, height;
    };
    // Row r is the table for draw r; rows 1 and 2 are the same.
    const Row a[4] = {{9, 6, 18, 15}, {12, 8, 24, 20}, {12, 8, 24, 20}, {15, 10, 30, 25}};
    for (int r = 0; r < 4; ++r) {
        const auto s = dialog::skin::StepTableA(r);
        EXPECT_EQ(s.stepLeft, a[r].left) << r;
        EXPECT_EQ(s.stepTop, a[r].top) << r;
        EXPECT_EQ(s.stepWidth, a[r].width) << r;
        EXPECT_EQ(s.stepHeight, a[r].height) << r;
    }
    const int bWidths[3] = {16, 20, 40};
    for (int r = 0; r < 3; ++r) {
        const auto s = dialog::skin::StepTableB(r);
        EXPECT_EQ(s.stepWidth, bWidths[r]) << r;
        // Table B moves the left by half the width step and never grows the height or top, so the
        // window widens about its middle.
        EXPECT_EQ(s.stepLeft, bWidths[r] / 2) << r;
        EXPECT_EQ(s.stepHeight, 0) << r;
        EXPECT_EQ(s.stepTop, 0) << r;
    }
}

TEST(Opening, CentreOnFullHdGrowsFromTheMiddle) {
    OpeningAnimation a;
    const auto start = a.OpeningSetupCentre(kFullHd, 0);
    // kFullHd halves to 960 by 520, and the 2 by 2 start window sits at the horizontal middle.
    EXPECT_EQ(start.left, 960);
    EXPECT_EQ(start.top, 470);
    EXPECT_EQ(start.width, 2);
    EXPECT_EQ(start.height, 2);
    EXPECT_FALSE(a.topFixed);
    const Growth run = RunToEnd(a);
    // Row 0 moves the left 9 per width step: 44 * 9 = 396 = 960 - 564.
    EXPECT_EQ(run.widthSteps, 44);
    EXPECT_EQ(run.leftAtFullWidth, 564);
    // 37 height steps of 6 move the top from 470 to 248.
    EXPECT_EQ(run.heightSteps, 37);
    EXPECT_EQ(run.topAtFullHeight, 248);
    EXPECT_EQ(run.steps, 44);
    EXPECT_EQ(run.last.left, 564);
    EXPECT_EQ(run.last.top, 248); // the height stopped first: the top stays put afterwards
    EXPECT_EQ(run.last.width, kFinalWidth);
    EXPECT_EQ(run.last.height, kFinalHeight);
}

TEST(Opening, FullHeightStartsTallAndEndsAt560ForEveryStep) {
    const int expectedSteps[3] = {50, 40, 20};
    for (int r = 0; r < 3; ++r) {
        OpeningAnimation a;
        const auto start = a.OpeningSetup(OpeningKind::FullHeight, kFullHd, r);
        EXPECT_EQ(start.left, 960);
        EXPECT_EQ(start.top, 243);
        EXPECT_EQ(start.width, 2);
        EXPECT_EQ(start.height, kFinalHeight);
        const Growth run = RunToEnd(a);
        // Every row moves the left by 400 in total (50 * 8, 40 * 10, 20 * 20), so each ends at 960
        // - 400 = 560.
        EXPECT_EQ(run.steps, expectedSteps[r]) << r;
        EXPECT_EQ(run.last.left, 560) << r;
        EXPECT_EQ(run.last.top, 243) << r;
        EXPECT_EQ(run.last.height, kFinalHeight);
    }
}

TEST(Opening, TopFixedKeepsTheTop) {
    OpeningAnimation a;
    const auto start = a.OpeningSetup(OpeningKind::TopFixed, kFullHd, 3);
    EXPECT_TRUE(a.topFixed);
    EXPECT_EQ(start.top, 243);
    const Growth run = RunToEnd(a);
    EXPECT_EQ(run.last.top, 243);
    // Row 3 moves the left 15 per step: 27 * 15 = 405.
    EXPECT_EQ(run.last.left, 960 - 405);
    EXPECT_EQ(run.widthSteps, 27);
}

// Small displays put the top at 0 (or near the middle for Centre); narrow work areas end at negative lefts.
TEST(Opening, SmallAndNarrowDisplays) {
    const ScreenMetrics small = dialog::skin::MeasureScreen(640, 0, 0, 640, 450);
    struct Case {
        OpeningKind kind;
        int random;
        int startTop;
        int finalLeft;
    };
    // Each final left is the half width 320 minus the same total as on the large screen. That is
    // 396 for rows 0 to 2 (44 * 9, or 33 * 12), 405 for row 3, and 400 for table B.
    const Case cases[] = {
        {OpeningKind::Centre, 0, 225 - 10, 320 - 396}, {OpeningKind::Centre, 1, 225 - 10, 320 - 396},
        {OpeningKind::Centre, 3, 225 - 10, 320 - 405}, {OpeningKind::TopFixed, 2, 0, 320 - 396},
        {OpeningKind::FullHeight, 0, 0, 320 - 400},    {OpeningKind::FullHeight, 2, 0, 320 - 400},
    };
    for (const auto& c : cases) {
        OpeningAnimation a;
        const auto start = a.OpeningSetup(c.kind, small, c.random);
        EXPECT_EQ(start.top, c.startTop) << static_cast<int>(c.kind) << " r=" << c.random;
        const Growth run = RunToEnd(a);
        EXPECT_EQ(run.last.left, c.finalLeft) << static_cast<int>(c.kind) << " r=" << c.random;
        EXPECT_LT(run.last.left, 0);
        EXPECT_GE(run.last.top, 0);
    }
}

// Centre on a low screen: the top moves up in steps of 6 while it stays >= 0, then stops where it was.
TEST(Opening, NegativeTopIsNeverApplied) {
    const ScreenMetrics low =
        dialog::skin::MeasureScreen(640, 0, 0, 640, 100); // half height 50: start top 40
    OpeningAnimation a;
    // Tops then run 34, 28, 22, 16, 10, 4; the next value, -2, is kept in curTop but never reaches
    // the window.
    a.OpeningSetupCentre(low, 0);
    std::vector<int> tops;
    while (!a.Finished()) {
        tops.push_back(a.OpeningStep().top);
    }
    ASSERT_GE(tops.size(), 8u);
    EXPECT_EQ(tops[0], 34);
    EXPECT_EQ(tops[5], 4);
    for (std::size_t i = 6; i < tops.size(); ++i) {
        EXPECT_EQ(tops[i], 4) << i;
    }
    EXPECT_LT(a.curTop, 0);
}

// A size that lands exactly on the final value grows once more; the window stays clamped.
TEST(Opening, ExactLandingGrowsOnceMore) {
    OpeningAnimation a;
    a.OpeningSetupCentre(kFullHd, 0);
    // Row 0 grows the width by 18, so the next call lands exactly on the final width.
    a.curWidth = kFinalWidth - 18;
    auto box = a.OpeningStep();
    EXPECT_EQ(a.curWidth, kFinalWidth);
    EXPECT_EQ(box.width, kFinalWidth);
    const int left = a.curLeft;
    box = a.OpeningStep();
    EXPECT_EQ(a.curWidth, kFinalWidth + 18); // landed exactly, so it grew once more
    // The extra growth also moves curLeft by row 0's stepLeft of 9.
    EXPECT_EQ(a.curLeft, left - 9);
    EXPECT_EQ(box.width, kFinalWidth);
    box = a.OpeningStep();
    EXPECT_EQ(a.curWidth, kFinalWidth + 18); // past the final size: no more growth
    EXPECT_EQ(a.curLeft, left - 9);
    EXPECT_FALSE(a.Finished()); // the height is still growing
}

TEST(Opening, NoStepAfterFinishOrAbandon) {
    OpeningAnimation finished;
    finished.OpeningSetupFullHeight(kFullHd, 2);
    while (!finished.Finished()) {
        finished.OpeningStep();
    }
    const auto end = finished.Window();
    const int curLeft = finished.curLeft;
    // A finished animation returns the same window and leaves its current values alone.
    const auto again = finished.OpeningStep();
    EXPECT_EQ(again.left, end.left);
    EXPECT_EQ(finished.curLeft, curLeft);
    EXPECT_FALSE(finished.Running());

    OpeningAnimation closed;
    closed.OpeningSetupCentre(kFullHd, 0);
    closed.OpeningStep();
    // Abandon stops further steps without counting as finished.
    closed.Abandon();
    EXPECT_FALSE(closed.Running());
    const int width = closed.curWidth;
    closed.OpeningStep();
    EXPECT_EQ(closed.curWidth, width);
    EXPECT_FALSE(closed.Finished());

    OpeningAnimation neverSetUp;
    EXPECT_FALSE(neverSetUp.Running());
}

} // namespace
