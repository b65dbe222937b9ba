// Drives the real settings window through its controls (clicks and keys sent to the windows) and checks the
// settings files after each way of leaving.
#include "adjustment_form.h"
#include "gl_controls.h"
#include "profile_store.h"
#include "settings_texts.h"
#include "wine_direct3d.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace dialog::win32::testing {
namespace {

using saver::testing::Default_Dialog_Text;
using saver::testing::Default_Engine_Text;

std::string Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Text_Of(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class Wine_Direct3D_Without_OpenGL : public ::testing::Environment {
  public:
    void SetUp() override { Use_Wine_Direct3D_Without_OpenGL(); }
};
const auto* const wine_direct3d = ::testing::AddGlobalTestEnvironment(new Wine_Direct3D_Without_OpenGL);

// Decimal digits followed by the unit, e.g. "2400 MHz".
bool Is_Number_Then(const std::string& text, const std::string& unit) {
    const std::size_t digits = text.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos && text.substr(digits) == unit;
}

bool Has_Style(HWND window, DWORD style) {
    return (GetWindowLongA(window, GWL_STYLE) & style) == style;
}

// One program run in its own install folder.
class Window_Test : public ::testing::Test {
  public:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "fv3d-dialog-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        DeleteFileA(Engine_File().c_str());
        DeleteFileA(Dialog_File().c_str());
    }
    void TearDown() override {
        form.reset();
        DeleteFileA(Engine_File().c_str());
        DeleteFileA(Dialog_File().c_str());
        RemoveDirectoryA(folder.c_str());
    }

    std::string Engine_File() const { return folder + "Controls.cfg"; }
    std::string Dialog_File() const { return folder + "ControlsAdj.cfg"; }

    // Creates and shows the window and waits for its opening to finish.
    Adjustment_Form& Start(System_Info* info = nullptr) {
        form.reset();
        opened.clear();
        errors.clear();
        terminated = 0;
        Form_Setup setup;
        setup.Store = &store;
        setup.Files = {Engine_File(), Dialog_File()};
        setup.Paths = {folder + "Info\\", "help.html",
                       "http://www.quillon.example/frostvale-3d-screensaver.shtml",
                       "http://www.quillon.example/support.shtml"};
        setup.Hooks.Open_Document = [this](HWND, const std::string& target, int show) {
            opened.emplace_back(target, show);
        };
        setup.Hooks.Show_Error = [this](HWND, const std::string& message) { errors.push_back(message); };
        setup.Hooks.Terminate = [this] { ++terminated; };
        setup.Info = info;
        form = std::make_unique<Adjustment_Form>(std::move(setup));
        form->Show();
        Pump_Until([&] { return IsWindowVisible(Item(Page_Control)) != FALSE; });
        return *form;
    }

    HWND Item(Form_Item id) { return form->Item(id); }

    void Pump_Until(const std::function<bool()>& done, DWORD timeout_ms = 5000) {
        const DWORD start = GetTickCount();
        while (!done() && GetTickCount() - start < timeout_ms) {
            Pump_Once();
        }
    }
    void Pump_For(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            Pump_Once();
        }
    }
    void Pump_Once() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!form->Pre_Translate(message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        Sleep(2);
    }

    void Click(Form_Item button) {
        SendMessageA(Item(button), BM_CLICK, 0, 0);
        Pump_Once();
    }
    void Mouse_Click(HWND window, int x, int y) {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump_Once();
    }
    // A key pressed while the control has the focus, through the message loop as typed keys are.
    void Key(Form_Item control, WPARAM key, bool alt = false) {
        SetFocus(Item(control));
        const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        PostMessageA(alt ? form->Window() : Item(control), down, key, alt ? (1 << 29) | 1 : 1);
        PostMessageA(alt ? form->Window() : Item(control), alt ? WM_SYSKEYUP : WM_KEYUP, key,
                     (alt ? (1 << 29) : 0) | 0xC0000001);
        Pump_Once();
    }
    void Select_Tab(int index) {
        RECT tab{};
        SendMessageA(Item(Page_Control), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&tab));
        Mouse_Click(Item(Page_Control), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    }

    saver::win32::Win32_Profile_Store store;
    std::string folder;
    std::unique_ptr<Adjustment_Form> form;
    std::vector<std::pair<std::string, int>> opened;
    std::vector<std::string> errors;
    int terminated = 0;
};

TEST_F(Window_Test, WindowAndControlsStandWhereTheSkinExpectsThem) {
    Start();
    RECT window;
    GetWindowRect(form->Window(), &window);
    EXPECT_EQ(window.right - window.left, 789);
    EXPECT_EQ(window.bottom - window.top, 554);
    EXPECT_EQ(Text_Of(form->Window()), "Frostvale 3D Screensaver Settings");

    struct Place {
        Form_Item id;
        int left, top, width, height;
    };
    for (const Place& p :
         {Place{Page_Control, 412, 72, 325, 320}, Place{OK_BitBtn, 464, 490, 95, 25},
          Place{Cancel_BitBtn, 564, 490, 95, 25}, Place{Apply_BitBtn, 664, 490, 95, 25},
          Place{Restore_BitBtn, 564, 428, 95, 57}, Place{Help_BitBtn, 664, 428, 95, 57},
          Place{SpecialFX_GroupBox, 150, 428, 413, 57}, Place{Main_Logo_Image, 64, 393, 81, 94}}) {
        SCOPED_TRACE(p.id);
        RECT r;
        GetWindowRect(Item(p.id), &r);
        EXPECT_EQ(r.left - window.left - 1, p.left); // the plain border is one pixel wide
        EXPECT_EQ(r.top - window.top - 1, p.top);
        EXPECT_EQ(r.right - r.left, p.width);
        EXPECT_EQ(r.bottom - r.top, p.height);
    }
    EXPECT_EQ(Text_Of(Item(OK_BitBtn)), "O&k");
    EXPECT_EQ(Text_Of(Item(Restore_BitBtn)), "&Restore\rDefaults");
    char tab_text[64] = "";
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = tab_text;
    tab.cchTextMax = sizeof tab_text;
    SendMessageA(Item(Page_Control), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&tab));
    EXPECT_STREQ(tab_text, " Music and Sound FX ");
    EXPECT_EQ(SendMessageA(Item(Page_Control), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(Has_Style(Item(TrackBar_Volume_Music), TBS_ENABLESELRANGE));
    EXPECT_EQ(SendMessageA(Item(TrackBar_Volume_Music), TBM_GETTHUMBLENGTH, 0, 0), 20);
    EXPECT_TRUE(Get_Gl_Reverse(Item(glProgressBar_Volume_SceneSpeed)));
    EXPECT_EQ(Text_Of(Item(glProgressBar_Volume_Music)), "");
    EXPECT_EQ(Text_Of(Item(Label14)), "http://www.quillon.example/frostvale-3d-screensaver.shtml");
}

TEST_F(Window_Test, FirstRunShowsTheDefaultsInTheControls) {
    Start();
    EXPECT_EQ(SendMessageA(Item(TrackBar_Volume_Music), TBM_GETPOS, 0, 0), 65);
    EXPECT_EQ(Text_Of(Item(Label35)), "35");
    EXPECT_EQ(Get_Gl_Percent(Item(glProgressBar_Volume_SoundFX)), 36);
    EXPECT_EQ(SendMessageA(Item(CheckBox_Time), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Item(CheckBox_FPS), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Get_Gl_Percent(Item(glProgressBar_Volume_SceneSpeed)), 55);
    EXPECT_EQ(Text_Of(Item(glProgressBar_Volume_SceneSpeed)), "Normal      ");
    EXPECT_FALSE(IsWindowEnabled(Item(Apply_BitBtn)));
    EXPECT_FALSE(IsWindowEnabled(Item(Restore_BitBtn)));
    EXPECT_TRUE(IsWindowEnabled(Item(Help_BitBtn)));
}

TEST_F(Window_Test, EveryWayOfLeavingSavesTheChangesAndTheNextStartShowsThem) {
    const std::vector<std::pair<const char*, std::function<void(Window_Test&)>>> leaves = {
        {"OK", [](Window_Test& t) { t.Click(OK_BitBtn); }},
        {"Cancel", [](Window_Test& t) { t.Click(Cancel_BitBtn); }},
        {"Esc on a check box", [](Window_Test& t) { t.Key(CheckBox_Time, VK_ESCAPE); }},
        {"Esc on a slider", [](Window_Test& t) { t.Key(TrackBar_Volume_SoundFX, VK_ESCAPE); }},
        {"close message", [](Window_Test& t) { PostMessageA(t.form->Window(), WM_CLOSE, 0, 0); }},
        {"Alt+F4", [](Window_Test& t) { t.Key(OK_BitBtn, VK_F4, true); }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        DeleteFileA(Engine_File().c_str());
        DeleteFileA(Dialog_File().c_str());
        Start();
        Select_Tab(1);
        Click(CheckBox_NoSoundFX);
        Key(TrackBar_Volume_Music, VK_HOME); // top end: loudest
        EXPECT_EQ(Text_Of(Item(Label35)), "100");
        EXPECT_EQ(Get_Gl_Percent(Item(glProgressBar_Volume_Music)), 101);
        EXPECT_FALSE(Has_Style(Item(glGroupBox_Volume_SoundFX), WS_VISIBLE));
        leave(*this);
        Pump_Until([&] { return terminated > 0; });
        EXPECT_EQ(terminated, 1);
        EXPECT_FALSE(IsWindowVisible(form->Window()));
        const std::string engine = Read_File(Engine_File());
        EXPECT_NE(engine.find("sound_on=0\r\nmusic_vo=99\r\nsound_vo=35\r\n"), std::string::npos) << engine;
        EXPECT_NE(Read_File(Dialog_File()).find("TrackBar_Volume_Music .Position=0\r\n"), std::string::npos);

        Start();
        EXPECT_EQ(Text_Of(Item(Label35)), "100");
        EXPECT_EQ(SendMessageA(Item(CheckBox_NoSoundFX), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_FALSE(Has_Style(Item(glGroupBox_Volume_SoundFX), WS_VISIBLE));
    }
}

TEST_F(Window_Test, ApplyKeepsTheWindowOpenAndRestoreThenCancelWritesTheDefaults) {
    Start();
    Click(CheckBox_FPS);
    EXPECT_TRUE(IsWindowEnabled(Item(Apply_BitBtn))) << "focus on an Options box enables Apply";
    Click(Apply_BitBtn);
    EXPECT_FALSE(IsWindowEnabled(Item(Apply_BitBtn)));
    EXPECT_TRUE(IsWindowVisible(form->Window()));
    EXPECT_NE(Read_File(Engine_File()).find("fpsch_on=1"), std::string::npos);

    Click(Restore_BitBtn);
    EXPECT_FALSE(IsWindowEnabled(Item(Restore_BitBtn)));
    EXPECT_TRUE(IsWindowVisible(Item(Page_Control)));
    EXPECT_EQ(SendMessageA(Item(CheckBox_FPS), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Read_File(Engine_File()).find("fpsch_on"), std::string::npos) << "Restore writes no values";

    Click(Cancel_BitBtn);
    EXPECT_EQ(Read_File(Engine_File()), Default_Engine_Text);
    EXPECT_EQ(Read_File(Dialog_File()), Default_Dialog_Text);
}

TEST_F(Window_Test, UpArrowClicksMoveTheSpeedIndicatorToFast) {
    Start();
    RECT arrows;
    GetClientRect(Item(UpDown1), &arrows);
    Mouse_Click(Item(UpDown1), arrows.right / 2, arrows.bottom / 4);
    EXPECT_EQ(Text_Of(Item(glProgressBar_Volume_SceneSpeed)), "Fast    ");
    EXPECT_TRUE(IsWindowEnabled(Item(Restore_BitBtn)));
    Pump_Until([&] { return !form->Model().Speed().Up_Timer; });
    const int percent = Get_Gl_Percent(Item(glProgressBar_Volume_SceneSpeed));
    EXPECT_TRUE(percent == 99 || percent == 100) << percent;

    Mouse_Click(Item(UpDown1), arrows.right / 2, arrows.bottom * 3 / 4);
    EXPECT_EQ(Text_Of(Item(glProgressBar_Volume_SceneSpeed)), "Normal      ");
    Pump_Until([&] { return !form->Model().Speed().Down_Timer; });
    Click(OK_BitBtn);
    EXPECT_NE(Read_File(Engine_File()).find("speed_mo=1\r\n"), std::string::npos);
}

TEST_F(Window_Test, HelpKeyLinksAndLogoOpenTheirDocuments) {
    Start();
    Key(Help_BitBtn, VK_F1);
    PostMessageA(Item(Label13), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    Pump_Once();
    EXPECT_EQ(form->Model().Support_Link_Colour(), Link_Fuchsia);
    Mouse_Click(Item(Label13), 3, 3);
    EXPECT_EQ(form->Model().Support_Link_Colour(), Link_Maroon);
    Mouse_Click(Item(Main_Logo_Image), 10, 10);
    const std::vector<std::pair<std::string, int>> expected = {
        {folder + "Info\\help.html", SW_SHOWNORMAL},
        {"http://www.quillon.example/support.shtml", SW_HIDE},
        {"http://www.quillon.example/frostvale-3d-screensaver.shtml", SW_SHOWMAXIMIZED},
    };
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(IsWindowVisible(form->Window()));
}

TEST_F(Window_Test, RefusedWritesAreShownAndLeavingStillEndsTheProgram) {
    folder += "missing\\"; // a folder that does not exist: the system refuses every write
    Start();
    Click(CheckBox_ExitMouse);
    Click(Apply_BitBtn);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to write to " + Engine_File());
    EXPECT_TRUE(IsWindowVisible(form->Window()));
    Click(Cancel_BitBtn);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(terminated, 1);
}

TEST_F(Window_Test, AboutPageIsFilledOnItsFirstVisitAndItsClockRuns) {
    Start();
    Select_Tab(2);
    EXPECT_TRUE(IsWindowEnabled(Item(Apply_BitBtn)));
    EXPECT_TRUE(Is_Number_Then(Text_Of(Item(Label_Mashine_CPU_speed)), " MHz"))
        << Text_Of(Item(Label_Mashine_CPU_speed));
    const std::string video = Text_Of(Item(Label_VideoCardMemo));
    EXPECT_TRUE(Is_Number_Then(video, " Mb") || video == "n/a") << video;
    EXPECT_TRUE(Is_Number_Then(Text_Of(Item(Label_RAM_Load)), "%")) << Text_Of(Item(Label_RAM_Load));
    EXPECT_TRUE(Is_Number_Then(Text_Of(Item(Label_RAM_Total)), " Mb")) << Text_Of(Item(Label_RAM_Total));
    SYSTEMTIME shown{}, now{};
    EXPECT_EQ(SendMessageA(Item(DateTimePicker1), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)),
              GDT_VALID);
    GetLocalTime(&now);
    EXPECT_EQ(shown.wYear, now.wYear);
    EXPECT_EQ(shown.wDay, now.wDay);
    Pump_Until([&] { return Text_Of(Item(Time_Label)) != " 00:00:00 "; }, 3000);
    const std::string clock = Text_Of(Item(Time_Label));
    EXPECT_TRUE(clock.size() >= 9 && clock.front() == ' ' && clock.back() == ' ' &&
                clock.find(':') != std::string::npos)
        << clock;
    EXPECT_TRUE(form->Model().About().Clock_Running());
    Select_Tab(0);
    EXPECT_FALSE(form->Model().About().Clock_Running());
    EXPECT_TRUE(IsWindowVisible(Item(TabSheet_Main)));
    EXPECT_FALSE(IsWindowVisible(Item(TabSheet_About)));
}

struct No_Direct_Draw : System_Info {
    std::optional<std::uint32_t> Video_Memory_Bytes() override { return std::nullopt; }
    double Cpu_MHz() override { return 1234.5; }
    Memory_Status Memory() override { return {57, 4294967295u}; }
    std::string Long_Time_Text() override { return "0:00:00"; }
    Calendar_Date Today() override { return {2024, 2, 29}; }
};

TEST_F(Window_Test, WithoutDirectDrawTheAboutPageShowsNotAvailableAndTheDialogGoesOn) {
    No_Direct_Draw info;
    Start(&info);
    Click(CheckBox_FPS);
    Select_Tab(2);
    EXPECT_EQ(Text_Of(Item(Label_VideoCardMemo)), "n/a");
    EXPECT_EQ(Text_Of(Item(Label_Mashine_CPU_speed)), "1234 MHz");
    EXPECT_EQ(Text_Of(Item(Label_RAM_Load)), "57%");
    EXPECT_EQ(Text_Of(Item(Label_RAM_Total)), "4294 Mb");
    Click(OK_BitBtn);
    EXPECT_EQ(terminated, 1);
    EXPECT_NE(Read_File(Engine_File()).find("fpsch_on=1"), std::string::npos)
        << "the user's choices are saved";
}

} // namespace
} // namespace dialog::win32::testing
