// The settings window's skin: the outline-cut borderless window dressed with the skin pictures and a colour
// theme, the drag, the close pictures, the TV-out panel with its slide show and marquee bar, and the growing
// opening driven by the application's idle time.
//
// The skin hooks itself onto the form's window (a window subclass): it paints the background and the
// pictures, handles the mouse over them, and runs the opening steps from a message it posts to itself, so
// each step comes after everything already queued.
#pragma once

#include "adjustment_form.h"
#include "marquee_progress_bar.h"
#include "opening.h"
#include "outline.h"
#include "picture.h"
#include "skin_layout.h"
#include "skin_resources.h"
#include "skin_state.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace skin::win32 {

struct Skin_Hooks {
    // random(n): a uniform integer 0..n-1. The default draws from a generator seeded by the system.
    std::function<int(int)> Random;
    // Reseeds the generator behind Random (the default reseeds from the system).
    std::function<void()> Reseed;
    // Starts the system's window move (release the capture, then SC_MOVE | HTCAPTION). Tests record it.
    std::function<void(HWND)> Start_Drag;
};

class Dialog_Skin {
  public:
    // Hooks onto the form's window. Call Create next (it runs the form-creation steps of the skin).
    Dialog_Skin(dialog::win32::Adjustment_Form& form, Skin_Hooks hooks = {});
    ~Dialog_Skin();
    Dialog_Skin(const Dialog_Skin&) = delete;
    Dialog_Skin& operator=(const Dialog_Skin&) = delete;

    // Measure_Screen, Skin_Build, the colour theme and one of the three opening set-ups.
    void Create();
    // The form's first show: the opening starts growing.
    void Start_Opening();

    void Measure_Screen(HDC dc);
    void Skin_Build();
    void Skin_Set_Regions();
    void Skin_Load_Bitmaps();
    void Skin_Place_Images();
    void Apply_Colour_Theme();
    void Opening_Step();

    // Shows slide n in the TV-out panel.
    void Show_Slide(int n);
    void Sshots_Changer_TimerTimer();

    // For tests and screenshots.
    const Opening_Animation& Opening() const { return opening_; }
    const Outline& App_Outline() const { return app_outline_; }
    const Outline& TV_Outline() const { return tv_outline_; }
    HWND Main_TVOut_Panel() const { return tv_panel_; }
    TMarqueeProgressBar& MarqueeProgressBar1() { return *marquee_; }
    const Skin_Layout& Layout() const { return layout_; }
    int Slide_Index() const { return Slide_Index_; }
    bool Exit_Hover() const { return exit_.Exit_Hover(); }
    bool Slide_Timer_Running() const { return slide_timer_; }
    Rgb Background_Colour() const { return background_colour_; }
    Rgb Box_Colour() const { return box_colour_; }
    // Paints the window as the skin shows it (background and pictures) into a device context.
    void Paint(HDC dc) const;

  private:
    static LRESULT CALLBACK Form_Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK Drag_Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR self);
    void Attach_Drag();
    static LRESULT CALLBACK Panel_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool On_Form_Message(UINT message, LPARAM lparam, LRESULT& result);
    void FormMouseDown(POINT at, bool left_button);
    void FormMouseMove(POINT at);
    void Paint_Panel(HDC dc) const;
    void Paint_Backdrop(HDC dc) const;
    void Forget_Backdrop();
    void Finish_Opening();
    // The close pictures swap their stacking: repaint them.
    void Repaint_Exit();
    bool Form_Gone() const;

    dialog::win32::Adjustment_Form& form_;
    HWND window_;
    HINSTANCE instance_;
    Skin_Hooks hooks_;
    std::mt19937 random_;

    Outline app_outline_;
    Outline tv_outline_;
    Skin_Layout layout_;
    // The images' own copies of the loaded pictures.
    Skin_Bitmap left_top_, top_, left_middle_, left_bottom_, right_top_, right_bottom_, bottom_,
        exit_at_rest_, exit_hover_, ball_panel_, ball_;
    Rgb background_colour_{};
    Rgb box_colour_{};
    Exit_Picture exit_;
    mutable HBITMAP backdrop_ = nullptr;

    HWND tv_panel_ = nullptr;
    saver::Picture slide_;
    int Slide_Index_ = 0;
    bool slide_timer_ = false;
    std::unique_ptr<TMarqueeProgressBar> marquee_;

    Screen_Metrics screen_;
    Opening_Animation opening_;
    std::vector<HWND> draggers_; // the windows that carry the drag
    UINT step_message_ = 0;
    bool last_down_valid_ = false;
    DWORD last_down_time_ = 0;
    POINT last_down_at_{-100, -100};
};

} // namespace skin::win32
