// The settings window's controls, in creation order: the page control and its three pages with their
// contents, then the buttons, the links box, the monitoring strip and the logo.
#include "dialog/win32/form_layout.h"

#include <commctrl.h>

namespace dialog::win32 {

namespace {

using K = ControlKind;
using F = FontRole;

// Plain visible style, with no tab stop, so keyboard navigation passes over the labels, pictures,
// indicators, bevel and monitoring strip that use it. The creator adds WS_CHILD.
constexpr DWORD kShown = WS_VISIBLE;
// Given to the group boxes and containers that hold other controls. WS_CLIPCHILDREN leaves the
// children's areas out when the frame paints, so redrawing a gradient frame does not paint over
// its check boxes, sliders or labels and then force them to redraw.
constexpr DWORD kFrame = WS_VISIBLE | WS_CLIPCHILDREN;
// Used for all five push buttons. Apply and Restore add WS_DISABLED so they start greyed. Restore
// also adds BS_MULTILINE, which lets its caption use two lines in its 57-pixel-high row.
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not flip its own mark when clicked; it only notifies
// its parent. The mark changes only when code sets it, so the box keeps showing the state of the
// option in its row.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX;
// WS_EX_CONTROLPARENT lets dialog keyboard navigation step into a window's children. The sheets,
// the groups that hold check boxes, sliders or the date picker, the about group and the links box
// carry it. The clock, processor, video and memory groups and the product panel leave it off; none
// of their children is a tab stop.
constexpr DWORD kNested = WS_EX_CONTROLPARENT;
// Vertical track bars with no tick marks. TBS_BOTH gives the thumb its two-sided shape.
// TBS_FIXEDLENGTH lets the thumb length be set rather than follow the bar's width, and
// TBS_ENABLESELRANGE lets the bar show a selection range. Both volume sliders use this style with
// the same place in their groups, under the "Max" label.
constexpr DWORD kSlider =
    WS_VISIBLE | WS_TABSTOP | TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_FIXEDLENGTH | TBS_ENABLESELRANGE;
// The role bits are distinct powers of two, so they combine with OR. The processor and video
// icons, the molecule picture and the logo take both bits: a press opens the home page and the
// pointer shows a hand. Their traits are TraitNone, so a press on them never drags the window.
constexpr UINT_PTR kOpensHome = RoleOpensHome | RoleHandCursor;
// A default-constructed optional is empty and constexpr. Every row except the five check boxes
// (exit on mouse move, FPS, clock, mute music, mute sound effects) passes it, so only those rows
// carry an option to show and toggle.
constexpr std::optional<Option> kNoOption;

// One row per control: the table reads as a table.
// clang-format off
constexpr ControlSpec kLayout[] = {
    // The page control sits where the skin places it, hidden until the opening has finished.
    {PageControl, kFormWindow, K::Tabs, "", WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_MULTILINE | WS_TABSTOP, {412, 72, 325, 320}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},
    {MainSheet, PageControl, K::Sheet, "", WS_CLIPSIBLINGS, {}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},
    {SoundSheet, PageControl, K::Sheet, "", WS_CLIPSIBLINGS, {}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},
    {AboutSheet, PageControl, K::Sheet, "", WS_CLIPSIBLINGS, {}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},

    // The main page.
    {OptionsGroup, MainSheet, K::GroupBox, " Options                                                                   ", kFrame, {2, 4, 314, 96}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {ExitOnMouseMoveBox, OptionsGroup, K::Button, "Exit on mouse move", kCheck, {15, 23, 200, 17}, F::Form, 0, RoleOptionsFocus, nullptr, nullptr, TraitNone, Option::ExitOnMouseMove},
    {ShowFpsBox, OptionsGroup, K::Button, "Show FPS", kCheck, {15, 48, 200, 17}, F::Form, 0, RoleOptionsFocus, nullptr, nullptr, TraitNone, Option::ShowFps},
    {ShowClockBox, OptionsGroup, K::Button, "Show Time (Clock)", kCheck, {15, 75, 200, 17}, F::Form, 0, RoleOptionsFocus, nullptr, nullptr, TraitNone, Option::ShowClock},
    {CameraSpeedGroup, MainSheet, K::GroupBox, " Camera speed mode                                               ", kFrame, {2, 104, 314, 184}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {CameraSpeedArrows, CameraSpeedGroup, K::Arrows, "", WS_VISIBLE | WS_TABSTOP, {80, 36, 53, 121}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {CameraSpeedIndicator, CameraSpeedGroup, K::Indicator, "", kShown, {168, 22, 73, 155}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},

    // The sound page: the mute boxes, then one group per volume slider.
    {MuteGroup, SoundSheet, K::GroupBox, " Music and Sound FX effects Control  ", kFrame, {2, 2, 217, 52}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {MuteMusicBox, MuteGroup, K::Button, "MUTE Main Music Theme", kCheck, {6, 17, 200, 16}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, Option::MuteMusic},
    {MuteSoundFxBox, MuteGroup, K::Button, "MUTE all Sound FX Effects", kCheck, {6, 33, 200, 16}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, Option::MuteSoundFx},

    {MusicVolumeGroup, SoundSheet, K::GroupBox, " Music Volume Control           ", kFrame, {2, 58, 156, 227}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {MusicVolumeLabel, MusicVolumeGroup, K::Label, "Music volume", WS_VISIBLE | SS_NOTIFY, {8, 20, 110, 14}, F::Link, 0, RoleHandCursor, " Click to Restore Defaults! ", nullptr, TraitNone, kNoOption},
    {MusicMaxLabel, MusicVolumeGroup, K::Label, "Max", kShown, {44, 36, 30, 13}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {MusicVolumeSlider, MusicVolumeGroup, K::Slider, "", kSlider, {44, 50, 27, 170}, F::Form, 0, RoleVolumeFocus, nullptr, nullptr, TraitNone, kNoOption},
    {MusicVolumeReadout, MusicVolumeGroup, K::Label, "0", kShown, {78, 205, 34, 14}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {MusicVolumeIndicator, MusicVolumeGroup, K::Indicator, "progress...[%d%%]", kShown, {120, 16, 25, 206}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},

    {SoundFxVolumeGroup, SoundSheet, K::GroupBox, " Sound FX Volume Control     ", kFrame, {158, 58, 162, 227}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {SoundFxVolumeLabel, SoundFxVolumeGroup, K::Label, "SoundFX volume", WS_VISIBLE | SS_NOTIFY, {8, 20, 110, 14}, F::Link, 0, RoleHandCursor, " Click to Restore Defaults! ", nullptr, TraitNone, kNoOption},
    {SoundFxMaxLabel, SoundFxVolumeGroup, K::Label, "Max", kShown, {44, 36, 30, 13}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {SoundFxVolumeSlider, SoundFxVolumeGroup, K::Slider, "", kSlider, {44, 50, 27, 170}, F::Form, 0, RoleVolumeFocus, nullptr, nullptr, TraitNone, kNoOption},
    {SoundFxVolumeReadout, SoundFxVolumeGroup, K::Label, "0", kShown, {78, 205, 34, 14}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {SoundFxVolumeIndicator, SoundFxVolumeGroup, K::Indicator, "progress...[%d%%]", kShown, {126, 16, 25, 206}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},

    // Decoration: two pictures beside the mute boxes and one in each volume group, between its slider and
    // indicator; the music group shows the second picture again.
    {MuteMusicPicture, SoundSheet, K::Picture, "", kShown, {221, 4, 48, 48}, F::Form, 0, RoleNone, nullptr, "Image_Music1", TraitDrags, kNoOption},
    {MuteSoundFxPicture, SoundSheet, K::Picture, "", kShown, {268, 4, 48, 48}, F::Form, 0, RoleNone, nullptr, "Image_Music2", TraitDrags, kNoOption},
    {MusicGroupPicture, MusicVolumeGroup, K::Picture, "", kShown, {72, 100, 48, 48}, F::Form, 0, RoleNone, nullptr, "Image_Music2", TraitDrags, kNoOption},
    {SoundFxGroupPicture, SoundFxVolumeGroup, K::Picture, "", kShown, {75, 100, 48, 48}, F::Form, 0, RoleNone, nullptr, "Image_Music4", TraitDrags, kNoOption},

    // The about page. Its three pictures are the skin's own art, each drawn in its place at its full size.
    {AboutGroup, AboutSheet, K::Container, " About and Useful info ", kFrame, {3, 5, 310, 284}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},
    {ProductPanel, AboutGroup, K::Container, "", kFrame, {7, 20, 298, 61}, F::Form, WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},
    {ProductBevel, ProductPanel, K::Bevel, "", kShown, {62, 2, 228, 52}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags, kNoOption},
    {ProductIcon, ProductPanel, K::Picture, "", kShown, {2, 0, 54, 58}, F::Form, 0, RoleNone, nullptr, "Image4", TraitNone, kNoOption},
    {ProductNameLabel, ProductPanel, K::Label, "Frostvale 3D ScreenSaver", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, {70, 16, 212, 20}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},

    {ClockGroup, AboutGroup, K::GroupBox, " Current time                  ", kFrame, {7, 82, 154, 50}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    // The hint says "current time" in Russian (code page 1251).
    {ClockLabel, ClockGroup, K::Label, " 00:00:00 ", WS_VISIBLE | SS_NOTIFY | SS_CENTER, {6, 22, 142, 22}, F::Clock, 0, RoleNone, "\xD2\xE5\xEA\xF3\xF9\xE5\xE5 \xE2\xF0\xE5\xEC\xFF", nullptr, TraitNone, kNoOption},

    {TodayGroup, AboutGroup, K::GroupBox, " TODAY is                           ", kFrame, {160, 82, 145, 50}, F::Form, kNested, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {TodayPicker, TodayGroup, K::DatePicker, "", WS_VISIBLE | WS_TABSTOP, {8, 20, 129, 24}, F::Bold, WS_EX_RTLREADING, RoleNone, "\xCA\xE0\xEA\xEE\xE9 \xF1\xE5\xE3\xEE\xE4\xED\xFF \xE4\xE5\xED\xFC ...", nullptr, TraitNone, kNoOption},

    {CpuGroup, AboutGroup, K::GroupBox, " Processor Speed info       ", kFrame, {7, 135, 154, 70}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {CpuIcon, CpuGroup, K::Picture, "", kShown, {6, 24, 32, 32}, F::Form, 0, kOpensHome, nullptr, "Image6", TraitNone, kNoOption},
    {CpuSpeedCaption, CpuGroup, K::Label, "CPU speed :", kShown, {46, 24, 100, 14}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {CpuSpeedLabel, CpuGroup, K::Label, "000", kShown, {46, 42, 100, 14}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},

    // Drawn over the page with its green background left out; the bitmap comes on the page's first visit.
    {MoleculePicture, AboutGroup, K::Picture, "", kShown, {184, 128, 100, 85}, F::Form, 0, kOpensHome, nullptr, nullptr, TraitNone, kNoOption},

    {VideoGroup, AboutGroup, K::GroupBox, " Video Card Info                                                  ", kFrame, {7, 212, 158, 65}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {VideoIcon, VideoGroup, K::Picture, "", kShown, {6, 22, 32, 32}, F::Form, 0, kOpensHome, nullptr, "Image9", TraitNone, kNoOption},
    {VideoMemoryCaption, VideoGroup, K::Label, "Video memory :", kShown, {46, 22, 108, 14}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {VideoMemoryLabel, VideoGroup, K::Label, "000", kShown, {46, 40, 108, 14}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},

    {MemoryGroup, AboutGroup, K::GroupBox, " Global RAM info           ", kFrame, {163, 212, 142, 65}, F::Form, 0, RoleNone, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {MemoryLoadCaption, MemoryGroup, K::Label, "Memory load :", kShown, {6, 22, 84, 14}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {MemoryLoadLabel, MemoryGroup, K::Label, "000", kShown, {92, 22, 46, 14}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {MemoryTotalCaption, MemoryGroup, K::Label, "Total :", kShown, {6, 42, 84, 14}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {MemoryTotalLabel, MemoryGroup, K::Label, "000", kShown, {72, 42, 66, 14}, F::Bold, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},

    // The buttons: Verdana 10, with hints.
    {OkButton, kFormWindow, K::Button, "O&k", kPush, {464, 490, 95, 25}, F::Button, 0, RoleNone, " Apply and Exit Settings ", nullptr, TraitNone, kNoOption},
    {CancelButton, kFormWindow, K::Button, "&Cancel", kPush, {564, 490, 95, 25}, F::Button, 0, RoleNone, " Discard All Settings and Exit ", nullptr, TraitNone, kNoOption},
    {ApplyButton, kFormWindow, K::Button, "&Apply", kPush | WS_DISABLED, {664, 490, 95, 25}, F::Button, 0, RoleNone, " Apply All Settings and Save it ( not Exit )", nullptr, TraitNone, kNoOption},
    {RestoreButton, kFormWindow, K::Button, "&Restore\rDefaults", kPush | WS_DISABLED | BS_MULTILINE, {564, 428, 95, 57}, F::Button, 0, RoleNone, " This is the most light way to Restore Defaults ", nullptr, TraitNone, kNoOption},
    {HelpButton, kFormWindow, K::Button, "&Help", kPush, {664, 428, 95, 57}, F::Button, 0, RoleNone, " Click here to get Help ", nullptr, TraitNone, kNoOption},

    // The links box, beside the Restore button with its top and height.
    {LinksBox, kFormWindow, K::Container, "", kFrame, {150, 428, 413, 57}, F::Form, kNested, RoleOverLinks, nullptr, nullptr, TraitDrags, kNoOption},
    {LinksGroup, LinksBox, K::GroupBox, "", kFrame, {4, 2, 405, 52}, F::Form, kNested, RoleOverLinks, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},
    {HomeCaptionLabel, LinksGroup, K::Label, "Home :", kShown, {10, 18, 70, 14}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {HomeLinkLabel, LinksGroup, K::Label, "", WS_VISIBLE | SS_NOTIFY, {84, 18, 316, 14}, F::Link, 0, RoleOverHome | RoleHandCursor, nullptr, nullptr, TraitNone, kNoOption},
    {SupportCaptionLabel, LinksGroup, K::Label, "Support :", kShown, {10, 34, 70, 14}, F::Form, 0, RoleNone, nullptr, nullptr, TraitNone, kNoOption},
    {SupportLinkLabel, LinksGroup, K::Label, "", WS_VISIBLE | SS_NOTIFY, {84, 34, 316, 14}, F::Link, 0, RoleOverSupport | RoleHandCursor, nullptr, nullptr, TraitNone, kNoOption},

    {MonitoringStrip, kFormWindow, K::GroupBox, "", kShown, {43, 303, 317, 37}, F::Form, 0, RoleOverLinks, nullptr, nullptr, TraitDrags | TraitThemed, kNoOption},

    // The logo opens the home page; pure green around its crest lets the skin show through.
    {LogoPicture, kFormWindow, K::Picture, "", kShown, {64, 393, 81, 94}, F::Form, 0, kOpensHome, " Click to check out other super screen savers! ", "Main_Logo_Image", TraitNone, kNoOption},
};
// clang-format on

} // namespace

// The span views the static constexpr table, so it stays valid for the whole run and needs no
// freeing. Each row's parent is either the window itself or a row earlier in the table. A caller
// that creates the controls in this order therefore always finds the parent already made. The
// three sheets have an empty place because the page control's display area sizes them.
std::span<const ControlSpec> FormLayout() {
    return kLayout;
}

// Linear search over about sixty rows, cheap enough for lookups by id. Each id appears once in the
// table, so the first match is the only match. The pointer refers into the static table and stays
// valid. Callers must check for nullptr before using the row.
const ControlSpec* FindControl(FormItem id) {
    for (const ControlSpec& spec : kLayout) {
        if (spec.id == id) {
            return &spec;
        }
    }
    return nullptr;
}

} // namespace dialog::win32
