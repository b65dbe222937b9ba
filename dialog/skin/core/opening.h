// The growing opening of the settings dialog: a 2-pixel sliver near the middle of the work area that grows,
// one step per idle call, to kFinalWidth x kFinalHeight.
//
// Pure arithmetic: the Windows side feeds in the screen metrics and the random draws, and applies each
// rectangle that OpeningStep returns to the window.
#pragma once

#include "dialog/model/dialog_basics.h"

namespace dialog::skin {

// Only the work area's width and height are used: positions count from the screen's corner, so a taskbar at
// the left or top shifts the window off the work area's centre.
struct ScreenMetrics {
    int screenHorzRes = 0;
    int halfWorkWidth = 0;
    int halfWorkHeight = 0;
};

// horzRes is the display's HORZRES; the other four are the work area's edges.
ScreenMetrics MeasureScreen(int horzRes, int workLeft, int workTop, int workRight, int workBottom);

enum class OpeningKind { Centre, FullHeight, TopFixed };

// The three kinds in the order random(3) picks them: 0 Centre, 1 FullHeight, 2 TopFixed.
OpeningKind OpeningKindFor(int random3);

// stepLeft, stepTop, stepWidth, stepHeight.
struct OpeningSteps {
    int stepLeft = 0;
    int stepTop = 0;
    int stepWidth = 0;
    int stepHeight = 0;
};

// Table A (Centre and TopFixed), chosen by random(4).
OpeningSteps StepTableA(int random4);
// Table B (FullHeight), chosen by random(3).
OpeningSteps StepTableB(int random3);

class OpeningAnimation {
  public:
    // Each set-up fixes the start and the steps. random is random(4) for Centre and TopFixed, random(3) for
    // FullHeight. The returned box is the starting rectangle, applied as it stands.
    Box OpeningSetupCentre(const ScreenMetrics& screen, int random4);
    Box OpeningSetupTopFixed(const ScreenMetrics& screen, int random4);
    Box OpeningSetupFullHeight(const ScreenMetrics& screen, int random3);
    // Picks the set-up for a random(3) draw and passes it the second draw (random(4) or random(3)).
    Box OpeningSetup(OpeningKind kind, const ScreenMetrics& screen, int randomSteps);

    // One growth step: grow each axis that has not passed its final size, move the edges, clamp. Finished()
    // turns true on the step that reaches the full size. Once finished or abandoned it changes nothing.
    // The window rectangle to apply: sizes are already clamped to the final size, and its top is the last top
    // that was applied (a negative top is never applied while growing).
    Box OpeningStep();

    // The dialog closed while growing: no later step may touch the window.
    void Abandon() { abandoned_ = true; }

    bool Finished() const { return finished_; }
    bool Abandoned() const { return abandoned_; }
    // True while steps still have to be applied to the window.
    bool Running() const { return setUp_ && !finished_ && !abandoned_; }
    Box Window() const { return window_; }

    int curWidth = 0;
    int curHeight = 0;
    int curLeft = 0;
    int curTop = 0;
    OpeningSteps steps;
    bool topFixed = false;

  private:
    Box Start(const OpeningSteps& chosen);

    Box window_;
    bool setUp_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
};

} // namespace dialog::skin
