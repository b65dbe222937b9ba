// Builds the settings window's controls from the layout table, in its order, and gives the few controls that
// need more than a window their set-up (tabs, ranges, colours, pictures).
#include "dialog/win32/adjustment_form.h"

#include "dialog/win32/colour.h"
#include "dialog/win32/date_picker_look.h"
#include "dialog/win32/form_layout.h"
#include "dialog/win32/picture_control.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <stdexcept>

namespace dialog::win32 {

namespace {

// A negative height asks for that character height in pixels rather than the cell height; italic
// and underline pass straight through.
HFONT MakeFont(int height, int weight, bool italic, bool underline) {
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Verdana");
}

// DatePicker, and any value outside the enum, gives the date-time picker class.
const char* WindowClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Tabs:
        return WC_TABCONTROLA;
    case ControlKind::Sheet:
    case ControlKind::Container:
        return kContainerClass;
    case ControlKind::GroupBox:
        return kGlGroupBoxClass;
    case ControlKind::Button:
        return WC_BUTTONA;
    case ControlKind::Label:
        return WC_STATICA;
    case ControlKind::Arrows:
        return UPDOWN_CLASSA;
    case ControlKind::Slider:
        return TRACKBAR_CLASSA;
    case ControlKind::Indicator:
        return kGlProgressBarClass;
    case ControlKind::Bevel:
        return kGlBevelClass;
    case ControlKind::Picture:
        return kPictureClass;
    case ControlKind::DatePicker:
        break;
    }
    return DATETIMEPICK_CLASSA;
}

// message is either TCM_INSERTITEMA, which adds a tab at index, or TCM_SETITEMA, which renames an
// existing tab.
void SetTabCaption(HWND tabs, int index, const char* caption, UINT message) {
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<char*>(caption);
    SendMessageA(tabs, message, index, reinterpret_cast<LPARAM>(&tab));
}

} // namespace

void AdjustmentForm::CreateFonts() {
    formFont_.Reset(MakeFont(-11, FW_NORMAL, false, false));   // Verdana 8
    buttonFont_.Reset(MakeFont(-13, FW_NORMAL, false, false)); // Verdana 10
    linkFont_.Reset(MakeFont(-11, FW_NORMAL, false, true));
    boldFont_.Reset(MakeFont(-11, FW_BOLD, false, false));
    clockFont_.Reset(MakeFont(-16, FW_BOLD, false, false));
    // OnColourStatic returns this brush for the link box cells, and it lives as long as the form.
    moneyGreen_.Reset(CreateSolidBrush(kMoneyGreen));
}

// FontRole::Form, and any other value, gives the form font.
HFONT AdjustmentForm::Font(FontRole role) const {
    switch (role) {
    case FontRole::Button:
        return buttonFont_.Get();
    case FontRole::Link:
        return linkFont_.Get();
    case FontRole::Bold:
        return boldFont_.Get();
    case FontRole::Clock:
        return clockFont_.Get();
    case FontRole::Form:
        break;
    }
    return formFont_.Get();
}

HWND AdjustmentForm::Add(const ControlSpec& spec) {
    // A control's parent must come earlier in the layout table; kFormWindow stands for the form
    // itself.
    HWND parent = spec.parent == kFormWindow ? window_ : Item(spec.parent);
    Box place = spec.place;
    if (spec.kind == ControlKind::Sheet) {
        // A page fills the page control's display area.
        RECT area;
        GetClientRect(parent, &area);
        // TCM_ADJUSTRECT with FALSE shrinks the tab control's client rectangle to the display area
        // below the tabs. The table's own place for a sheet is ignored.
        SendMessageA(parent, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        place = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    }
    const char* windowClass = WindowClassOf(spec.kind);
    // For a child window the menu parameter is its control id, which is the id WM_COMMAND and
    // GetDlgCtrlID report.
    HWND control = CreateWindowExA(
        spec.exStyle, windowClass, spec.text, WS_CHILD | spec.style, place.left, place.top, place.width,
        place.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance_, nullptr);
    if (control == nullptr) {
        // Any control that cannot be created aborts the form's construction.
        throw std::runtime_error(std::string("The control ") + windowClass + " cannot be created");
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(spec.font)), FALSE);
    // Items are keyed by FormItem id; a duplicate id in the table would replace the earlier
    // handle.
    items_[spec.id] = control;
    return control;
}

void AdjustmentForm::Subclass(FormItem id, UINT_PTR roles) {
    // The roles are the subclass id, and the form is the reference data SubclassProc reads back.
    SetWindowSubclass(Item(id), SubclassProc, roles, reinterpret_cast<DWORD_PTR>(this));
}

void AdjustmentForm::AddHint(HWND control, const char* hint) {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // TTF_IDISHWND makes uId the control's handle, so the tip covers the whole control;
    // TTF_SUBCLASS lets the tooltip see the mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(hint);
    SendMessageA(Item(ToolTips), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void AdjustmentForm::CreateControls() {
    // The tooltip window comes first because AddHint sends to it for each control. It is a popup
    // owned by the form, not a child.
    HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                window_, nullptr, instance_, nullptr);
    items_[ToolTips] = tips;

    for (const ControlSpec& spec : FormLayout()) {
        HWND control = Add(spec);
        SetUp(spec, control);
        if (spec.roles != RoleNone) {
            Subclass(spec.id, spec.roles);
        }
        if (spec.hint != nullptr) {
            AddHint(control, spec.hint);
        }
    }
    // The sound page gets its final caption once the pages exist.
    SetTabCaption(Item(PageControl), 1, kSoundPageCaption, TCM_SETITEMA);
}

void AdjustmentForm::SetUp(const ControlSpec& spec, HWND control) {
    switch (spec.kind) {
    case ControlKind::Tabs:
        // Inserts the three tabs with their captions; CreateControls renames the second one
        // afterwards.
        for (int i = 0; i < 3; ++i) {
            SetTabCaption(control, i, kPageCaptions[i], TCM_INSERTITEMA);
        }
        break;
    case ControlKind::Arrows: {
        // The arrows draw unthemed and keep their design size (the control narrows itself to the usual 16
        // pixels).
        SetWindowTheme(control, L" ", L" ");
        SetWindowPos(control, nullptr, spec.place.left, spec.place.top, spec.place.width, spec.place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The range and step come from the settings. A UDACCEL of 0 seconds makes every click move
        // by kSpeedArrowsStep from the start.
        SendMessageA(control, UDM_SETRANGE32, settings::kSpeedArrowsMin, settings::kSpeedArrowsMax);
        UDACCEL step{0, settings::kSpeedArrowsStep};
        SendMessageA(control, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
        break;
    }
    case ControlKind::Slider:
        SendMessageA(control, TBM_SETRANGEMIN, FALSE, settings::kVolumeSliderMin);
        SendMessageA(control, TBM_SETRANGEMAX, FALSE, settings::kVolumeSliderMax);
        // Sliders start at 50 until Sync writes the model's value.
        SendMessageA(control, TBM_SETPOS, TRUE, 50);
        break;
    case ControlKind::Indicator:
        if (spec.id == CameraSpeedIndicator) {
            SetGlColours(control, {RGB(0, 0, 160), RGB(120, 200, 255), Gradient::Vertical});
        } else {
            SetGlPercent(control, 50);
            SetGlColours(control, {RGB(0, 128, 0), RGB(255, 255, 0), Gradient::Vertical});
        }
        break;
    case ControlKind::Container:
        if (spec.id == LinksBox) {
            SetContainerLook(control, kMoneyGreen, false);
        } else if (spec.id == AboutGroup) {
            SetContainerLook(control, kNoColour, true);
        }
        break;
    case ControlKind::Bevel:
        SetGlColours(control, {RGB(160, 200, 240), GetSysColor(COLOR_WINDOW), Gradient::Rectangular});
        break;
    case ControlKind::Picture:
        SetPicture(control, spec.picture != nullptr ? LoadPicture(instance_, spec.picture) : nullptr,
                   ToColorref(kKeyGreen));
        break;
    case ControlKind::DatePicker:
        DressDatePicker(control, kDatePickerCream, kDatePickerTeal);
        break;
    default:
        break;
    }
}

} // namespace dialog::win32
