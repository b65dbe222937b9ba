#include "opening.h"

#include <algorithm>

namespace skin {

Screen_Metrics Measure_Screen(int horz_res, int work_left, int work_top, int work_right, int work_bottom) {
    // C++ division truncates toward zero, as the dialog's own arithmetic does.
    return {horz_res, (work_right - work_left) / 2, (work_bottom - work_top) / 2};
}

Opening_Kind Opening_Kind_For(int random3) {
    switch (random3) {
    case 1:
        return Opening_Kind::FullHeight;
    case 2:
        return Opening_Kind::TopFixed;
    default:
        return Opening_Kind::Centre;
    }
}

Opening_Steps Step_Table_A(int random4) {
    static constexpr int Lefts[4] = {9, 12, 12, 15};
    static constexpr int Tops[4] = {6, 8, 8, 10};
    const int r = std::clamp(random4, 0, 3);
    Opening_Steps s;
    s.Step_Left = Lefts[r];
    s.Step_Top = Tops[r];
    s.Step_Width = 2 * s.Step_Left;
    s.Step_Height = 2 * s.Step_Top + s.Step_Top / 2;
    return s;
}

Opening_Steps Step_Table_B(int random3) {
    static constexpr int Widths[3] = {16, 20, 40};
    Opening_Steps s;
    s.Step_Width = Widths[std::clamp(random3, 0, 2)];
    s.Step_Left = s.Step_Width / 2;
    return s;
}

Window_Box Opening_Animation::Start(const Opening_Steps& steps) {
    Steps = steps;
    window_ = {Cur_Left, Cur_Top, Cur_Width, Cur_Height};
    set_up_ = true;
    finished_ = false;
    return window_;
}

Window_Box Opening_Animation::Opening_Setup_Centre(const Screen_Metrics& screen, int random4) {
    Cur_Width = 2;
    Cur_Left = screen.Half_Work_Width;
    Cur_Height = 2;
    Cur_Top = screen.Screen_Horz_Res > 700 ? screen.Half_Work_Height - 50 : screen.Half_Work_Height - 10;
    return Start(Step_Table_A(random4));
}

Window_Box Opening_Animation::Opening_Setup_TopFixed(const Screen_Metrics& screen, int random4) {
    Top_Fixed = true;
    Cur_Width = 2;
    Cur_Left = screen.Half_Work_Width;
    Cur_Height = 2;
    Cur_Top = screen.Screen_Horz_Res > 700 ? screen.Half_Work_Height - Final_Height / 2 : 0;
    return Start(Step_Table_A(random4));
}

Window_Box Opening_Animation::Opening_Setup_FullHeight(const Screen_Metrics& screen, int random3) {
    Cur_Width = 2;
    Cur_Left = screen.Half_Work_Width;
    Cur_Height = Final_Height;
    Cur_Top = screen.Screen_Horz_Res > 700 ? screen.Half_Work_Height - Final_Height / 2 : 0;
    return Start(Step_Table_B(random3));
}

Window_Box Opening_Animation::Opening_Setup(Opening_Kind kind, const Screen_Metrics& screen,
                                            int random_steps) {
    switch (kind) {
    case Opening_Kind::FullHeight:
        return Opening_Setup_FullHeight(screen, random_steps);
    case Opening_Kind::TopFixed:
        return Opening_Setup_TopFixed(screen, random_steps);
    case Opening_Kind::Centre:
        break;
    }
    return Opening_Setup_Centre(screen, random_steps);
}

Window_Box Opening_Animation::Opening_Step() {
    if (!Running())
        return window_;
    // "Not greater than" on purpose: a value that lands exactly on the final size grows once more, so both
    // axes end strictly past it (or, with no height step, on it) and the size is clamped below.
    if (Cur_Width <= Final_Width) {
        Cur_Width += Steps.Step_Width;
        Cur_Left -= Steps.Step_Left;
    }
    if (Cur_Height <= Final_Height) {
        Cur_Height += Steps.Step_Height;
        if (!Top_Fixed)
            Cur_Top -= Steps.Step_Top;
    }
    window_.Width = std::min(Cur_Width, Final_Width);
    window_.Height = std::min(Cur_Height, Final_Height);
    if (Cur_Top >= 0)
        window_.Top = Cur_Top;
    window_.Left = Cur_Left; // may be negative on a narrow work area
    if (Cur_Width >= Final_Width && Cur_Height >= Final_Height)
        finished_ = true;
    return window_;
}

} // namespace skin
