/*
 * Works out the window rectangles for the settings dialog's growing opening. The caller measures
 * the screen, chooses an OpeningKind from one random draw and passes it to OpeningSetup. A second
 * draw picks the per-step increments, and OpeningSetup returns the starting rectangle. Each later
 * OpeningStep call grows the public cur* values by those steps and returns the clamped rectangle
 * to apply, until Finished or Abandon stops it.
 */
#include "dialog/skin/core/opening.h"

#include <algorithm>

namespace dialog::skin {

ScreenMetrics MeasureScreen(int horzRes, int workLeft, int workTop, int workRight, int workBottom) {
    // C++ division truncates toward zero, as the dialog's own arithmetic does.
    return {horzRes, (workRight - workLeft) / 2, (workBottom - workTop) / 2};
}

OpeningKind OpeningKindFor(int random3) {
    switch (random3) {
    case 1:
        return OpeningKind::FullHeight;
    case 2:
        return OpeningKind::TopFixed;
    // Any draw other than 1 or 2, including one out of range, gives Centre.
    default:
        return OpeningKind::Centre;
    }
}

OpeningSteps StepTableA(int random4) {
    static constexpr int kLefts[4] = {9, 12, 12, 15};
    static constexpr int kTops[4] = {6, 8, 8, 10};
    // Out-of-range draws are clamped rather than rejected.
    const int r = std::clamp(random4, 0, 3);
    OpeningSteps s;
    s.stepLeft = kLefts[r];
    s.stepTop = kTops[r];
    // The width grows by twice the left step, so the left and right edges move apart evenly. The
    // height grows by 2.5 times the top step, so the bottom edge moves down faster than the top
    // edge moves up. With r = 0 the steps are 9, 6, 18 and 15.
    s.stepWidth = 2 * s.stepLeft;
    s.stepHeight = 2 * s.stepTop + s.stepTop / 2;
    return s;
}

OpeningSteps StepTableB(int random3) {
    static constexpr int kWidths[3] = {16, 20, 40};
    OpeningSteps s;
    s.stepWidth = kWidths[std::clamp(random3, 0, 2)];
    // No height or top step, since the FullHeight set-up starts at full height.
    s.stepLeft = s.stepWidth / 2;
    return s;
}

Box OpeningAnimation::Start(const OpeningSteps& chosen) {
    steps = chosen;
    // The starting rectangle is the unclamped cur* values. abandoned_ is not reset here.
    window_ = {curLeft, curTop, curWidth, curHeight};
    setUp_ = true;
    finished_ = false;
    return window_;
}

Box OpeningAnimation::OpeningSetupCentre(const ScreenMetrics& screen, int random4) {
    curWidth = 2;
    curLeft = screen.halfWorkWidth;
    curHeight = 2;
    curTop = screen.screenHorzRes > 700 ? screen.halfWorkHeight - 50 : screen.halfWorkHeight - 10;
    return Start(StepTableA(random4));
}

Box OpeningAnimation::OpeningSetupTopFixed(const ScreenMetrics& screen, int random4) {
    topFixed = true;
    curWidth = 2;
    curLeft = screen.halfWorkWidth;
    curHeight = 2;
    // Placed so the final height sits centred: with a half height of 520, the top is 520 - 277 =
    // 243.
    curTop = screen.screenHorzRes > 700 ? screen.halfWorkHeight - kFinalHeight / 2 : 0;
    return Start(StepTableA(random4));
}

Box OpeningAnimation::OpeningSetupFullHeight(const ScreenMetrics& screen, int random3) {
    curWidth = 2;
    curLeft = screen.halfWorkWidth;
    curHeight = kFinalHeight;
    curTop = screen.screenHorzRes > 700 ? screen.halfWorkHeight - kFinalHeight / 2 : 0;
    return Start(StepTableB(random3));
}

Box OpeningAnimation::OpeningSetup(OpeningKind kind, const ScreenMetrics& screen, int randomSteps) {
    switch (kind) {
    case OpeningKind::FullHeight:
        return OpeningSetupFullHeight(screen, randomSteps);
    case OpeningKind::TopFixed:
        return OpeningSetupTopFixed(screen, randomSteps);
    case OpeningKind::Centre:
        break;
    }
    return OpeningSetupCentre(screen, randomSteps);
}

Box OpeningAnimation::OpeningStep() {
    if (!Running()) {
        return window_;
    }
    // "Not greater than" on purpose: a value that lands exactly on the final size grows once more, so both
    // axes end strictly past it (or, with no height step, on it) and the size is clamped below.
    if (curWidth <= kFinalWidth) {
        curWidth += steps.stepWidth;
        curLeft -= steps.stepLeft;
    }
    if (curHeight <= kFinalHeight) {
        curHeight += steps.stepHeight;
        if (!topFixed) {
            curTop -= steps.stepTop;
        }
    }
    window_.width = std::min(curWidth, kFinalWidth);
    window_.height = std::min(curHeight, kFinalHeight);
    // A negative top keeps the last non-negative top that was applied.
    if (curTop >= 0) {
        window_.top = curTop;
    }
    window_.left = curLeft; // may be negative on a narrow work area
    // For Centre with r = 0, the width passes 789 at 794 on the 44th step and the height passes
    // 554 at 557 on the 37th, so the 44th step finishes.
    if (curWidth >= kFinalWidth && curHeight >= kFinalHeight) {
        finished_ = true;
    }
    return window_;
}

} // namespace dialog::skin
