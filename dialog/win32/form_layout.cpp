// The settings window's layout: every control with its class, caption, style, place and font, created in
// the order that gives the pages their tab order and stacking; the fonts; the hints; the pictures.
#include "dialog/win32/adjustment_form.h"

#include "dialog/win32/date_picker_look.h"
#include "dialog/win32/form_layout.h"
#include "dialog/win32/picture_control.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <stdexcept>

namespace dialog::win32 {

namespace {

HFONT MakeFont(int height, int weight, bool italic, bool underline) {
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Verdana");
}

} // namespace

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
    SendMessageA(arrows, UDM_SETRANGE32, settings::kSpeedArrowsMin, settings::kSpeedArrowsMax);
    UDACCEL step{0, settings::kSpeedArrowsStep};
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
        SendMessageA(bar, TBM_SETRANGEMIN, FALSE, settings::kVolumeSliderMin);
        SendMessageA(bar, TBM_SETRANGEMAX, FALSE, settings::kVolumeSliderMax);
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

} // namespace dialog::win32
