#include "dialog/win32/adjustment_form.h"
#include "dialog/win32/window_class.h"

#include "dialog/win32/date_picker_look.h"
#include "dialog/win32/picture_control.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <stdexcept>

namespace dialog::win32 {

namespace {

constexpr UINT kMessageOpened = WM_APP + 1;
constexpr UINT_PTR kTimerSpeedUp = 1;   // the speed indicator rising
constexpr UINT_PTR kTimerSpeedDown = 2; // the speed indicator falling
constexpr UINT_PTR kTimerClock = 3;     // the About page clock
constexpr UINT kSpeedTimerMs = 1;
constexpr UINT kClockTimerMs = 1000;

// What a subclassed control reports besides its own behaviour.
enum Role : UINT_PTR {
    RoleOptionsFocus = 2, // focus on an Options box enables Apply
    RoleVolumeFocus = 4,  // focus in a volume group enables Apply
    RoleOverHome = 8,     // pointer over the home link
    RoleOverSupport = 16, // pointer over the support link
    RoleOverLinks = 32,   // pointer over the links box
    RoleOpensHome = 64,   // a press opens the home page
    RoleHandCursor = 128,
};

constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);

COLORREF ToColorref(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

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
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

HFONT MakeFont(int height, int weight, bool italic, bool underline) {
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Verdana");
}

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
        hooks.terminate = [] { PostQuitMessage(0); };
    }
    if (!hooks.firstShow) {
        hooks.firstShow = [](AdjustmentForm& form) { form.OpeningFinish(); };
    }
    return hooks;
}

void RegisterFormClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(100));
    wc.lpszClassName = kFormClass;
    if (!RegisterClassOnce(wc)) {
        throw std::runtime_error("The settings window class cannot be registered");
    }
}

} // namespace

AdjustmentForm::AdjustmentForm(FormSetup setup)
    : instance_(setup.instance != nullptr ? setup.instance : GetModuleHandleA(nullptr)),
      hooks_(WithDefaults(std::move(setup.hooks))) {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                   ICC_DATE_CLASSES | ICC_STANDARD_CLASSES |
                                                   ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    RegisterGlClasses(instance_);
    RegisterPictureClass(instance_);
    RegisterFormClass(instance_, WindowProc);

    SystemInfo* info = setup.info;
    if (info == nullptr) {
        ownInfo_ = std::make_unique<Win32SystemInfo>(nullptr);
        info = ownInfo_.get();
    }
    model_ = std::make_unique<AdjustmentModel>(static_cast<DialogHost&>(*this), *setup.store,
                                               std::move(setup.files), std::move(setup.paths), *info);
    CreateFonts();

    // Placed in the middle of the work area at its final size.
    RECT work{0, 0, 800, 600};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + (work.right - work.left - kFinalWidth) / 2;
    const int top = work.top + (work.bottom - work.top - kFinalHeight) / 2;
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
    CreateControls();
    Sync();
}

AdjustmentForm::~AdjustmentForm() {
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND AdjustmentForm::Item(FormItem item) const {
    auto found = items_.find(item);
    return found != items_.end() ? found->second : nullptr;
}

void AdjustmentForm::CreateFonts() {
    formFont_.Reset(MakeFont(-11, FW_NORMAL, false, false));   // Verdana 8
    buttonFont_.Reset(MakeFont(-13, FW_NORMAL, false, false)); // Verdana 10
    linkFont_.Reset(MakeFont(-11, FW_NORMAL, false, true));
    boldFont_.Reset(MakeFont(-11, FW_BOLD, false, false));
    clockFont_.Reset(MakeFont(-16, FW_BOLD, false, false));
    moneyGreen_.Reset(CreateSolidBrush(kMoneyGreen));
}

HWND AdjustmentForm::Add(FormItem id, const char* windowClass, const char* text, DWORD style, int x, int y,
                         int width, int height, HWND parent, HFONT font, DWORD exStyle) {
    HWND control = CreateWindowExA(exStyle, windowClass, text, WS_CHILD | style, x, y, width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (control == nullptr) {
        throw std::runtime_error(std::string("The control ") + windowClass + " cannot be created");
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font : formFont_.Get()),
                 FALSE);
    items_[id] = control;
    return control;
}

void AdjustmentForm::Subclass(FormItem id, UINT_PTR roles) {
    SetWindowSubclass(Item(id), SubclassProc, roles, reinterpret_cast<DWORD_PTR>(this));
}

void AdjustmentForm::AddHint(HWND control, const char* hint) {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(hint);
    SendMessageA(Item(ToolTips), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void AdjustmentForm::AddPicture(FormItem id, HBITMAP bitmap, int x, int y, int width, int height,
                                HWND parent) {
    HWND picture = Add(id, kPictureClass, "", WS_VISIBLE, x, y, width, height, parent);
    SetPicture(picture, bitmap, kPictureKeyGreen);
}

void AdjustmentForm::CreateControls() {
    HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                window_, nullptr, instance_, nullptr);
    items_[ToolTips] = tips;

    // The page control sits where the skin places it, hidden until the opening has finished.
    HWND pages =
        Add(PageControl, WC_TABCONTROLA, "", WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_MULTILINE | WS_TABSTOP,
            412, 72, 325, 320, window_);
    const char* tabCaptions[] = {"Main Controls", " Music FX ", "About "};
    for (int i = 0; i < 3; ++i) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(tabCaptions[i]);
        SendMessageA(pages, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
    }
    RECT area;
    GetClientRect(pages, &area);
    SendMessageA(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const FormItem sheets[] = {MainSheet, SoundSheet, AboutSheet};
    for (FormItem sheet : sheets) {
        Add(sheet, kContainerClass, "", WS_CLIPSIBLINGS, area.left, area.top, area.right - area.left,
            area.bottom - area.top, pages, nullptr, WS_EX_CONTROLPARENT);
    }
    CreateMainPage(Item(MainSheet));
    CreateSoundPage(Item(SoundSheet));
    CreateAboutPage(Item(AboutSheet));
    // The sound page gets its final caption once the pages exist.
    TCITEMA soundTab{};
    soundTab.mask = TCIF_TEXT;
    soundTab.pszText = const_cast<char*>(" Music and Sound FX ");
    SendMessageA(pages, TCM_SETITEMA, 1, reinterpret_cast<LPARAM>(&soundTab));

    // Buttons: Verdana 10, with hints.
    Add(OkButton, WC_BUTTONA, "O&k", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 464, 490, 95, 25, window_,
        buttonFont_.Get());
    Add(CancelButton, WC_BUTTONA, "&Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 564, 490, 95, 25,
        window_, buttonFont_.Get());
    Add(ApplyButton, WC_BUTTONA, "&Apply", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 664, 490,
        95, 25, window_, buttonFont_.Get());
    Add(RestoreButton, WC_BUTTONA, "&Restore\rDefaults",
        WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | BS_MULTILINE, 564, 428, 95, 57, window_,
        buttonFont_.Get());
    Add(HelpButton, WC_BUTTONA, "&Help", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 664, 428, 95, 57, window_,
        buttonFont_.Get());
    AddHint(OkButton, " Apply and Exit Settings ");
    AddHint(CancelButton, " Discard All Settings and Exit ");
    AddHint(ApplyButton, " Apply All Settings and Save it ( not Exit )");
    AddHint(RestoreButton, " This is the most light way to Restore Defaults ");
    AddHint(HelpButton, " Click here to get Help ");

    // The links box, placed beside the Restore button with its top and height.
    HWND linksBox = Add(LinksBox, kContainerClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 150, 428, 413, 57,
                        window_, nullptr, WS_EX_CONTROLPARENT);
    SetContainerLook(linksBox, kMoneyGreen, false);
    HWND links = Add(LinksGroup, kGlGroupBoxClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 4, 2, 405, 52, linksBox,
                     nullptr, WS_EX_CONTROLPARENT);
    Add(HomeCaptionLabel, WC_STATICA, "Home :", WS_VISIBLE, 10, 18, 70, 14, links);
    Add(HomeLinkLabel, WC_STATICA, "", WS_VISIBLE | SS_NOTIFY, 84, 18, 316, 14, links, linkFont_.Get());
    Add(SupportCaptionLabel, WC_STATICA, "Support :", WS_VISIBLE, 10, 34, 70, 14, links);
    Add(SupportLinkLabel, WC_STATICA, "", WS_VISIBLE | SS_NOTIFY, 84, 34, 316, 14, links, linkFont_.Get());
    Subclass(HomeLinkLabel, RoleOverHome | RoleHandCursor);
    Subclass(SupportLinkLabel, RoleOverSupport | RoleHandCursor);
    Subclass(LinksBox, RoleOverLinks);
    Subclass(LinksGroup, RoleOverLinks);

    Add(MonitoringStrip, kGlGroupBoxClass, "", WS_VISIBLE, 43, 303, 317, 37, window_);
    Subclass(MonitoringStrip, RoleOverLinks);

    // The logo opens the home page; pure green around its crest lets the skin show through.
    AddPicture(LogoPicture, LoadPicture(instance_, "Main_Logo_Image"), 64, 393, 81, 94, window_);
    Subclass(LogoPicture, RoleOpensHome | RoleHandCursor);
    AddHint(LogoPicture, " Click to check out other super screen savers! ");
}

void AdjustmentForm::CreateMainPage(HWND page) {
    HWND options = Add(OptionsGroup, kGlGroupBoxClass,
                       " Options                                                                   ",
                       WS_VISIBLE | WS_CLIPCHILDREN, 2, 4, 314, 96, page, nullptr, WS_EX_CONTROLPARENT);
    Add(ExitOnMouseMoveBox, WC_BUTTONA, "Exit on mouse move", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 15, 23,
        200, 17, options);
    Add(ShowFpsBox, WC_BUTTONA, "Show FPS", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 15, 48, 200, 17, options);
    Add(ShowClockBox, WC_BUTTONA, "Show Time (Clock)", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 15, 75, 200, 17,
        options);
    for (FormItem box : {ExitOnMouseMoveBox, ShowFpsBox, ShowClockBox}) {
        Subclass(box, RoleOptionsFocus);
    }

    HWND camera = Add(CameraSpeedGroup, kGlGroupBoxClass,
                      " Camera speed mode                                               ",
                      WS_VISIBLE | WS_CLIPCHILDREN, 2, 104, 314, 184, page, nullptr, WS_EX_CONTROLPARENT);
    HWND arrows = Add(CameraSpeedArrows, UPDOWN_CLASSA, "", WS_VISIBLE | WS_TABSTOP, 80, 36, 53, 121, camera);
    // The arrows draw unthemed and keep their design size (the control narrows itself to the usual 16
    // pixels).
    SetWindowTheme(arrows, L" ", L" ");
    SetWindowPos(arrows, nullptr, 80, 36, 53, 121, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(arrows, UDM_SETRANGE32, settings::UpDown::kMin, settings::UpDown::kMax);
    UDACCEL step{0, settings::UpDown::kIncrement};
    SendMessageA(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    HWND speed = Add(CameraSpeedIndicator, kGlProgressBarClass, "", WS_VISIBLE, 168, 22, 73, 155, camera,
                     boldFont_.Get());
    SetGlColours(speed, {RGB(0, 0, 160), RGB(120, 200, 255), Gradient::Vertical});
}

void AdjustmentForm::CreateSoundPage(HWND page) {
    HWND mutes = Add(MuteGroup, kGlGroupBoxClass, " Music and Sound FX effects Control  ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 2, 2, 217, 52, page, nullptr, WS_EX_CONTROLPARENT);
    Add(MuteMusicBox, WC_BUTTONA, "MUTE Main Music Theme", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 6, 17, 200,
        16, mutes);
    Add(MuteSoundFxBox, WC_BUTTONA, "MUTE all Sound FX Effects", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 6, 33,
        200, 16, mutes);

    struct VolumeItems {
        FormItem group, bar, readout, indicator, max, label;
        const char *caption, *labelText;
        int left, width;
    };
    const VolumeItems volumes[] = {
        {MusicVolumeGroup, MusicVolumeSlider, MusicVolumeReadout, MusicVolumeIndicator, MusicMaxLabel,
         MusicVolumeLabel, " Music Volume Control           ", "Music volume", 2, 156},
        {SoundFxVolumeGroup, SoundFxVolumeSlider, SoundFxVolumeReadout, SoundFxVolumeIndicator,
         SoundFxMaxLabel, SoundFxVolumeLabel, " Sound FX Volume Control     ", "SoundFX volume", 158, 162},
    };
    for (const VolumeItems& v : volumes) {
        HWND group = Add(v.group, kGlGroupBoxClass, v.caption, WS_VISIBLE | WS_CLIPCHILDREN, v.left, 58,
                         v.width, 227, page, nullptr, WS_EX_CONTROLPARENT);
        Add(v.label, WC_STATICA, v.labelText, WS_VISIBLE | SS_NOTIFY, 8, 20, 110, 14, group, linkFont_.Get());
        Subclass(v.label, RoleHandCursor);
        AddHint(v.label, " Click to Restore Defaults! ");
        Add(v.max, WC_STATICA, "Max", WS_VISIBLE, 44, 36, 30, 13, group);
        HWND bar = Add(v.bar, TRACKBAR_CLASSA, "",
                       WS_VISIBLE | WS_TABSTOP | TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_FIXEDLENGTH |
                           TBS_ENABLESELRANGE,
                       44, 50, 27, 170, group);
        SendMessageA(bar, TBM_SETRANGEMIN, FALSE, settings::TrackBar::kMin);
        SendMessageA(bar, TBM_SETRANGEMAX, FALSE, settings::TrackBar::kMax);
        SendMessageA(bar, TBM_SETPOS, TRUE, 50);
        Subclass(v.bar, RoleVolumeFocus);
        Add(v.readout, WC_STATICA, "0", WS_VISIBLE, 78, 205, 34, 14, group, boldFont_.Get());
        HWND indicator = Add(v.indicator, kGlProgressBarClass, "progress...[%d%%]", WS_VISIBLE, v.width - 36,
                             16, 25, 206, group);
        SetGlPercent(indicator, 50);
        SetGlColours(indicator, {RGB(0, 128, 0), RGB(255, 255, 0), Gradient::Vertical});
    }

    // Decoration: two pictures beside the mute boxes and one in each volume group, between its slider and
    // indicator. The third shows a copy of the second's picture.
    constexpr int kMusicPictureSize = 48;
    HBITMAP second = LoadPicture(instance_, "Image_Music2");
    auto copyOf = [](HBITMAP bitmap) {
        return bitmap != nullptr
                   ? static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                   : nullptr;
    };
    AddPicture(MuteMusicPicture, LoadPicture(instance_, "Image_Music1"), 221, 4, kMusicPictureSize,
               kMusicPictureSize, page);
    AddPicture(MuteSoundFxPicture, second, 268, 4, kMusicPictureSize, kMusicPictureSize, page);
    AddPicture(MusicGroupPicture, copyOf(second), 72, 100, kMusicPictureSize, kMusicPictureSize,
               Item(MusicVolumeGroup));
    AddPicture(SoundFxGroupPicture, LoadPicture(instance_, "Image_Music4"), 75, 100, kMusicPictureSize,
               kMusicPictureSize, Item(SoundFxVolumeGroup));
}

void AdjustmentForm::CreateAboutPage(HWND page) {
    HWND frame = Add(AboutGroup, kContainerClass, " About and Useful info ", WS_VISIBLE | WS_CLIPCHILDREN, 3,
                     5, 310, 284, page, nullptr, WS_EX_CONTROLPARENT);
    SetContainerLook(frame, kNoColour, true);

    HWND major = Add(ProductPanel, kContainerClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 7, 20, 298, 61, frame,
                     nullptr, WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME);
    HWND bevel = Add(ProductBevel, kGlBevelClass, "", WS_VISIBLE, 62, 2, 228, 52, major);
    SetGlColours(bevel, {RGB(160, 200, 240), GetSysColor(COLOR_WINDOW), Gradient::Rectangular});
    // The three pictures of the page are the skin's own art, each drawn in its place at its full size.
    AddPicture(ProductIcon, LoadPicture(instance_, "Image4"), 2, 0, 54, 58, major);
    Add(ProductNameLabel, WC_STATICA, "Frostvale 3D ScreenSaver", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 70,
        16, 212, 20, major, boldFont_.Get());

    HWND clock = Add(ClockGroup, kGlGroupBoxClass, " Current time                  ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 7, 82, 154, 50, frame);
    Add(ClockLabel, WC_STATICA, " 00:00:00 ", WS_VISIBLE | SS_NOTIFY | SS_CENTER, 6, 22, 142, 22, clock,
        clockFont_.Get());
    AddHint(ClockLabel,
            "\xD2\xE5\xEA\xF3\xF9\xE5\xE5 \xE2\xF0\xE5\xEC\xFF"); // "current time" in Russian (1251)

    HWND today = Add(TodayGroup, kGlGroupBoxClass, " TODAY is                           ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 160, 82, 145, 50, frame, nullptr, WS_EX_CONTROLPARENT);
    Add(TodayPicker, DATETIMEPICK_CLASSA, "", WS_VISIBLE | WS_TABSTOP, 8, 20, 129, 24, today, boldFont_.Get(),
        WS_EX_RTLREADING);
    DressDatePicker(Item(TodayPicker), kDatePickerCream, kDatePickerTeal);
    AddHint(TodayPicker, "\xCA\xE0\xEA\xEE\xE9 \xF1\xE5\xE3\xEE\xE4\xED\xFF \xE4\xE5\xED\xFC ...");

    HWND cpu = Add(CpuGroup, kGlGroupBoxClass, " Processor Speed info       ", WS_VISIBLE | WS_CLIPCHILDREN,
                   7, 135, 154, 70, frame);
    AddPicture(CpuIcon, LoadPicture(instance_, "Image6"), 6, 24, 32, 32, cpu);
    Add(CpuSpeedCaption, WC_STATICA, "CPU speed :", WS_VISIBLE, 46, 24, 100, 14, cpu);
    Add(CpuSpeedLabel, WC_STATICA, "000", WS_VISIBLE, 46, 42, 100, 14, cpu, boldFont_.Get());

    // Drawn over the page with its green background left out; the bitmap comes on the page's first visit.
    AddPicture(MoleculePicture, nullptr, 184, 128, 100, 85, frame);

    HWND video = Add(VideoGroup, kGlGroupBoxClass,
                     " Video Card Info                                                  ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 7, 212, 158, 65, frame);
    AddPicture(VideoIcon, LoadPicture(instance_, "Image9"), 6, 22, 32, 32, video);
    Add(VideoMemoryCaption, WC_STATICA, "Video memory :", WS_VISIBLE, 46, 22, 108, 14, video);
    Add(VideoMemoryLabel, WC_STATICA, "000", WS_VISIBLE, 46, 40, 108, 14, video, boldFont_.Get());

    HWND memory = Add(MemoryGroup, kGlGroupBoxClass, " Global RAM info           ",
                      WS_VISIBLE | WS_CLIPCHILDREN, 163, 212, 142, 65, frame);
    Add(MemoryLoadCaption, WC_STATICA, "Memory load :", WS_VISIBLE, 6, 22, 84, 14, memory);
    Add(MemoryLoadLabel, WC_STATICA, "000", WS_VISIBLE, 92, 22, 46, 14, memory, boldFont_.Get());
    Add(MemoryTotalCaption, WC_STATICA, "Total :", WS_VISIBLE, 6, 42, 84, 14, memory);
    Add(MemoryTotalLabel, WC_STATICA, "000", WS_VISIBLE, 72, 42, 66, 14, memory, boldFont_.Get());

    for (FormItem picture : {MoleculePicture, CpuIcon, VideoIcon}) {
        Subclass(picture, RoleOpensHome | RoleHandCursor);
    }
}

void AdjustmentForm::Show() {
    ShowWindow(window_, SW_SHOW);
}

void AdjustmentForm::OpeningFinish() {
    if (opened_ || model_->Hidden()) {
        return;
    }
    opened_ = true;
    model_->OpeningFinish();
    InvalidateRect(window_, nullptr, TRUE);
    ControlsInit();
    Sync();
}

void AdjustmentForm::ControlsInit() {
    for (FormItem id : {MusicVolumeSlider, SoundFxVolumeSlider}) {
        HWND bar = Item(id);
        SendMessageA(bar, TBM_SETTHUMBLENGTH, 20, 0);
        // No selection band: the style bit goes.
        SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) & ~TBS_ENABLESELRANGE);
        SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    for (FormItem id : {MusicVolumeIndicator, SoundFxVolumeIndicator}) {
        SetWindowTextA(Item(id), "");
    }
    for (FormItem id : {MusicVolumeIndicator, SoundFxVolumeIndicator, CameraSpeedIndicator}) {
        SetGlReverse(Item(id), true);
    }
    // The first page, chosen without a page-change event.
    SendMessageA(Item(PageControl), TCM_SETCURSEL, 0, 0);
    SelectPage(0);
}

void AdjustmentForm::SelectPage(int index) {
    const FormItem sheets[] = {MainSheet, SoundSheet, AboutSheet};
    for (int i = 0; i < 3; ++i) {
        ShowWindow(Item(sheets[i]), i == index ? SW_SHOWNA : SW_HIDE);
    }
}

bool AdjustmentForm::PreTranslate(MSG& message) {
    if (window_ == nullptr || !IsWindowVisible(window_)) {
        return false;
    }
    // F1 and Esc belong to the whole form: they work whichever of its windows has the focus, the form
    // itself included (as after a click on the skin, when no control has the focus).
    if (message.message == WM_KEYDOWN && (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
        if (model_->KeyDown(static_cast<int>(message.wParam))) {
            Sync();
            return true;
        }
    }
    return IsDialogMessageA(window_, &message) != FALSE;
}

void AdjustmentForm::HideWindow() {
    ShowWindow(window_, SW_HIDE);
}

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

LRESULT CALLBACK AdjustmentForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<AdjustmentForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return self->Handle(message, wparam, lparam);
}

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
    case WM_VSCROLL: {
        auto control = reinterpret_cast<HWND>(lparam);
        const int position = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
        if (control == Item(MusicVolumeSlider)) {
            model_->SetVolumePosition(VolumeChannel::Music, position);
        } else if (control == Item(SoundFxVolumeSlider)) {
            model_->SetVolumePosition(VolumeChannel::SoundFX, position);
        }
        Sync();
        return 0;
    }
    case WM_TIMER:
        OnTimer(wparam);
        Sync();
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnColourStatic(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND: {
        // The dialog colour with the two top lines; a skin paints its own background instead.
        HDC dc = reinterpret_cast<HDC>(wparam);
        RECT client;
        GetClientRect(window_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        DrawTopLineBevel(dc, kUpperTopLine);
        DrawTopLineBevel(dc, kLowerTopLine);
        return 1;
    }
    case WM_SHOWWINDOW:
        if (wparam && firstShow_) {
            firstShow_ = false;
            PostMessageA(window_, kMessageOpened, 0, 0);
        } else if (!wparam) {
            model_->FormHide();
            Sync();
        }
        break;
    case kMessageOpened:
        hooks_.firstShow(*this);
        return 0;
    case WM_CLOSE:
        model_->CloseQuery();
        Sync();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wparam, lparam);
}

void AdjustmentForm::OnCommand(int id, int code) {
    AdjustmentModel& m = *model_;
    settings::AdjustmentControls& c = m.Controls();
    auto toggle = [&](settings::CheckBox& box) { m.SetChecked(box, !box.Checked()); };
    const bool clicked = code == BN_CLICKED; // also STN_CLICKED, which has the same value
    if (!clicked) {
        return;
    }
    switch (id) {
    case OkButton:
        m.OkClick();
        break;
    case CancelButton:
        m.CancelClick();
        break;
    case ApplyButton:
        m.ApplyClick();
        break;
    case RestoreButton:
        m.RestoreClick();
        break;
    case HelpButton:
        m.HelpClick();
        break;
    case ExitOnMouseMoveBox:
        toggle(c.exitOnMouseMoveBox);
        break;
    case ShowFpsBox:
        toggle(c.showFpsBox);
        break;
    case ShowClockBox:
        toggle(c.showClockBox);
        break;
    case MuteMusicBox:
        toggle(c.muteMusicBox);
        break;
    case MuteSoundFxBox:
        toggle(c.muteSoundFxBox);
        break;
    case MusicVolumeLabel:
        m.VolumeLabelClick(VolumeChannel::Music);
        break;
    case SoundFxVolumeLabel:
        m.VolumeLabelClick(VolumeChannel::SoundFX);
        break;
    case SupportLinkLabel:
        m.SupportClick();
        break;
    case HomeLinkLabel:
        m.HomeClick();
        break;
    default:
        break;
    }
}

LRESULT AdjustmentForm::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == Item(CameraSpeedArrows) && header.code == UDN_DELTAPOS) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        model_->CameraSpeedArrowClick(change.iDelta > 0 ? Arrow::Up : Arrow::Down);
        return TRUE; // the model moved the arrows' position itself
    }
    if (header.hwndFrom == Item(PageControl) && header.code == TCN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageA(Item(PageControl), TCM_GETCURSEL, 0, 0));
        SelectPage(index);
        if (index == 2) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT)); // the first visit measures for about half a second
        }
        model_->PageChange(index == 0 ? Page::Main : index == 1 ? Page::Sound : Page::About);
        return 0;
    }
    return 0;
}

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
        SetTextColor(dc, RGB(0, 0, 255));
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

void AdjustmentForm::OnTimer(UINT_PTR id) {
    switch (id) {
    case kTimerSpeedUp:
        model_->UpTimerTick();
        break;
    case kTimerSpeedDown:
        model_->DownTimerTick();
        break;
    case kTimerClock:
        model_->ClockTick();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK AdjustmentForm::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                              UINT_PTR roles, DWORD_PTR self) {
    auto* form = reinterpret_cast<AdjustmentForm*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProc, roles);
    } else {
        form->HandleSubclassed(message, roles);
    }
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
    if (message == WM_SETFOCUS && (roles & RoleOptionsFocus)) {
        m.OptionsFocusEnter();
    } else if (message == WM_SETFOCUS && (roles & RoleVolumeFocus)) {
        m.VolumeGroupFocusEnter();
    } else if (message == WM_MOUSEMOVE && (roles & RoleOverHome)) {
        m.MouseOverHome();
    } else if (message == WM_MOUSEMOVE && (roles & RoleOverSupport)) {
        m.MouseOverSupport();
    } else if (message == WM_MOUSEMOVE && (roles & RoleOverLinks)) {
        m.MouseOverLinksBox();
    } else if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) &&
               (roles & RoleOpensHome)) {
        m.LogoMouseDown();
    } else {
        reported = false;
    }
    if (reported) {
        Sync();
    }
}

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
    if (window_ == nullptr || Item(LogoPicture) == nullptr) {
        return;
    }
    AdjustmentModel& m = *model_;
    const settings::AdjustmentControls& c = m.Controls();

    EnableWindow(Item(ApplyButton), m.ApplyEnabled());
    EnableWindow(Item(RestoreButton), m.RestoreEnabled());
    ShowIfChanged(Item(PageControl), m.PagesVisible());

    struct Box {
        FormItem id;
        const settings::CheckBox& box;
    };
    for (const Box& b : {Box{ExitOnMouseMoveBox, c.exitOnMouseMoveBox}, Box{ShowFpsBox, c.showFpsBox},
                         Box{ShowClockBox, c.showClockBox}, Box{MuteMusicBox, c.muteMusicBox},
                         Box{MuteSoundFxBox, c.muteSoundFxBox}}) {
        const WPARAM state = b.box.Checked() ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageA(Item(b.id), BM_GETCHECK, 0, 0)) != state) {
            SendMessageA(Item(b.id), BM_SETCHECK, state, 0);
        }
    }

    struct Volume {
        VolumeChannel channel;
        const settings::TrackBar& bar;
        const settings::Label& readout;
        FormItem barId, readoutId, indicatorId, groupId;
    };
    for (const Volume& v :
         {Volume{VolumeChannel::Music, c.musicVolumeSlider, c.musicVolumeReadout, MusicVolumeSlider,
                 MusicVolumeReadout, MusicVolumeIndicator, MusicVolumeGroup},
          Volume{VolumeChannel::SoundFX, c.soundFxVolumeSlider, c.soundFxVolumeReadout, SoundFxVolumeSlider,
                 SoundFxVolumeReadout, SoundFxVolumeIndicator, SoundFxVolumeGroup}}) {
        if (SendMessageA(Item(v.barId), TBM_GETPOS, 0, 0) != v.bar.Position()) {
            SendMessageA(Item(v.barId), TBM_SETPOS, TRUE, v.bar.Position());
        }
        SetTextIfChanged(Item(v.readoutId), v.readout.Caption());
        SetGlPercent(Item(v.indicatorId), m.Volume(v.channel).indicatorPercent);
        ShowIfChanged(Item(v.groupId), m.Volume(v.channel).groupVisible);
    }

    HWND speed = Item(CameraSpeedIndicator);
    SetGlPercent(speed, c.cameraSpeedIndicator.Percent());
    SetTextIfChanged(speed, c.cameraSpeedIndicator.Caption());
    if (SendMessageA(Item(CameraSpeedArrows), UDM_GETPOS32, 0, 0) != c.cameraSpeedArrows.Position()) {
        SendMessageA(Item(CameraSpeedArrows), UDM_SETPOS32, 0, c.cameraSpeedArrows.Position());
    }
    SyncTimer(kTimerSpeedUp, m.Speed().upTimer && !m.Hidden(), kSpeedTimerMs);
    SyncTimer(kTimerSpeedDown, m.Speed().downTimer && !m.Hidden(), kSpeedTimerMs);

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
    if (about.Date().year != 0) {
        SYSTEMTIME shown{};
        const bool valid = SendMessageA(Item(TodayPicker), DTM_GETSYSTEMTIME, 0,
                                        reinterpret_cast<LPARAM>(&shown)) == GDT_VALID;
        if (!valid || shown.wYear != about.Date().year || shown.wMonth != about.Date().month ||
            shown.wDay != about.Date().day) {
            SYSTEMTIME date{};
            date.wYear = static_cast<WORD>(about.Date().year);
            date.wMonth = static_cast<WORD>(about.Date().month);
            date.wDay = static_cast<WORD>(about.Date().day);
            SendMessageA(Item(TodayPicker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
        }
    }
    if (about.PictureLoaded() && GetPicture(Item(MoleculePicture)) == nullptr) {
        SetPicture(Item(MoleculePicture), LoadPicture(instance_, "Molecula3C_ANE01"), kPictureKeyGreen);
    }
}

} // namespace dialog::win32
