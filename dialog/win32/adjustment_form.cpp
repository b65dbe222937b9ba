/*
 * Implements the settings window. The constructor registers the window classes, builds the model,
 * creates the window centred in the work area, creates the controls and copies the model into
 * them. Every event handler passes the event to AdjustmentModel and then calls Sync. Sync reads
 * the model back, writes only the control values that differ, and starts or stops the three
 * timers. The first show posts a private message so the firstShow hook runs from the message loop;
 * the default hook calls OpeningFinish, which prepares the sliders, indicators and first page
 * once. Subclassed controls report focus, hover and clicks to the model through SubclassProc.
 */
#include "dialog/win32/adjustment_form.h"

#include "dialog/win32/colour.h"
#include "dialog/win32/form_layout.h"
#include "dialog/win32/picture_control.h"

#include "win32_gdi/window_class.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <stdexcept>

namespace dialog::win32 {

namespace {

// Posted on the first WM_SHOWWINDOW so that the firstShow hook runs from the message loop after
// the show has completed, not inside the show.
constexpr UINT kMessageOpened = WM_APP + 1;
constexpr UINT_PTR kTimerSpeedUp = 1;   // the speed indicator rising
constexpr UINT_PTR kTimerSpeedDown = 2; // the speed indicator falling
constexpr UINT_PTR kTimerClock = 3;     // the About page clock
// A 1 ms request; the system raises intervals below its minimum to that minimum, so the model
// moves the indicator one step at the fastest rate the timer allows.
constexpr UINT kSpeedTimerMs = 1;
constexpr UINT kClockTimerMs = 1000;

// Writes only when the text differs, so that Sync, which runs after every event, does not repaint
// unchanged labels. A text longer than 511 characters never compares equal to the truncated
// read-back, so it is rewritten on each Sync.
void SetTextIfChanged(HWND window, const std::string& text) {
    char current[512];
    GetWindowTextA(window, current, sizeof current);
    if (text != current) {
        SetWindowTextA(window, text.c_str());
    }
}

void ShowIfChanged(HWND window, bool visible) {
    // The style bit, not IsWindowVisible: a control on a hidden page keeps its own visibility.
    if (((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
        // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

// Turns the model's show mode into the SW_ value the shell takes; Normal, and any value outside
// the enum, gives SW_SHOWNORMAL.
int ShowCommand(ShowMode mode) {
    switch (mode) {
    case ShowMode::Hide:
        return SW_HIDE;
    case ShowMode::Maximized:
        return SW_SHOWMAXIMIZED;
    case ShowMode::Normal:
        break;
    }
    return SW_SHOWNORMAL;
}

// Fills each hook the setup left empty with the real system call. Tests can then supply only the
// hooks they record, and the form calls every hook without checking it first.
FormHooks WithDefaults(FormHooks hooks) {
    if (!hooks.openDocument) {
        hooks.openDocument = [](HWND owner, const std::string& target, int show) {
            ShellExecuteA(owner, "Open", target.c_str(), nullptr, nullptr, show);
        };
    }
    if (!hooks.showError) {
        hooks.showError = [](HWND owner, const std::string& message) {
            MessageBoxA(owner, message.c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
        };
    }
    if (!hooks.terminate) {
        // PostQuitMessage(0) makes GetMessage return 0, which ends RunMessageLoop.
        hooks.terminate = [] { PostQuitMessage(0); };
    }
    if (!hooks.firstShow) {
        hooks.firstShow = [](AdjustmentForm& form) { form.OpeningFinish(); };
    }
    return hooks;
}

// A failed registration throws, which aborts construction before any window exists.
void RegisterFormClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A class background must be given as a system colour index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(100));
    wc.lpszClassName = kFormClass;
    if (!win32_gdi::RegisterClassOnce(wc)) {
        throw std::runtime_error("The settings window class cannot be registered");
    }
}

} // namespace

// Without an instance, the module of the running executable is used.
AdjustmentForm::AdjustmentForm(FormSetup setup)
    : instance_(setup.instance != nullptr ? setup.instance : GetModuleHandleA(nullptr)),
      hooks_(WithDefaults(std::move(setup.hooks))) {
    // The common control classes the layout needs (tabs, trackbars, up-down arrows, the date
    // picker and tooltips) must be registered before CreateControls creates them by class name.
    INITCOMMONCONTROLSEX common{sizeof common, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                   ICC_DATE_CLASSES | ICC_STANDARD_CLASSES |
                                                   ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    // The GL control classes and the picture class are registered here too, since the layout table
    // creates controls of those classes by name.
    RegisterGlClasses(instance_);
    RegisterPictureClass(instance_);
    RegisterFormClass(instance_, WindowProc);

    // Without a supplied SystemInfo, the form owns a platform one. It gets no owner yet because
    // the window does not exist; the owner is set once CreateWindowEx succeeds.
    SystemInfo* info = setup.info;
    if (info == nullptr) {
        ownInfo_ = std::make_unique<Win32SystemInfo>(nullptr);
        info = ownInfo_.get();
    }
    // The model calls back through the DialogHost base to hide, terminate, open documents and show
    // errors. setup.store is dereferenced here, so it must not be null.
    model_ = std::make_unique<AdjustmentModel>(static_cast<DialogHost&>(*this), *setup.store,
                                               std::move(setup.files), std::move(setup.paths), *info);
    // The fonts come before the window, because the WM_SETFONT below and the creation of every
    // control use them.
    CreateFonts();

    // Placed in the middle of the work area at its final size.
    RECT work{0, 0, 800, 600};
    // If the query fails, the 800 by 600 rectangle above stands in for the work area.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Example: with a work area 1920 wide starting at 0 and a final width of 640, left = (1920 -
    // 640) / 2 = 640.
    const int left = work.left + (work.right - work.left - kFinalWidth) / 2;
    const int top = work.top + (work.bottom - work.top - kFinalHeight) / 2;
    // this is passed as the creation parameter for WindowProc. window_ is still null while
    // CreateWindowEx runs, so the messages sent during creation get default handling.
    window_ = CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, kFormClass, kFormCaption,
                              WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CLIPCHILDREN, left, top, kFinalWidth,
                              kFinalHeight, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) {
        throw std::runtime_error("The settings window cannot be created");
    }
    if (ownInfo_) {
        ownInfo_->SetOwner(window_);
    }
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(formFont_.Get()), FALSE);
    // Sync runs once here, so the controls start with the model's values before the opening
    // finishes.
    CreateControls();
    Sync();
}

// The window is unbound from this object before it is destroyed, so the messages DestroyWindow
// sends are not routed to a form being torn down.
AdjustmentForm::~AdjustmentForm() {
    if (window_ != nullptr) {
        win32_gdi::ForgetWindowObject(window_);
        DestroyWindow(window_);
    }
}

// Returns null for an item not yet created; Sync uses this to tell whether the controls exist.
HWND AdjustmentForm::Item(FormItem item) const {
    auto found = items_.find(item);
    return found != items_.end() ? found->second : nullptr;
}

void AdjustmentForm::Show() {
    ShowWindow(window_, SW_SHOW);
}

// opened_ makes repeated calls harmless. While the model is hidden the call returns with opened_
// still false, so a later call can still finish the opening.
void AdjustmentForm::OpeningFinish() {
    if (opened_ || model_->Hidden()) {
        return;
    }
    opened_ = true;
    model_->OpeningFinish();
    // Erases and repaints the whole form once the model has finished opening.
    InvalidateRect(window_, nullptr, TRUE);
    ControlsInit();
    Sync();
}

void AdjustmentForm::ControlsInit() {
    // Both volume sliders get a 20-pixel thumb. TBS_ENABLESELRANGE is removed, and
    // SWP_FRAMECHANGED makes the control take the changed style.
    for (FormItem id : {MusicVolumeSlider, SoundFxVolumeSlider}) {
        HWND bar = Item(id);
        SendMessageA(bar, TBM_SETTHUMBLENGTH, 20, 0);
        // No selection band: the style bit goes.
        SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) & ~TBS_ENABLESELRANGE);
        SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    for (FormItem id : {MusicVolumeIndicator, SoundFxVolumeIndicator}) {
        // The volume indicators show no caption text.
        SetWindowTextA(Item(id), "");
    }
    for (FormItem id : {MusicVolumeIndicator, SoundFxVolumeIndicator, CameraSpeedIndicator}) {
        SetGlReverse(Item(id), true);
    }
    // The first page, chosen without a page-change event.
    SendMessageA(Item(PageControl), TCM_SETCURSEL, 0, 0);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the sheets are shown by hand.
    SelectPage(0);
}

// Shows the sheet for the tab index and hides the other two. Indexes 0, 1 and 2 are Main, Sound
// and About; any other index hides all three.
void AdjustmentForm::SelectPage(int index) {
    const FormItem sheets[] = {MainSheet, SoundSheet, AboutSheet};
    for (int i = 0; i < 3; ++i) {
        ShowWindow(Item(sheets[i]), i == index ? SW_SHOWNA : SW_HIDE);
    }
}

// While the form is hidden nothing is taken, and the loop translates and dispatches the message as
// usual.
bool AdjustmentForm::PreTranslate(MSG& message) {
    if (window_ == nullptr || !IsWindowVisible(window_)) {
        return false;
    }
    // F1 and Esc belong to the whole form: they work whichever of its windows has the focus, the form
    // itself included (as after a click on the skin, when no control has the focus).
    if (message.message == WM_KEYDOWN && (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
        // A key is consumed only when the model takes it; every other key goes on to dialog
        // navigation.
        if (model_->PressKey(static_cast<int>(message.wParam))) {
            Sync();
            return true;
        }
    }
    // IsDialogMessage gives the form's controls Tab, arrow-key and default-button handling;
    // WS_EX_CONTROLPARENT lets it reach the controls inside the sheets.
    return IsDialogMessageA(window_, &message) != FALSE;
}

void AdjustmentForm::HideWindow() {
    ShowWindow(window_, SW_HIDE);
}

// Sync comes first, so the controls and timers show the model's final state before the quit is
// requested.
void AdjustmentForm::Terminate() {
    Sync();
    hooks_.terminate();
}

void AdjustmentForm::OpenDocument(const std::string& target, ShowMode mode) {
    hooks_.openDocument(window_, target, ShowCommand(mode));
}

void AdjustmentForm::ShowError(const std::string& message) {
    hooks_.showError(window_, message);
}

// self is null, or window_ is not yet set, until the form is bound and CreateWindowEx has
// returned; until then every message gets default handling.
LRESULT CALLBACK AdjustmentForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = win32_gdi::WindowObject<AdjustmentForm>(window, message, lparam);
    if (self == nullptr || self->window_ == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return self->Handle(message, wparam, lparam);
}

// Each event handler is followed by Sync, so after the model reacts the controls show its new
// state.
LRESULT AdjustmentForm::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wparam), HIWORD(wparam));
        Sync();
        return 0;
    case WM_NOTIFY: {
        const LRESULT result = OnNotify(*reinterpret_cast<NMHDR*>(lparam));
        Sync();
        return result;
    }
    // Vertical trackbars report to their parent through WM_VSCROLL. The position is read from the
    // control, since wparam carries it only for some scroll codes.
    case WM_VSCROLL: {
        auto control = reinterpret_cast<HWND>(lparam);
        const int position = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
        if (control == Item(MusicVolumeSlider)) {
            model_->MoveVolumeSlider(VolumeChannel::Music, position);
        } else if (control == Item(SoundFxVolumeSlider)) {
            model_->MoveVolumeSlider(VolumeChannel::SoundFX, position);
        }
        Sync();
        return 0;
    }
    case WM_TIMER:
        OnTimer(wparam);
        Sync();
        return 0;
    case WM_CTLCOLORSTATIC:
        // No Sync here: this is answered while the control paints.
        return OnColourStatic(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND: {
        // The dialog colour with the two top lines; a skin paints its own background instead.
        HDC dc = reinterpret_cast<HDC>(wparam);
        RECT client;
        GetClientRect(window_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        DrawTopLineBevel(dc, kUpperTopLine);
        DrawTopLineBevel(dc, kLowerTopLine);
        // Returning 1 tells the system the background has been erased.
        return 1;
    }
    case WM_SHOWWINDOW:
        // A nonzero wparam means the window is being shown. The first show posts kMessageOpened
        // instead of calling the hook, so the hook runs after ShowWindow has returned.
        if (wparam && firstShow_) {
            firstShow_ = false;
            PostMessageA(window_, kMessageOpened, 0, 0);
        } else if (!wparam) {
            // Every hide is reported to the model. The Sync after it stops all three timers, which
            // run only while the model is not hidden.
            model_->WindowHidden();
            Sync();
        }
        // Falls through to DefWindowProc, so the show or hide itself still happens.
        break;
    case kMessageOpened:
        hooks_.firstShow(*this);
        return 0;
    // Closing is left to the model; returning 0 keeps DefWindowProc from destroying the window.
    case WM_CLOSE:
        model_->RequestClose();
        Sync();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wparam, lparam);
}

void AdjustmentForm::OnCommand(int id, int code) {
    AdjustmentModel& m = *model_;
    const bool clicked = code == BN_CLICKED; // also STN_CLICKED, which has the same value
    // Every other notification code is ignored.
    if (!clicked) {
        return;
    }
    switch (id) {
    case OkButton:
        m.Ok();
        break;
    case CancelButton:
        m.Cancel();
        break;
    case ApplyButton:
        m.Apply();
        break;
    case RestoreButton:
        m.RestoreDefaults();
        break;
    case HelpButton:
        m.OpenHelp();
        break;
    case MusicVolumeLabel:
        m.ResetVolume(VolumeChannel::Music);
        break;
    case SoundFxVolumeLabel:
        m.ResetVolume(VolumeChannel::SoundFX);
        break;
    case SupportLinkLabel:
        m.OpenSupportPage();
        break;
    case HomeLinkLabel:
        m.OpenHomePage();
        break;
    default:
        // A check box toggles the option its row binds it to.
        if (const ControlSpec* spec = FindControl(static_cast<FormItem>(id));
            spec != nullptr && spec->option) {
            m.ToggleOption(*spec->option);
        }
        break;
    }
}

// Returning TRUE for UDN_DELTAPOS stops the up-down control from moving itself. The Sync after
// this call then sets the position the model chose.
LRESULT AdjustmentForm::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == Item(CameraSpeedArrows) && header.code == UDN_DELTAPOS) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        // Only the sign of iDelta matters: each notification is one model step up or down.
        model_->StepCameraSpeed(change.iDelta > 0 ? Arrow::Up : Arrow::Down);
        return TRUE; // the model moved the arrows' position itself
    }
    if (header.hwndFrom == Item(PageControl) && header.code == TCN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageA(Item(PageControl), TCM_GETCURSEL, 0, 0));
        SelectPage(index);
        if (index == 2) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT)); // the first visit measures for about half a second
        }
        // Any index other than 0 or 1 counts as the About page.
        model_->PageChange(index == 0 ? Page::Main : index == 1 ? Page::Sound : Page::About);
        return 0;
    }
    return 0;
}

// Picks the text colour by control id and returns the background brush. The link colours come from
// the model at each paint. Both brushes returned outlive the call: the system brush is shared, and
// moneyGreen_ lives as long as the form.
LRESULT AdjustmentForm::OnColourStatic(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    SetBkMode(dc, TRANSPARENT);
    switch (id) {
    case SupportLinkLabel:
        SetTextColor(dc, ToColorref(model_->SupportLinkColour()));
        break;
    case HomeLinkLabel:
        SetTextColor(dc, ToColorref(model_->HomeLinkColour()));
        break;
    case MusicVolumeLabel:
    case SoundFxVolumeLabel:
        SetTextColor(dc, ToColorref(kLinkBlue));
        break;
    case ClockLabel:
        SetTextColor(dc, RGB(128, 0, 128));
        break;
    default:
        break;
    }
    // The four cells of the links box sit on its money green, the addresses included.
    if (id == SupportLinkLabel || id == HomeLinkLabel || id == HomeCaptionLabel ||
        id == SupportCaptionLabel) {
        SetBkColor(dc, kMoneyGreen);
        return reinterpret_cast<LRESULT>(moneyGreen_.Get());
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// Each tick lets the model advance. The Sync after it in Handle stops a timer once the model no
// longer wants it.
void AdjustmentForm::OnTimer(UINT_PTR id) {
    switch (id) {
    case kTimerSpeedUp:
        model_->RaiseSpeedIndicator();
        break;
    case kTimerSpeedDown:
        model_->LowerSpeedIndicator();
        break;
    case kTimerClock:
        model_->ClockTick();
        break;
    default:
        break;
    }
}

// roles doubles as the subclass id, and self is the form. On WM_NCDESTROY the subclass is removed
// and the message is not reported to the model.
LRESULT CALLBACK AdjustmentForm::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                              UINT_PTR roles, DWORD_PTR self) {
    auto* form = reinterpret_cast<AdjustmentForm*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProc, roles);
    } else {
        form->HandleSubclassed(message, roles);
    }
    // Controls with RoleHandCursor show the hand pointer; returning TRUE stops the default handler
    // from setting the arrow again.
    if (message == WM_SETCURSOR && (roles & RoleHandCursor)) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// Reports the event to the model; the control goes on with its own handling.
void AdjustmentForm::HandleSubclassed(UINT message, UINT_PTR roles) {
    AdjustmentModel& m = *model_;
    bool reported = true;
    // The checks run in order and only the first match is reported. For example, a mouse move over
    // a control with both RoleOverHome and RoleOverLinks reports only the home link.
    if (message == WM_SETFOCUS && (roles & RoleOptionsFocus)) {
        m.FocusOptions();
    } else if (message == WM_SETFOCUS && (roles & RoleVolumeFocus)) {
        m.FocusVolumeGroup();
    } else if (message == WM_MOUSEMOVE && (roles & RoleOverHome)) {
        m.PointAtHomeLink();
    } else if (message == WM_MOUSEMOVE && (roles & RoleOverSupport)) {
        m.PointAtSupportLink();
    } else if (message == WM_MOUSEMOVE && (roles & RoleOverLinks)) {
        m.PointAtLinksBox();
    } else if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) &&
               (roles & RoleOpensHome)) {
        m.PressLogo();
    } else {
        reported = false;
    }
    // Sync only when something was reported, because every message of every subclassed control
    // passes through here.
    if (reported) {
        Sync();
    }
}

// timers_ remembers which timers run, so SetTimer and KillTimer are called only on a change. An id
// not yet in the map counts as stopped.
void AdjustmentForm::SyncTimer(UINT_PTR id, bool wanted, UINT intervalMs) {
    bool& running = timers_[id];
    if (wanted && !running) {
        SetTimer(window_, id, intervalMs, nullptr);
    } else if (!wanted && running) {
        KillTimer(window_, id);
    }
    running = wanted;
}

void AdjustmentForm::Sync() {
    // Returns early until the window and its controls exist; a missing LogoPicture means the
    // layout has not been created.
    if (window_ == nullptr || Item(LogoPicture) == nullptr) {
        return;
    }
    AdjustmentModel& m = *model_;
    const settings::AdjustmentControls& c = m.Controls();

    EnableWindow(Item(ApplyButton), m.ApplyEnabled());
    EnableWindow(Item(RestoreButton), m.RestoreEnabled());
    ShowIfChanged(Item(PageControl), m.PagesVisible());

    for (const ControlSpec& spec : FormLayout()) {
        if (!spec.option) {
            continue;
        }
        // A check box is written only when its state differs, which avoids repainting unchanged
        // boxes.
        const WPARAM state = m.OptionChecked(*spec.option) ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageA(Item(spec.id), BM_GETCHECK, 0, 0)) != state) {
            SendMessageA(Item(spec.id), BM_SETCHECK, state, 0);
        }
    }

    // Pairs each channel's model values with its four control ids, so both channels go through the
    // same steps below.
    struct Volume {
        VolumeChannel channel;
        int position;
        const std::string& readout;
        FormItem barId, readoutId, indicatorId, groupId;
    };
    for (const Volume& v :
         {Volume{VolumeChannel::Music, c.musicVolumePosition, c.musicVolumeReadout, MusicVolumeSlider,
                 MusicVolumeReadout, MusicVolumeIndicator, MusicVolumeGroup},
          Volume{VolumeChannel::SoundFX, c.soundFxVolumePosition, c.soundFxVolumeReadout, SoundFxVolumeSlider,
                 SoundFxVolumeReadout, SoundFxVolumeIndicator, SoundFxVolumeGroup}}) {
        // The slider is set only when it differs; TRUE redraws it.
        if (SendMessageA(Item(v.barId), TBM_GETPOS, 0, 0) != v.position) {
            SendMessageA(Item(v.barId), TBM_SETPOS, TRUE, v.position);
        }
        SetTextIfChanged(Item(v.readoutId), v.readout);
        SetGlPercent(Item(v.indicatorId), m.Volume(v.channel).indicatorPercent);
        ShowIfChanged(Item(v.groupId), m.Volume(v.channel).groupVisible);
    }

    HWND speed = Item(CameraSpeedIndicator);
    SetGlPercent(speed, c.cameraSpeedPercent);
    SetTextIfChanged(speed, c.cameraSpeedCaption);
    // UDM_SETPOS32 takes the new position in lparam.
    if (SendMessageA(Item(CameraSpeedArrows), UDM_GETPOS32, 0, 0) != c.cameraSpeedArrows) {
        SendMessageA(Item(CameraSpeedArrows), UDM_SETPOS32, 0, c.cameraSpeedArrows);
    }
    // Both speed timers stop while the model is hidden, whatever the model asks for.
    SyncTimer(kTimerSpeedUp, m.Speed().upTimer && !m.Hidden(), kSpeedTimerMs);
    SyncTimer(kTimerSpeedDown, m.Speed().downTimer && !m.Hidden(), kSpeedTimerMs);

    // Both link labels repaint when either colour changes, because OnColourStatic reads their
    // colours only when they paint.
    if (!(drawnHome_ == m.HomeLinkColour()) || !(drawnSupport_ == m.SupportLinkColour())) {
        drawnHome_ = m.HomeLinkColour();
        drawnSupport_ = m.SupportLinkColour();
        InvalidateRect(Item(HomeLinkLabel), nullptr, TRUE);
        InvalidateRect(Item(SupportLinkLabel), nullptr, TRUE);
    }
    SetTextIfChanged(Item(HomeLinkLabel), m.Paths().homePageAddress);
    SetTextIfChanged(Item(SupportLinkLabel), m.Paths().supportPageAddress);

    const AboutPage& about = m.About();
    SyncTimer(kTimerClock, about.ClockRunning() && !m.Hidden(), kClockTimerMs);
    SetTextIfChanged(Item(ClockLabel), about.TimeLabel());
    SetTextIfChanged(Item(VideoMemoryLabel), about.VideoMemoryLabel());
    SetTextIfChanged(Item(CpuSpeedLabel), about.CpuSpeedLabel());
    SetTextIfChanged(Item(MemoryLoadLabel), about.RamLoadLabel());
    SetTextIfChanged(Item(MemoryTotalLabel), about.RamTotalLabel());
    // A year of 0 leaves the picker as it is.
    if (about.Date().year != 0) {
        SYSTEMTIME shown{};
        const bool valid = SendMessageA(Item(TodayPicker), DTM_GETSYSTEMTIME, 0,
                                        reinterpret_cast<LPARAM>(&shown)) == GDT_VALID;
        // The picker is written only when it holds no valid date or shows a different day.
        if (!valid || shown.wYear != about.Date().year || shown.wMonth != about.Date().month ||
            shown.wDay != about.Date().day) {
            SYSTEMTIME date{};
            date.wYear = static_cast<WORD>(about.Date().year);
            date.wMonth = static_cast<WORD>(about.Date().month);
            date.wDay = static_cast<WORD>(about.Date().day);
            SendMessageA(Item(TodayPicker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
        }
    }
    // The picture is loaded once, the first time the model reports it as loaded, and is kept after
    // that.
    if (about.PictureLoaded() && GetPicture(Item(MoleculePicture)) == nullptr) {
        SetPicture(Item(MoleculePicture), LoadPicture(instance_, "Molecula3C_ANE01"), ToColorref(kKeyGreen));
    }
}

} // namespace dialog::win32
