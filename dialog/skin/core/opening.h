// The growing opening of the settings dialog: a 2-pixel sliver near the middle of the work area that grows,
// one step per idle call, to Final_Width x Final_Height.
//
// Pure arithmetic: the Windows side feeds in the screen metrics and the random draws, and applies each
// rectangle that Opening_Step returns to the window.
#pragma once

namespace skin {

inline constexpr int Final_Width = 789;
inline constexpr int Final_Height = 554;

// Only the work area's width and height are used: positions count from the screen's corner, so a taskbar at
// the left or top shifts the window off the work area's centre.
struct Screen_Metrics {
    int Screen_Horz_Res = 0;
    int Half_Work_Width = 0;
    int Half_Work_Height = 0;
};

// horz_res is the display's HORZRES; the other four are the work area's edges.
Screen_Metrics Measure_Screen(int horz_res, int work_left, int work_top, int work_right, int work_bottom);

enum class Opening_Kind { Centre, FullHeight, TopFixed };

// The three kinds in the order random(3) picks them: 0 Centre, 1 FullHeight, 2 TopFixed.
Opening_Kind Opening_Kind_For(int random3);

// Step_Left, Step_Top, Step_Width, Step_Height.
struct Opening_Steps {
    int Step_Left = 0;
    int Step_Top = 0;
    int Step_Width = 0;
    int Step_Height = 0;
};

// Table A (Centre and TopFixed), chosen by random(4).
Opening_Steps Step_Table_A(int random4);
// Table B (FullHeight), chosen by random(3).
Opening_Steps Step_Table_B(int random3);

// The window rectangle to apply: sizes are already clamped to the final size, and Top is the last top that
// was applied (a negative top is never applied while growing).
struct Window_Box {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class Opening_Animation {
  public:
    // Each set-up fixes the start and the steps. random is random(4) for Centre and TopFixed, random(3) for
    // FullHeight. The returned box is the starting rectangle, applied as it stands.
    Window_Box Opening_Setup_Centre(const Screen_Metrics& screen, int random4);
    Window_Box Opening_Setup_TopFixed(const Screen_Metrics& screen, int random4);
    Window_Box Opening_Setup_FullHeight(const Screen_Metrics& screen, int random3);
    // Picks the set-up for a random(3) draw and passes it the second draw (random(4) or random(3)).
    Window_Box Opening_Setup(Opening_Kind kind, const Screen_Metrics& screen, int random_steps);

    // One growth step: grow each axis that has not passed its final size, move the edges, clamp. Finished()
    // turns true on the step that reaches the full size. Once finished or abandoned it changes nothing.
    Window_Box Opening_Step();

    // The dialog closed while growing: no later step may touch the window.
    void Abandon() { abandoned_ = true; }

    bool Finished() const { return finished_; }
    bool Abandoned() const { return abandoned_; }
    // True while steps still have to be applied to the window.
    bool Running() const { return set_up_ && !finished_ && !abandoned_; }
    Window_Box Window() const { return window_; }

    int Cur_Width = 0;
    int Cur_Height = 0;
    int Cur_Left = 0;
    int Cur_Top = 0;
    Opening_Steps Steps;
    bool Top_Fixed = false;

  private:
    Window_Box Start(const Opening_Steps& steps);

    Window_Box window_;
    bool set_up_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
};

} // namespace skin
