// Our stand-ins for the gradient components the dialog is drawn with: group boxes with a gradient caption
// bar, gradient labels, gradient bevels and vertical progress indicators with a byte percent and a caption.
// Each is a window class; its properties live with the window and are set through the functions below.
// Group boxes are containers: they pass their children's notifications on to the top-level window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace dialog::win32 {

// "No colour": a container shows the dialog colour.
inline constexpr COLORREF No_Colour = 0xFFFFFFFFu;

enum class Gradient { Horizontal, Vertical, Rectangular };

struct Gl_Colours {
    COLORREF From = RGB(255, 255, 255);
    COLORREF To = RGB(192, 220, 192);
    Gradient Orientation = Gradient::Horizontal;
};

inline constexpr char Gl_Group_Box_Class[] = "glGroupBox";
inline constexpr char Gl_Label_Class[] = "glLabel";
inline constexpr char Gl_Bevel_Class[] = "glBevel";
inline constexpr char Gl_Progress_Bar_Class[] = "glProgressBar";
// A plain container that forwards its children's notifications (pages, panels, plain group boxes).
inline constexpr char Container_Class[] = "Frostvale_Container";

// Registers the classes once per process.
void Register_Gl_Classes(HINSTANCE instance);

// Colours of a group box's caption bar, a label's text, a bevel's fill or an indicator's fill.
void Set_Gl_Colours(HWND gl_window, const Gl_Colours& colours);
Gl_Colours Get_Gl_Colours(HWND gl_window);
// Background of a container (No_Colour: the dialog colour) and whether it draws a group frame with its text.
void Set_Container_Look(HWND container, COLORREF background, bool framed);

// The indicator's byte percent (drawn up to 100), its caption and its reverse flag.
void Set_Gl_Percent(HWND bar, std::uint8_t percent);
std::uint8_t Get_Gl_Percent(HWND bar);
void Set_Gl_Reverse(HWND bar, bool reverse);
bool Get_Gl_Reverse(HWND bar);
// The window text is the indicator's caption: bold italic white, centred, shadowed.

// A plain top-line bevel: a shadow line over a highlight line along the top of its place.
struct Top_Line_Bevel {
    int Left, Top, Width;
};
void Draw_Top_Line_Bevel(HDC dc, const Top_Line_Bevel& bevel);

// Forwards a child's notification messages to the top-level window; other messages: false.
bool Forward_To_Top_Level(HWND container, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

} // namespace dialog::win32
