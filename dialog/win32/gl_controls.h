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
inline constexpr COLORREF kNoColour = 0xFFFFFFFFu;

enum class Gradient { Horizontal, Vertical, Rectangular };

struct GlColours {
    COLORREF from = RGB(255, 255, 255);
    COLORREF to = RGB(192, 220, 192);
    Gradient orientation = Gradient::Horizontal;
};

inline constexpr char kGlGroupBoxClass[] = "glGroupBox";
inline constexpr char kGlLabelClass[] = "glLabel";
inline constexpr char kGlBevelClass[] = "glBevel";
inline constexpr char kGlProgressBarClass[] = "glProgressBar";
// A plain container that forwards its children's notifications (pages, panels, plain group boxes).
inline constexpr char kContainerClass[] = "Frostvale_Container";

// Registers the classes once per process.
void RegisterGlClasses(HINSTANCE instance);

// Colours of a group box's caption bar, a label's text, a bevel's fill or an indicator's fill.
void SetGlColours(HWND glWindow, const GlColours& colours);
GlColours GetGlColours(HWND glWindow);
// Background of a container (kNoColour: the dialog colour) and whether it draws a group frame with its text.
void SetContainerLook(HWND container, COLORREF background, bool framed);

// The indicator's byte percent (drawn up to 100), its caption and its reverse flag.
void SetGlPercent(HWND bar, std::uint8_t percent);
std::uint8_t GetGlPercent(HWND bar);
void SetGlReverse(HWND bar, bool reverse);
bool GetGlReverse(HWND bar);
// The window text is the indicator's caption: bold italic white, centred, shadowed.

// A plain top-line bevel: a shadow line over a highlight line along the top of its place.
struct TopLineBevel {
    int left, top, width;
};
void DrawTopLineBevel(HDC dc, const TopLineBevel& bevel);

// Forwards a child's notification messages to the top-level window; other messages: false.
bool ForwardToTopLevel(HWND container, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

} // namespace dialog::win32
