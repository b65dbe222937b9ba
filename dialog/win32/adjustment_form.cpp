#include "adjustment_form.h"
#include "window_class.h"

#include "date_picker_look.h"
#include "picture_control.h"

#include <commctrl.h>
#include <shellapi.h>

#include <stdexcept>

namespace dialog::win32 {

namespace {

constexpr UINT Message_Opened = WM_APP + 1;
constexpr UINT_PTR Timer_Speed_Up = 1;   // glProgressBar_UP_Timer
constexpr UINT_PTR Timer_Speed_Down = 2; // glProgressBar_DOWN_Timer
constexpr UINT_PTR Timer_Clock = 3;      // Current_Timer
constexpr UINT Speed_Timer_Ms = 1;
constexpr UINT Clock_Timer_Ms = 1000;

// What a subclassed control reports besides its own behaviour.
enum Role : UINT_PTR {
    Role_Keys = 1,          // F1 and Esc reach FormKeyDown
    Role_Options_Focus = 2, // CheckBox_ExitMouseEnter
    Role_Volume_Focus = 4,  // glGroupBox_MusicSelectEnter
    Role_Over_Home = 8,     // Label14MouseMove
    Role_Over_Support = 16, // Label13MouseMove
    Role_Over_Links = 32,   // SpecialFX_GroupBoxMouseMove
    Role_Opens_Home = 64,   // Main_Logo_ImageMouseDown
    Role_Hand_Cursor = 128,
};

constexpr COLORREF Money_Green = RGB(192, 220, 192);

COLORREF To_Colorref(Rgb colour) {
    return RGB(colour.Red, colour.Green, colour.Blue);
}

void Set_Text_If_Changed(HWND window, const std::string& text) {
    char current[512];
    GetWindowTextA(window, current, sizeof current);
    if (text != current) {
        SetWindowTextA(window, text.c_str());
    }
}

void Show_If_Changed(HWND window, bool visible) {
    // The style bit, not IsWindowVisible: a control on a hidden page keeps its own visibility.
    if (((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

HFONT Make_Font(int height, int weight, bool italic, bool underline) {
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Verdana");
}

int Show_Command(Show_Mode mode) {
    switch (mode) {
    case Show_Mode::Hide:
        return SW_HIDE;
    case Show_Mode::Maximized:
        return SW_SHOWMAXIMIZED;
    case Show_Mode::Normal:
        break;
    }
    return SW_SHOWNORMAL;
}

Form_Hooks With_Defaults(Form_Hooks hooks) {
    if (!hooks.Open_Document) {
        hooks.Open_Document = [](HWND owner, const std::string& target, int show) {
            ShellExecuteA(owner, "Open", target.c_str(), nullptr, nullptr, show);
        };
    }
    if (!hooks.Show_Error) {
        hooks.Show_Error = [](HWND owner, const std::string& message) {
            MessageBoxA(owner, message.c_str(), Application_Title, MB_OK | MB_ICONERROR);
        };
    }
    if (!hooks.Terminate) {
        hooks.Terminate = [] { PostQuitMessage(0); };
    }
    if (!hooks.First_Show) {
        hooks.First_Show = [](Adjustment_Form& form) { form.Opening_Finish(); };
    }
    return hooks;
}

void Register_Form_Class(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(100));
    wc.lpszClassName = Form_Class;
    if (!Register_Class_Once(wc)) {
        throw std::runtime_error("The settings window class cannot be registered");
    }
}

} // namespace

Adjustment_Form::Adjustment_Form(Form_Setup setup)
    : instance_(setup.Instance != nullptr ? setup.Instance : GetModuleHandleA(nullptr)),
      hooks_(With_Defaults(std::move(setup.Hooks))) {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                   ICC_DATE_CLASSES | ICC_STANDARD_CLASSES |
                                                   ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    Register_Gl_Classes(instance_);
    Register_Picture_Class(instance_);
    Register_Form_Class(instance_, Window_Proc);

    System_Info* info = setup.Info;
    if (info == nullptr) {
        own_info_ = std::make_unique<Win32_System_Info>(nullptr);
        info = own_info_.get();
    }
    model_ = std::make_unique<Adjustment_Model>(static_cast<Dialog_Host&>(*this), *setup.Store,
                                                std::move(setup.Files), std::move(setup.Paths), *info);
    Create_Fonts();

    // Placed in the middle of the work area at its final size.
    RECT work{0, 0, 800, 600};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + (work.right - work.left - Final_Width) / 2;
    const int top = work.top + (work.bottom - work.top - Final_Height) / 2;
    window_ = CreateWindowExA(WS_EX_CONTROLPARENT, Form_Class, Form_Caption,
                              WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CLIPCHILDREN, left, top, Final_Width,
                              Final_Height, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) {
        throw std::runtime_error("The settings window cannot be created");
    }
    if (own_info_) {
        own_info_->Set_Owner(window_);
    }
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(form_font_), FALSE);
    Create_Controls();
    Sync();
}

Adjustment_Form::~Adjustment_Form() {
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(form_font_), static_cast<HGDIOBJ>(button_font_),
                           static_cast<HGDIOBJ>(link_font_), static_cast<HGDIOBJ>(bold_font_),
                           static_cast<HGDIOBJ>(clock_font_), static_cast<HGDIOBJ>(money_green_)}) {
        if (object != nullptr) {
            DeleteObject(object);
        }
    }
}

HWND Adjustment_Form::Item(Form_Item item) const {
    auto found = items_.find(item);
    return found != items_.end() ? found->second : nullptr;
}

void Adjustment_Form::Create_Fonts() {
    form_font_ = Make_Font(-11, FW_NORMAL, false, false);   // Verdana 8
    button_font_ = Make_Font(-13, FW_NORMAL, false, false); // Verdana 10
    link_font_ = Make_Font(-11, FW_NORMAL, false, true);
    bold_font_ = Make_Font(-11, FW_BOLD, false, false);
    clock_font_ = Make_Font(-16, FW_BOLD, false, false);
    money_green_ = CreateSolidBrush(Money_Green);
}

HWND Adjustment_Form::Add(Form_Item id, const char* window_class, const char* text, DWORD style, int x, int y,
                          int width, int height, HWND parent, HFONT font, DWORD ex_style) {
    HWND control =
        CreateWindowExA(ex_style, window_class, text, WS_CHILD | style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (control == nullptr) {
        throw std::runtime_error(std::string("The control ") + window_class + " cannot be created");
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font : form_font_), FALSE);
    items_[id] = control;
    return control;
}

void Adjustment_Form::Subclass(Form_Item id, UINT_PTR roles) {
    SetWindowSubclass(Item(id), Subclass_Proc, roles, reinterpret_cast<DWORD_PTR>(this));
}

void Adjustment_Form::Add_Hint(HWND control, const char* hint) {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(hint);
    SendMessageA(Item(Tool_Tips), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Adjustment_Form::Add_Picture(Form_Item id, HBITMAP bitmap, int x, int y, int width, int height,
                                  HWND parent) {
    HWND picture = Add(id, Picture_Class, "", WS_VISIBLE, x, y, width, height, parent);
    Set_Picture(picture, bitmap, Picture_Key_Green);
}

void Adjustment_Form::Create_Controls() {
    HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                window_, nullptr, instance_, nullptr);
    items_[Tool_Tips] = tips;

    // The page control sits where the skin places it, hidden until the opening has finished.
    HWND pages =
        Add(Page_Control, WC_TABCONTROLA, "", WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_MULTILINE | WS_TABSTOP,
            412, 72, 325, 320, window_);
    const char* tab_captions[] = {"Main Controls", " Music FX ", "About "};
    for (int i = 0; i < 3; ++i) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(tab_captions[i]);
        SendMessageA(pages, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
    }
    RECT area;
    GetClientRect(pages, &area);
    SendMessageA(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const Form_Item sheets[] = {TabSheet_Main, TabSheet_Sound, TabSheet_About};
    for (Form_Item sheet : sheets) {
        Add(sheet, Container_Class, "", WS_CLIPSIBLINGS, area.left, area.top, area.right - area.left,
            area.bottom - area.top, pages, nullptr, WS_EX_CONTROLPARENT);
    }
    Create_Main_Page(Item(TabSheet_Main));
    Create_Sound_Page(Item(TabSheet_Sound));
    Create_About_Page(Item(TabSheet_About));
    // FormCreate gives the sound page its final caption.
    TCITEMA sound_tab{};
    sound_tab.mask = TCIF_TEXT;
    sound_tab.pszText = const_cast<char*>(" Music and Sound FX ");
    SendMessageA(pages, TCM_SETITEMA, 1, reinterpret_cast<LPARAM>(&sound_tab));

    // Buttons: Verdana 10, with hints.
    Add(OK_BitBtn, WC_BUTTONA, "O&k", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 464, 490, 95, 25, window_,
        button_font_);
    Add(Cancel_BitBtn, WC_BUTTONA, "&Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 564, 490, 95, 25,
        window_, button_font_);
    Add(Apply_BitBtn, WC_BUTTONA, "&Apply", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 664, 490,
        95, 25, window_, button_font_);
    Add(Restore_BitBtn, WC_BUTTONA, "&Restore\rDefaults",
        WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | BS_MULTILINE, 564, 428, 95, 57, window_,
        button_font_);
    Add(Help_BitBtn, WC_BUTTONA, "&Help", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 664, 428, 95, 57, window_,
        button_font_);
    for (Form_Item button : {OK_BitBtn, Cancel_BitBtn, Apply_BitBtn, Restore_BitBtn, Help_BitBtn}) {
        Subclass(button, Role_Keys);
    }
    Add_Hint(OK_BitBtn, " Apply and Exit Settings ");
    Add_Hint(Cancel_BitBtn, " Discard All Settings and Exit ");
    Add_Hint(Apply_BitBtn, " Apply All Settings and Save it ( not Exit )");
    Add_Hint(Restore_BitBtn, " This is the most light way to Restore Defaults ");
    Add_Hint(Help_BitBtn, " Click here to get Help ");

    // The links box, placed beside the Restore button with its top and height.
    HWND links_box = Add(SpecialFX_GroupBox, Container_Class, "", WS_VISIBLE | WS_CLIPCHILDREN, 150, 428, 413,
                         57, window_, nullptr, WS_EX_CONTROLPARENT);
    Set_Container_Look(links_box, Money_Green, false);
    HWND links = Add(glGroupBox_Links, Gl_Group_Box_Class, "", WS_VISIBLE | WS_CLIPCHILDREN, 4, 2, 405, 52,
                     links_box, nullptr, WS_EX_CONTROLPARENT);
    Add(Label12, WC_STATICA, "Home :", WS_VISIBLE, 10, 18, 70, 14, links);
    Add(Label14, WC_STATICA, "", WS_VISIBLE | SS_NOTIFY, 84, 18, 316, 14, links, link_font_);
    Add(Label11, WC_STATICA, "Support :", WS_VISIBLE, 10, 34, 70, 14, links);
    Add(Label13, WC_STATICA, "", WS_VISIBLE | SS_NOTIFY, 84, 34, 316, 14, links, link_font_);
    Subclass(Label14, Role_Over_Home | Role_Hand_Cursor);
    Subclass(Label13, Role_Over_Support | Role_Hand_Cursor);
    Subclass(SpecialFX_GroupBox, Role_Over_Links);
    Subclass(glGroupBox_Links, Role_Over_Links);

    Add(glGroupBox_Channels_Monitoring, Gl_Group_Box_Class, "", WS_VISIBLE, 43, 303, 317, 37, window_);
    Subclass(glGroupBox_Channels_Monitoring, Role_Over_Links);

    // The logo opens the home page; pure green around its crest lets the skin show through.
    Add_Picture(Main_Logo_Image, Load_Picture(instance_, "Main_Logo_Image"), 64, 393, 81, 94, window_);
    Subclass(Main_Logo_Image, Role_Opens_Home | Role_Hand_Cursor);
    Add_Hint(Main_Logo_Image, " Click to check out other super screen savers! ");
}

void Adjustment_Form::Create_Main_Page(HWND page) {
    HWND options = Add(glGroupBox_Video_Options, Gl_Group_Box_Class,
                       " Options                                                                   ",
                       WS_VISIBLE | WS_CLIPCHILDREN, 2, 4, 314, 96, page, nullptr, WS_EX_CONTROLPARENT);
    Add(CheckBox_ExitMouse, WC_BUTTONA, "Exit on mouse move", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 15, 23,
        200, 17, options);
    Add(CheckBox_FPS, WC_BUTTONA, "Show FPS", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 15, 48, 200, 17,
        options);
    Add(CheckBox_Time, WC_BUTTONA, "Show Time (Clock)", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 15, 75, 200,
        17, options);
    for (Form_Item box : {CheckBox_ExitMouse, CheckBox_FPS, CheckBox_Time}) {
        Subclass(box, Role_Keys | Role_Options_Focus);
    }

    HWND camera = Add(glGroupBox_Camera_Speed, Gl_Group_Box_Class,
                      " Camera speed mode                                               ",
                      WS_VISIBLE | WS_CLIPCHILDREN, 2, 104, 314, 184, page, nullptr, WS_EX_CONTROLPARENT);
    HWND arrows = Add(UpDown1, UPDOWN_CLASSA, "", WS_VISIBLE | WS_TABSTOP, 80, 36, 53, 121, camera);
    SendMessageA(arrows, UDM_SETRANGE32, saver::Up_Down::Min, saver::Up_Down::Max);
    UDACCEL step{0, saver::Up_Down::Increment};
    SendMessageA(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    HWND speed = Add(glProgressBar_Volume_SceneSpeed, Gl_Progress_Bar_Class, "", WS_VISIBLE, 168, 22, 73, 155,
                     camera, bold_font_);
    Set_Gl_Colours(speed, {RGB(0, 0, 160), RGB(120, 200, 255), Gradient::Vertical});
}

void Adjustment_Form::Create_Sound_Page(HWND page) {
    HWND mutes = Add(glGroupBox_Preview_Control, Gl_Group_Box_Class, " Music and Sound FX effects Control  ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 2, 2, 217, 52, page, nullptr, WS_EX_CONTROLPARENT);
    Add(CheckBox_NoMusic, WC_BUTTONA, "MUTE Main Music Theme", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 6, 17,
        200, 16, mutes);
    Add(CheckBox_NoSoundFX, WC_BUTTONA, "MUTE all Sound FX Effects", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 6,
        33, 200, 16, mutes);

    struct Volume_Items {
        Form_Item group, bar, readout, indicator, max, label;
        const char *caption, *label_text;
        int left, width;
    };
    const Volume_Items volumes[] = {
        {glGroupBox_Volume_Music, TrackBar_Volume_Music, Label35, glProgressBar_Volume_Music, Label23,
         Label22, " Music Volume Control           ", "Music volume", 2, 156},
        {glGroupBox_Volume_SoundFX, TrackBar_Volume_SoundFX, Label4, glProgressBar_Volume_SoundFX, Label3,
         Label2, " Sound FX Volume Control     ", "SoundFX volume", 158, 162},
    };
    for (const Volume_Items& v : volumes) {
        HWND group = Add(v.group, Gl_Group_Box_Class, v.caption, WS_VISIBLE | WS_CLIPCHILDREN, v.left, 58,
                         v.width, 227, page, nullptr, WS_EX_CONTROLPARENT);
        Add(v.label, WC_STATICA, v.label_text, WS_VISIBLE | SS_NOTIFY, 8, 20, 110, 14, group, link_font_);
        Subclass(v.label, Role_Hand_Cursor);
        Add_Hint(v.label, " Click to Restore Defaults! ");
        Add(v.max, WC_STATICA, "Max", WS_VISIBLE, 44, 36, 30, 13, group);
        HWND bar = Add(v.bar, TRACKBAR_CLASSA, "",
                       WS_VISIBLE | WS_TABSTOP | TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_FIXEDLENGTH |
                           TBS_ENABLESELRANGE,
                       44, 50, 27, 170, group);
        SendMessageA(bar, TBM_SETRANGEMIN, FALSE, saver::Track_Bar::Min);
        SendMessageA(bar, TBM_SETRANGEMAX, FALSE, saver::Track_Bar::Max);
        SendMessageA(bar, TBM_SETPOS, TRUE, 50);
        Subclass(v.bar, Role_Volume_Focus);
        Add(v.readout, WC_STATICA, "0", WS_VISIBLE, 78, 205, 34, 14, group, bold_font_);
        HWND indicator = Add(v.indicator, Gl_Progress_Bar_Class, "progress...[%d%%]", WS_VISIBLE,
                             v.width - 36, 16, 25, 206, group);
        Set_Gl_Percent(indicator, 50);
        Set_Gl_Colours(indicator, {RGB(0, 128, 0), RGB(255, 255, 0), Gradient::Vertical});
    }

    // Decoration: two pictures beside the mute boxes and one in each volume group, between its slider and
    // indicator. The third shows a copy of the second's picture.
    constexpr int Music_Picture_Size = 48;
    HBITMAP second = Load_Picture(instance_, "Image_Music2");
    auto copy_of = [](HBITMAP bitmap) {
        return bitmap != nullptr
                   ? static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                   : nullptr;
    };
    Add_Picture(Image_Music1, Load_Picture(instance_, "Image_Music1"), 221, 4, Music_Picture_Size,
                Music_Picture_Size, page);
    Add_Picture(Image_Music2, second, 268, 4, Music_Picture_Size, Music_Picture_Size, page);
    Add_Picture(Image_Music3, copy_of(second), 72, 100, Music_Picture_Size, Music_Picture_Size,
                Item(glGroupBox_Volume_Music));
    Add_Picture(Image_Music4, Load_Picture(instance_, "Image_Music4"), 75, 100, Music_Picture_Size,
                Music_Picture_Size, Item(glGroupBox_Volume_SoundFX));
}

void Adjustment_Form::Create_About_Page(HWND page) {
    HWND frame = Add(GroupBox8, Container_Class, " About and Useful info ", WS_VISIBLE | WS_CLIPCHILDREN, 3,
                     5, 310, 284, page, nullptr, WS_EX_CONTROLPARENT);
    Set_Container_Look(frame, No_Colour, true);
    HICON icon = LoadIcon(instance_, MAKEINTRESOURCE(100));
    if (icon == nullptr) {
        icon = LoadIcon(nullptr, IDI_APPLICATION);
    }

    HWND major = Add(Panel_Major_Update, Container_Class, "", WS_VISIBLE | WS_CLIPCHILDREN, 7, 20, 298, 61,
                     frame, nullptr, WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME);
    HWND bevel = Add(glBevel5, Gl_Bevel_Class, "", WS_VISIBLE, 62, 2, 228, 52, major);
    Set_Gl_Colours(bevel, {RGB(160, 200, 240), GetSysColor(COLOR_WINDOW), Gradient::Rectangular});
    HWND image4 = Add(Image4, WC_STATICA, "", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 2, 0, 54, 58, major);
    SendMessageA(image4, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    Add(Label19, WC_STATICA, "Frostvale 3D ScreenSaver", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 70, 16, 212,
        20, major, bold_font_);

    HWND clock = Add(glGroupBox_Current_Time, Gl_Group_Box_Class, " Current time                  ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 7, 82, 154, 50, frame);
    Add(Time_Label, WC_STATICA, " 00:00:00 ", WS_VISIBLE | SS_NOTIFY | SS_CENTER, 6, 22, 142, 22, clock,
        clock_font_);
    Add_Hint(Time_Label,
             "\xD2\xE5\xEA\xF3\xF9\xE5\xE5 \xE2\xF0\xE5\xEC\xFF"); // "current time" in Russian (1251)

    HWND today = Add(glGroupBox_Today_NOW, Gl_Group_Box_Class, " TODAY is                           ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 160, 82, 145, 50, frame, nullptr, WS_EX_CONTROLPARENT);
    Add(DateTimePicker1, DATETIMEPICK_CLASSA, "", WS_VISIBLE | WS_TABSTOP, 8, 20, 129, 24, today, bold_font_,
        WS_EX_RTLREADING);
    Subclass(DateTimePicker1, Role_Keys);
    Dress_Date_Picker(Item(DateTimePicker1), Date_Picker_Cream, Date_Picker_Teal);
    Add_Hint(DateTimePicker1, "\xCA\xE0\xEA\xEE\xE9 \xF1\xE5\xE3\xEE\xE4\xED\xFF \xE4\xE5\xED\xFC ...");

    HWND cpu = Add(glGroupBox_CPU_Speed, Gl_Group_Box_Class, " Processor Speed info       ",
                   WS_VISIBLE | WS_CLIPCHILDREN, 7, 135, 154, 70, frame);
    HWND image6 = Add(Image6, WC_STATICA, "", WS_VISIBLE | SS_ICON | SS_NOTIFY, 6, 24, 32, 32, cpu);
    SendMessageA(image6, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    Add(Label7, WC_STATICA, "CPU speed :", WS_VISIBLE, 46, 24, 100, 14, cpu);
    Add(Label_Mashine_CPU_speed, WC_STATICA, "000", WS_VISIBLE, 46, 42, 100, 14, cpu, bold_font_);

    Add(Image_Lilly, WC_STATICA, "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 184, 128, 100, 85, frame);

    HWND video = Add(glGroupBox_VideoMEM, Gl_Group_Box_Class,
                     " Video Card Info                                                  ",
                     WS_VISIBLE | WS_CLIPCHILDREN, 7, 212, 158, 65, frame);
    HWND image9 = Add(Image9, WC_STATICA, "", WS_VISIBLE | SS_ICON | SS_NOTIFY, 6, 22, 32, 32, video);
    SendMessageA(image9, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    Add(Label18, WC_STATICA, "Video memory :", WS_VISIBLE, 46, 22, 108, 14, video);
    Add(Label_VideoCardMemo, WC_STATICA, "000", WS_VISIBLE, 46, 40, 108, 14, video, bold_font_);

    HWND memory = Add(glGroupBox_GlobalMem, Gl_Group_Box_Class, " Global RAM info           ",
                      WS_VISIBLE | WS_CLIPCHILDREN, 163, 212, 142, 65, frame);
    Add(Label5, WC_STATICA, "Memory load :", WS_VISIBLE, 6, 22, 84, 14, memory);
    Add(Label_RAM_Load, WC_STATICA, "000", WS_VISIBLE, 92, 22, 46, 14, memory, bold_font_);
    Add(Label6, WC_STATICA, "Total :", WS_VISIBLE, 6, 42, 84, 14, memory);
    Add(Label_RAM_Total, WC_STATICA, "000", WS_VISIBLE, 72, 42, 66, 14, memory, bold_font_);

    for (Form_Item picture : {Image_Lilly, Image6, Image9}) {
        Subclass(picture, Role_Opens_Home | Role_Hand_Cursor);
    }
}

void Adjustment_Form::Show() {
    ShowWindow(window_, SW_SHOW);
}

void Adjustment_Form::Opening_Finish() {
    if (opened_ || model_->Hidden()) {
        return;
    }
    opened_ = true;
    model_->Opening_Finish();
    InvalidateRect(window_, nullptr, TRUE);
    Controls_Init();
    Sync();
}

void Adjustment_Form::Controls_Init() {
    for (Form_Item id : {TrackBar_Volume_Music, TrackBar_Volume_SoundFX}) {
        HWND bar = Item(id);
        SendMessageA(bar, TBM_SETTHUMBLENGTH, 20, 0);
        // No selection band: the style bit goes.
        SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) & ~TBS_ENABLESELRANGE);
        SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    for (Form_Item id : {glProgressBar_Volume_Music, glProgressBar_Volume_SoundFX}) {
        SetWindowTextA(Item(id), "");
    }
    for (Form_Item id :
         {glProgressBar_Volume_Music, glProgressBar_Volume_SoundFX, glProgressBar_Volume_SceneSpeed}) {
        Set_Gl_Reverse(Item(id), true);
    }
    // The first page, chosen without a page-change event.
    SendMessageA(Item(Page_Control), TCM_SETCURSEL, 0, 0);
    Select_Page(0);
}

void Adjustment_Form::Select_Page(int index) {
    const Form_Item sheets[] = {TabSheet_Main, TabSheet_Sound, TabSheet_About};
    for (int i = 0; i < 3; ++i) {
        ShowWindow(Item(sheets[i]), i == index ? SW_SHOWNA : SW_HIDE);
    }
}

bool Adjustment_Form::Pre_Translate(MSG& message) {
    if (window_ == nullptr || !IsWindowVisible(window_)) {
        return false;
    }
    return IsDialogMessageA(window_, &message) != FALSE;
}

void Adjustment_Form::Hide_Window() {
    ShowWindow(window_, SW_HIDE);
}

void Adjustment_Form::Terminate() {
    Sync();
    hooks_.Terminate();
}

void Adjustment_Form::Open_Document(const std::string& target, Show_Mode mode) {
    hooks_.Open_Document(window_, target, Show_Command(mode));
}

void Adjustment_Form::Show_Error(const std::string& message) {
    hooks_.Show_Error(window_, message);
}

LRESULT CALLBACK Adjustment_Form::Window_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Adjustment_Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return self->Handle(message, wparam, lparam);
}

LRESULT Adjustment_Form::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        On_Command(LOWORD(wparam), HIWORD(wparam));
        Sync();
        return 0;
    case WM_NOTIFY: {
        const LRESULT result = On_Notify(*reinterpret_cast<NMHDR*>(lparam));
        Sync();
        return result;
    }
    case WM_VSCROLL: {
        auto control = reinterpret_cast<HWND>(lparam);
        const int position = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
        if (control == Item(TrackBar_Volume_Music)) {
            model_->Set_Volume_Position(Volume_Channel::Music, position);
        } else if (control == Item(TrackBar_Volume_SoundFX)) {
            model_->Set_Volume_Position(Volume_Channel::SoundFX, position);
        }
        Sync();
        return 0;
    }
    case WM_TIMER:
        On_Timer(wparam);
        Sync();
        return 0;
    case WM_CTLCOLORSTATIC:
        return On_Colour_Static(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND: {
        // The dialog colour with the two top lines; a skin paints its own background instead.
        HDC dc = reinterpret_cast<HDC>(wparam);
        RECT client;
        GetClientRect(window_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        Draw_Top_Line_Bevel(dc, Bevel4);
        Draw_Top_Line_Bevel(dc, Bevel3);
        return 1;
    }
    case WM_SHOWWINDOW:
        if (wparam && first_show_) {
            first_show_ = false;
            PostMessageA(window_, Message_Opened, 0, 0);
        } else if (!wparam) {
            model_->Form_Hide();
            Sync();
        }
        break;
    case Message_Opened:
        hooks_.First_Show(*this);
        return 0;
    case WM_CLOSE:
        model_->Close_Query();
        Sync();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wparam, lparam);
}

void Adjustment_Form::On_Command(int id, int code) {
    Adjustment_Model& m = *model_;
    saver::Adjustment_Controls& c = m.Controls();
    auto toggle = [&](saver::Check_Box& box) { m.Set_Checked(box, !box.Checked()); };
    const bool clicked = code == BN_CLICKED; // also STN_CLICKED, which has the same value
    if (!clicked) {
        return;
    }
    switch (id) {
    case OK_BitBtn:
        m.OK_Click();
        break;
    case Cancel_BitBtn:
        m.Cancel_Click();
        break;
    case Apply_BitBtn:
        m.Apply_Click();
        break;
    case Restore_BitBtn:
        m.Restore_Click();
        break;
    case Help_BitBtn:
        m.Help_Click();
        break;
    case CheckBox_ExitMouse:
        toggle(c.CheckBox_ExitMouse);
        break;
    case CheckBox_FPS:
        toggle(c.CheckBox_FPS);
        break;
    case CheckBox_Time:
        toggle(c.CheckBox_Time);
        break;
    case CheckBox_NoMusic:
        toggle(c.CheckBox_NoMusic);
        break;
    case CheckBox_NoSoundFX:
        toggle(c.CheckBox_NoSoundFX);
        break;
    case Label22:
        m.Volume_Label_Click(Volume_Channel::Music);
        break;
    case Label2:
        m.Volume_Label_Click(Volume_Channel::SoundFX);
        break;
    case Label13:
        m.Support_Click();
        break;
    case Label14:
        m.Home_Click();
        break;
    default:
        break;
    }
}

LRESULT Adjustment_Form::On_Notify(const NMHDR& header) {
    if (header.hwndFrom == Item(UpDown1) && header.code == UDN_DELTAPOS) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        model_->UpDown1_Click(change.iDelta > 0 ? Arrow::Up : Arrow::Down);
        return TRUE; // the model moved the arrows' position itself
    }
    if (header.hwndFrom == Item(Page_Control) && header.code == TCN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageA(Item(Page_Control), TCM_GETCURSEL, 0, 0));
        Select_Page(index);
        if (index == 2) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT)); // the first visit measures for about half a second
        }
        model_->Page_Change(index == 0 ? Page::Main : index == 1 ? Page::Sound : Page::About);
        return 0;
    }
    return 0;
}

LRESULT Adjustment_Form::On_Colour_Static(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    SetBkMode(dc, TRANSPARENT);
    switch (id) {
    case Label13:
        SetTextColor(dc, To_Colorref(model_->Support_Link_Colour()));
        break;
    case Label14:
        SetTextColor(dc, To_Colorref(model_->Home_Link_Colour()));
        break;
    case Label22:
    case Label2:
        SetTextColor(dc, RGB(0, 0, 255));
        break;
    case Time_Label:
        SetTextColor(dc, RGB(128, 0, 128));
        break;
    case Label12:
    case Label11:
        return reinterpret_cast<LRESULT>(money_green_);
    default:
        break;
    }
    if (id == Label13 || id == Label14) {
        SetBkColor(dc, Money_Green);
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void Adjustment_Form::On_Timer(UINT_PTR id) {
    switch (id) {
    case Timer_Speed_Up:
        model_->Up_Timer_Tick();
        break;
    case Timer_Speed_Down:
        model_->Down_Timer_Tick();
        break;
    case Timer_Clock:
        model_->Clock_Tick();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK Adjustment_Form::Subclass_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                UINT_PTR roles, DWORD_PTR self) {
    auto* form = reinterpret_cast<Adjustment_Form*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, Subclass_Proc, roles);
    } else if (form->Handle_Subclassed(window, message, wparam, roles)) {
        return 0;
    }
    if (message == WM_SETCURSOR && (roles & Role_Hand_Cursor)) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// Reports the event to the model; true when the control's own handling must be skipped.
bool Adjustment_Form::Handle_Subclassed(HWND window, UINT message, WPARAM wparam, UINT_PTR roles) {
    Adjustment_Model& m = *model_;
    bool swallow = false;
    bool reported = true;
    if (message == WM_KEYDOWN && (roles & Role_Keys)) {
        swallow = m.Key_Down(static_cast<int>(wparam));
        reported = swallow;
    } else if (message == WM_SETFOCUS && (roles & Role_Options_Focus)) {
        m.Options_Focus_Enter();
    } else if (message == WM_SETFOCUS && (roles & Role_Volume_Focus)) {
        m.Volume_Group_Focus_Enter();
    } else if (message == WM_MOUSEMOVE && (roles & Role_Over_Home)) {
        m.Mouse_Over_Home();
    } else if (message == WM_MOUSEMOVE && (roles & Role_Over_Support)) {
        m.Mouse_Over_Support();
    } else if (message == WM_MOUSEMOVE && (roles & Role_Over_Links)) {
        m.Mouse_Over_Links_Box();
    } else if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) &&
               (roles & Role_Opens_Home)) {
        m.Logo_Mouse_Down();
    } else {
        reported = false;
    }
    (void)window;
    if (reported) {
        Sync();
    }
    return swallow;
}

void Adjustment_Form::Sync_Timer(UINT_PTR id, bool wanted, UINT interval_ms) {
    bool& running = timers_[id];
    if (wanted && !running) {
        SetTimer(window_, id, interval_ms, nullptr);
    } else if (!wanted && running) {
        KillTimer(window_, id);
    }
    running = wanted;
}

void Adjustment_Form::Sync() {
    if (window_ == nullptr || Item(Main_Logo_Image) == nullptr) {
        return;
    }
    Adjustment_Model& m = *model_;
    const saver::Adjustment_Controls& c = m.Controls();

    EnableWindow(Item(Apply_BitBtn), m.Apply_Enabled());
    EnableWindow(Item(Restore_BitBtn), m.Restore_Enabled());
    Show_If_Changed(Item(Page_Control), m.Pages_Visible());

    struct Box {
        Form_Item id;
        const saver::Check_Box& box;
    };
    for (const Box& b : {Box{CheckBox_ExitMouse, c.CheckBox_ExitMouse}, Box{CheckBox_FPS, c.CheckBox_FPS},
                         Box{CheckBox_Time, c.CheckBox_Time}, Box{CheckBox_NoMusic, c.CheckBox_NoMusic},
                         Box{CheckBox_NoSoundFX, c.CheckBox_NoSoundFX}}) {
        const WPARAM state = b.box.Checked() ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageA(Item(b.id), BM_GETCHECK, 0, 0)) != state) {
            SendMessageA(Item(b.id), BM_SETCHECK, state, 0);
        }
    }

    struct Volume {
        Volume_Channel channel;
        const saver::Track_Bar& bar;
        const saver::Label& readout;
        Form_Item bar_id, readout_id, indicator_id, group_id;
    };
    for (const Volume& v :
         {Volume{Volume_Channel::Music, c.TrackBar_Volume_Music, c.Label35, TrackBar_Volume_Music, Label35,
                 glProgressBar_Volume_Music, glGroupBox_Volume_Music},
          Volume{Volume_Channel::SoundFX, c.TrackBar_Volume_SoundFX, c.Label4, TrackBar_Volume_SoundFX,
                 Label4, glProgressBar_Volume_SoundFX, glGroupBox_Volume_SoundFX}}) {
        if (SendMessageA(Item(v.bar_id), TBM_GETPOS, 0, 0) != v.bar.Position()) {
            SendMessageA(Item(v.bar_id), TBM_SETPOS, TRUE, v.bar.Position());
        }
        Set_Text_If_Changed(Item(v.readout_id), v.readout.Caption());
        Set_Gl_Percent(Item(v.indicator_id), m.Volume(v.channel).Indicator_Percent);
        Show_If_Changed(Item(v.group_id), m.Volume(v.channel).Group_Visible);
    }

    HWND speed = Item(glProgressBar_Volume_SceneSpeed);
    Set_Gl_Percent(speed, c.glProgressBar_Volume_SceneSpeed.Percent());
    Set_Text_If_Changed(speed, c.glProgressBar_Volume_SceneSpeed.Caption());
    if (SendMessageA(Item(UpDown1), UDM_GETPOS32, 0, 0) != c.UpDown1.Position()) {
        SendMessageA(Item(UpDown1), UDM_SETPOS32, 0, c.UpDown1.Position());
    }
    Sync_Timer(Timer_Speed_Up, m.Speed().Up_Timer && !m.Hidden(), Speed_Timer_Ms);
    Sync_Timer(Timer_Speed_Down, m.Speed().Down_Timer && !m.Hidden(), Speed_Timer_Ms);

    if (!(drawn_home_ == m.Home_Link_Colour()) || !(drawn_support_ == m.Support_Link_Colour())) {
        drawn_home_ = m.Home_Link_Colour();
        drawn_support_ = m.Support_Link_Colour();
        InvalidateRect(Item(Label14), nullptr, TRUE);
        InvalidateRect(Item(Label13), nullptr, TRUE);
    }
    Set_Text_If_Changed(Item(Label14), m.Paths().Home_Page_Address);
    Set_Text_If_Changed(Item(Label13), m.Paths().Support_Page_Address);

    const About_Page& about = m.About();
    Sync_Timer(Timer_Clock, about.Clock_Running() && !m.Hidden(), Clock_Timer_Ms);
    Set_Text_If_Changed(Item(Time_Label), about.Time_Label());
    Set_Text_If_Changed(Item(Label_VideoCardMemo), about.Video_Memory_Label());
    Set_Text_If_Changed(Item(Label_Mashine_CPU_speed), about.Cpu_Speed_Label());
    Set_Text_If_Changed(Item(Label_RAM_Load), about.RAM_Load_Label());
    Set_Text_If_Changed(Item(Label_RAM_Total), about.RAM_Total_Label());
    if (about.Date().Year != 0) {
        SYSTEMTIME shown{};
        const bool valid = SendMessageA(Item(DateTimePicker1), DTM_GETSYSTEMTIME, 0,
                                        reinterpret_cast<LPARAM>(&shown)) == GDT_VALID;
        if (!valid || shown.wYear != about.Date().Year || shown.wMonth != about.Date().Month ||
            shown.wDay != about.Date().Day) {
            SYSTEMTIME date{};
            date.wYear = static_cast<WORD>(about.Date().Year);
            date.wMonth = static_cast<WORD>(about.Date().Month);
            date.wDay = static_cast<WORD>(about.Date().Day);
            SendMessageA(Item(DateTimePicker1), DTM_SETSYSTEMTIME, GDT_VALID,
                         reinterpret_cast<LPARAM>(&date));
        }
    }
    if (about.Picture_Loaded() && SendMessageA(Item(Image_Lilly), STM_GETIMAGE, IMAGE_BITMAP, 0) == 0) {
        HANDLE picture = LoadImageA(instance_, "Molecula3C_ANE01", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
        if (picture != nullptr) {
            SendMessageA(Item(Image_Lilly), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        }
    }
}

} // namespace dialog::win32
