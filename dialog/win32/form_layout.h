// The settings window's layout as data: every control with its kind, parent, caption, style, place and font,
// what the skin does with it (drag, theme) and the option a check box is bound to, listed in the order that
// gives the pages their tab order and stacking; and what the layout and the message routing share: the roles
// a subclassed control reports besides its own behaviour, and the links box's colour.
#pragma once

#include "dialog/model/adjustment_model.h"
#include "dialog/model/dialog_basics.h"
#include "dialog/win32/form_items.h"

#include <windows.h>

#include <optional>
#include <span>

namespace dialog::win32 {

// What a subclassed control reports besides its own behaviour.
enum Role : UINT_PTR {
    RoleNone = 0,
    RoleOptionsFocus = 2, // focus on an Options box enables Apply
    RoleVolumeFocus = 4,  // focus in a volume group enables Apply
    RoleOverHome = 8,     // pointer over the home link
    RoleOverSupport = 16, // pointer over the support link
    RoleOverLinks = 32,   // pointer over the links box
    RoleOpensHome = 64,   // a press opens the home page
    RoleHandCursor = 128,
};

inline constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);

// The parent of the controls that sit on the window itself.
inline constexpr FormItem kFormWindow = static_cast<FormItem>(0);

enum class ControlKind {
    Tabs,      // the page control
    Sheet,     // a page: fills the page control's display area
    Container, // a plain parent window
    GroupBox,  // a gradient group frame with its caption
    Button,    // push button or check box, by its style
    Label,
    Arrows,    // up-down arrows
    Slider,    // track bar
    Indicator, // gradient progress bar
    Bevel,
    Picture, // a bitmap resource, pure green left out
    DatePicker,
};

enum class FontRole { Form, Button, Link, Bold, Clock };

// What the skin does with a control. Pages, group boxes, panels, indicators and the decorative pictures drag
// the window; what the user works with (buttons, boxes, sliders, arrows, the date picker, the links, the
// pictures that open the home page) does not.
enum Trait : UINT {
    TraitNone = 0,
    TraitDrags = 1,  // a press on it drags the window
    TraitThemed = 2, // a group box in the colour theme's gradient
};

struct ControlSpec {
    FormItem id;
    FormItem parent;
    ControlKind kind;
    const char* text;
    DWORD style; // besides WS_CHILD
    Box place;
    FontRole font;
    DWORD exStyle;
    UINT_PTR roles;               // subclass roles, RoleNone for none
    const char* hint;             // tooltip text, or nothing
    const char* picture;          // bitmap resource of a Picture, or nothing
    UINT traits;                  // Trait bits
    std::optional<Option> option; // the option a check box shows and toggles
};

// The controls in creation order.
std::span<const ControlSpec> FormLayout();
// The row of control id; nothing for a window the table does not make.
const ControlSpec* FindControl(FormItem id);

// The page control's tab captions at creation, and the sound page's caption once the pages exist.
inline constexpr const char* kPageCaptions[] = {"Main Controls", " Music FX ", "About "};
inline constexpr char kSoundPageCaption[] = " Music and Sound FX ";

} // namespace dialog::win32
