// Drives the real settings window through its controls (clicks and keys sent to the windows) and checks the
// settings files after each way of leaving.
#include "dialog/win32/adjustment_form.h"
#include "dialog/win32/gl_controls.h"
#include "dialog/win32/tests/wine_direct3d.h"
#include "settings/tests/support/settings_texts.h"
#include "settings/win32/profile_store.h"
#include "tests/support/win32/file_contents.h"
#include "tests/support/win32/test_folders.h"
#include "tests/support/win32/window_queries.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <map>

#include <functional>

namespace dialog::win32::testing {
namespace {

using settings::testing::kDefaultDialogText;
using settings::testing::kDefaultEngineText;
using test_support::ReadFile;
using test_support::WindowText;

// Applies the Direct3D choice once, before any test runs, through gtest's global environment. The
// namespace-scope pointer exists only to register it during static initialization.
class WineDirect3DWithoutOpenGl : public ::testing::Environment {
  public:
    void SetUp() override { UseWineDirect3DWithoutOpenGl(); }
};
const auto* const wineDirect3d = ::testing::AddGlobalTestEnvironment(new WineDirect3DWithoutOpenGl);

// Decimal digits followed by the unit, e.g. "2400 MHz".
bool IsNumberThen(const std::string& text, const std::string& unit) {
    // For "2400 MHz", the first non-digit is at 4 and the rest is " MHz", so the result is true.
    // "MHz" (no digits) gives 0 and "2400" (no unit) gives npos, and both are false.
    const std::size_t digits = text.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos && text.substr(digits) == unit;
}

bool HasStyle(HWND window, DWORD style) {
    // True only when every bit of style is set.
    return (GetWindowLongA(window, GWL_STYLE) & style) == style;
}

// One program run in its own install folder.
class WindowTest : public ::testing::Test {
  public:
    // The window is destroyed before the folder and store members go.
    void TearDown() override { form.reset(); }

    std::string EngineFile() const { return folder + "Controls.cfg"; }
    std::string DialogFile() const { return folder + "ControlsAdj.cfg"; }

    // Creates and shows the window and waits for its opening to finish.
    AdjustmentForm& Start(SystemInfo* info = nullptr) {
        // Any earlier window is destroyed first, so the new one reads what the previous run wrote.
        // The records of opened documents, errors and terminations start over.
        form.reset();
        opened.clear();
        errors.clear();
        terminated = 0;
        FormSetup setup;
        setup.store = &store;
        setup.files = {EngineFile(), DialogFile()};
        // The first path is the help folder. F1 joins it with the help file, giving folder +
        // "Info\\help.html".
        setup.paths = {folder + "Info\\", "help.html",
                       "http://www.quillon.example/frostvale-3d-screensaver.shtml",
                       "http://www.quillon.example/support.shtml"};
        // The hooks only record what the form asks for, so the tests can check it.
        setup.hooks.openDocument = [this](HWND, const std::string& target, int show) {
            opened.emplace_back(target, show);
        };
        setup.hooks.showError = [this](HWND, const std::string& message) { errors.push_back(message); };
        setup.hooks.terminate = [this] { ++terminated; };
        setup.info = info;
        form = std::make_unique<AdjustmentForm>(std::move(setup));
        form->Show();
        // Showing counts as finished once the page control is visible.
        PumpUntil([&] { return IsWindowVisible(Item(PageControl)) != FALSE; });
        return *form;
    }

    HWND Item(FormItem id) { return form->Item(id); }

    void PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
        const DWORD start = GetTickCount();
        // Stops on success or at the timeout, whichever comes first; callers check the outcome
        // themselves.
        while (!done() && GetTickCount() - start < timeoutMs) {
            PumpOnce();
        }
    }
    void PumpFor(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            PumpOnce();
        }
    }
    void PumpOnce() {
        MSG message;
        // Empties the queue, then sleeps briefly. As in the program's own loop, PreTranslate gets
        // each message first.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!form->PreTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        Sleep(2);
    }

    void Click(FormItem button) {
        // BM_CLICK is sent, so the click is handled before this returns; PumpOnce then handles
        // anything it posted.
        SendMessageA(Item(button), BM_CLICK, 0, 0);
        PumpOnce();
    }
    void MouseClick(HWND window, int x, int y) {
        // Posted, not sent, so the clicks pass through PreTranslate like real mouse input.
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpOnce();
    }
    // A key pressed while the control has the focus, through the message loop as typed keys are.
    void Key(FormItem control, WPARAM key, bool alt = false) {
        // Focus comes first, so the key arrives on the focused control.
        SetFocus(Item(control));
        const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // lParam carries a repeat count of 1, plus bit 29 (Alt held) for system keys. Key-up adds
        // bits 30 and 31 (key was down, now released). Alt combinations go to the top-level
        // window, which handles keys such as Alt+F4.
        PostMessageA(alt ? form->Window() : Item(control), down, key, alt ? (1 << 29) | 1 : 1);
        PostMessageA(alt ? form->Window() : Item(control), alt ? WM_SYSKEYUP : WM_KEYUP, key,
                     (alt ? (1 << 29) : 0) | 0xC0000001);
        PumpOnce();
    }
    void SelectTab(int index) {
        RECT tab{};
        // A click at the tab's centre is used, not TCM_SETCURSEL, which changes the selection
        // without notifying the parent.
        SendMessageA(Item(PageControl), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&tab));
        MouseClick(Item(PageControl), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    }

    settings::win32::Win32ProfileStore store;
    test_support::TempFolder installFolder{"dialog"};
    // Depends on installFolder being declared first, since members are initialized in declaration
    // order.
    std::string folder = installFolder.Path();
    // Declared after store, so the default destruction order also ends the form before the store.
    std::unique_ptr<AdjustmentForm> form;
    std::vector<std::pair<std::string, int>> opened;
    std::vector<std::string> errors;
    int terminated = 0;
};

TEST_F(WindowTest, WindowAndControlsStandWhereTheSkinExpectsThem) {
    Start();
    RECT window;
    GetWindowRect(form->Window(), &window);
    // The window's outer size, frame included.
    EXPECT_EQ(window.right - window.left, 789);
    EXPECT_EQ(window.bottom - window.top, 554);
    EXPECT_EQ(WindowText(form->Window()), "Frostvale 3D Screensaver Settings");

    struct Place {
        FormItem id;
        int left, top, width, height;
    };
    for (const Place& p : {Place{PageControl, 412, 72, 325, 320}, Place{OkButton, 464, 490, 95, 25},
                           Place{CancelButton, 564, 490, 95, 25}, Place{ApplyButton, 664, 490, 95, 25},
                           Place{RestoreButton, 564, 428, 95, 57}, Place{HelpButton, 664, 428, 95, 57},
                           Place{LinksBox, 150, 428, 413, 57}, Place{LogoPicture, 64, 393, 81, 94}}) {
        // Labels any failure in this loop with the item's id.
        SCOPED_TRACE(p.id);
        RECT r;
        GetWindowRect(Item(p.id), &r);
        EXPECT_EQ(r.left - window.left - 1, p.left); // the plain border is one pixel wide
        EXPECT_EQ(r.top - window.top - 1, p.top);
        EXPECT_EQ(r.right - r.left, p.width);
        EXPECT_EQ(r.bottom - r.top, p.height);
    }
    EXPECT_EQ(WindowText(Item(OkButton)), "O&k");
    EXPECT_EQ(WindowText(Item(RestoreButton)), "&Restore\rDefaults");
    char tabText[64] = "";
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = tabText;
    tab.cchTextMax = sizeof tabText;
    // Index 1 is the second tab; its text has a space at each end.
    SendMessageA(Item(PageControl), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&tab));
    EXPECT_STREQ(tabText, " Music and Sound FX ");
    EXPECT_EQ(SendMessageA(Item(PageControl), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(HasStyle(Item(MusicVolumeSlider), TBS_ENABLESELRANGE));
    EXPECT_EQ(SendMessageA(Item(MusicVolumeSlider), TBM_GETTHUMBLENGTH, 0, 0), 20);
    // The camera speed indicator is built reversed, and the music volume indicator starts with no
    // caption.
    EXPECT_TRUE(GetGlReverse(Item(CameraSpeedIndicator)));
    EXPECT_EQ(WindowText(Item(MusicVolumeIndicator)), "");
    EXPECT_EQ(WindowText(Item(HomeLinkLabel)), "http://www.quillon.example/frostvale-3d-screensaver.shtml");
}

TEST_F(WindowTest, FirstRunShowsTheDefaultsInTheControls) {
    Start();
    // The slider runs opposite to its readout, which is 100 - position. Position 65 shows 35, and
    // VK_HOME (position 0) later shows 100.
    EXPECT_EQ(SendMessageA(Item(MusicVolumeSlider), TBM_GETPOS, 0, 0), 65);
    EXPECT_EQ(WindowText(Item(MusicVolumeReadout)), "35");
    EXPECT_EQ(GetGlPercent(Item(SoundFxVolumeIndicator)), 36);
    EXPECT_EQ(SendMessageA(Item(ShowClockBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Item(ShowFpsBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetGlPercent(Item(CameraSpeedIndicator)), 55);
    EXPECT_EQ(WindowText(Item(CameraSpeedIndicator)), "Normal      ");
    // Nothing has changed yet, so Apply and Restore start disabled while Help can be used.
    EXPECT_FALSE(IsWindowEnabled(Item(ApplyButton)));
    EXPECT_FALSE(IsWindowEnabled(Item(RestoreButton)));
    EXPECT_TRUE(IsWindowEnabled(Item(HelpButton)));
}

TEST_F(WindowTest, EveryWayOfLeavingSavesTheChangesAndTheNextStartShowsThem) {
    // Each way of leaving runs against fresh files. Each must save the changes and call terminate
    // exactly once.
    const std::vector<std::pair<const char*, std::function<void(WindowTest&)>>> leaves = {
        {"OK", [](WindowTest& t) { t.Click(OkButton); }},
        {"Cancel", [](WindowTest& t) { t.Click(CancelButton); }},
        {"Esc on a check box", [](WindowTest& t) { t.Key(ShowClockBox, VK_ESCAPE); }},
        {"Esc on a slider", [](WindowTest& t) { t.Key(SoundFxVolumeSlider, VK_ESCAPE); }},
        {"close message", [](WindowTest& t) { PostMessageA(t.form->Window(), WM_CLOSE, 0, 0); }},
        {"Alt+F4", [](WindowTest& t) { t.Key(OkButton, VK_F4, true); }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        // With both files deleted, each Start is a first run showing the defaults.
        DeleteFileA(EngineFile().c_str());
        DeleteFileA(DialogFile().c_str());
        Start();
        SelectTab(1);
        Click(MuteSoundFxBox);
        Key(MusicVolumeSlider, VK_HOME); // top end: loudest
        EXPECT_EQ(WindowText(Item(MusicVolumeReadout)), "100");
        // The indicator's percent can go past 100; drawing stops at 100.
        EXPECT_EQ(GetGlPercent(Item(MusicVolumeIndicator)), 101);
        // Muting the sound effects hides their volume group.
        EXPECT_FALSE(HasStyle(Item(SoundFxVolumeGroup), WS_VISIBLE));
        leave(*this);
        PumpUntil([&] { return terminated > 0; });
        EXPECT_EQ(terminated, 1);
        EXPECT_FALSE(IsWindowVisible(form->Window()));
        const std::string engine = ReadFile(EngineFile()).value_or("");
        // The two files store the same volume differently: music_vo=99 in the engine file, slider
        // position 0 in the dialog file.
        EXPECT_NE(engine.find("sound_on=0\r\nmusic_vo=99\r\nsound_vo=35\r\n"), std::string::npos) << engine;
        EXPECT_NE(ReadFile(DialogFile()).value_or("").find("TrackBar_Volume_Music .Position=0\r\n"),
                  std::string::npos);

        // The second Start destroys the first form and reads what it wrote.
        Start();
        EXPECT_EQ(WindowText(Item(MusicVolumeReadout)), "100");
        EXPECT_EQ(SendMessageA(Item(MuteSoundFxBox), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_FALSE(HasStyle(Item(SoundFxVolumeGroup), WS_VISIBLE));
    }
}

TEST_F(WindowTest, ApplyKeepsTheWindowOpenAndRestoreThenCancelWritesTheDefaults) {
    Start();
    Click(ShowFpsBox);
    EXPECT_TRUE(IsWindowEnabled(Item(ApplyButton))) << "focus on an Options box enables Apply";
    Click(ApplyButton);
    EXPECT_FALSE(IsWindowEnabled(Item(ApplyButton)));
    EXPECT_TRUE(IsWindowVisible(form->Window()));
    EXPECT_NE(ReadFile(EngineFile()).value_or("").find("fpsch_on=1"), std::string::npos);

    Click(RestoreButton);
    EXPECT_FALSE(IsWindowEnabled(Item(RestoreButton)));
    EXPECT_TRUE(IsWindowVisible(Item(PageControl)));
    EXPECT_EQ(SendMessageA(Item(ShowFpsBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(ReadFile(EngineFile()).value_or("").find("fpsch_on"), std::string::npos)
        << "Restore writes no values";

    Click(CancelButton);
    // Cancel saves what the controls hold, here the restored defaults, so both files equal the
    // default texts exactly.
    EXPECT_EQ(ReadFile(EngineFile()).value_or(""), kDefaultEngineText);
    EXPECT_EQ(ReadFile(DialogFile()).value_or(""), kDefaultDialogText);
}

// Each check box toggles its own option and no other, and shows it.
TEST_F(WindowTest, EachCheckBoxTogglesItsOwnOption) {
    Start();
    const std::pair<FormItem, Option> boxes[] = {{ExitOnMouseMoveBox, Option::ExitOnMouseMove},
                                                 {ShowFpsBox, Option::ShowFps},
                                                 {ShowClockBox, Option::ShowClock},
                                                 {MuteMusicBox, Option::MuteMusic},
                                                 {MuteSoundFxBox, Option::MuteSoundFx}};
    for (const auto& [box, option] : boxes) {
        // A fresh snapshot is taken for each box, so each click is judged against the state the
        // previous click left.
        std::map<Option, bool> before;
        for (const auto& [other, otherOption] : boxes) {
            before[otherOption] = form->Model().OptionChecked(otherOption);
        }
        Click(box);
        for (const auto& [other, otherOption] : boxes) {
            // Only the clicked option flips, and the model and every box must agree.
            const bool expected = otherOption == option ? !before[otherOption] : before[otherOption];
            EXPECT_EQ(form->Model().OptionChecked(otherOption), expected) << "after a click on box " << box;
            EXPECT_EQ(SendMessageA(Item(other), BM_GETCHECK, 0, 0) == BST_CHECKED, expected)
                << "after a click on box " << box;
        }
    }
}

TEST_F(WindowTest, UpArrowClicksMoveTheSpeedIndicatorToFast) {
    Start();
    RECT arrows;
    GetClientRect(Item(CameraSpeedArrows), &arrows);
    // A click in the upper quarter hits the up arrow; arrows.bottom * 3 / 4 later hits the down
    // arrow.
    MouseClick(Item(CameraSpeedArrows), arrows.right / 2, arrows.bottom / 4);
    EXPECT_EQ(WindowText(Item(CameraSpeedIndicator)), "Fast    ");
    EXPECT_TRUE(IsWindowEnabled(Item(RestoreButton)));
    // The indicator moves towards its target on a timer. Once upTimer stops it has settled at 99
    // or 100.
    PumpUntil([&] { return !form->Model().Speed().upTimer; });
    const int percent = GetGlPercent(Item(CameraSpeedIndicator));
    EXPECT_TRUE(percent == 99 || percent == 100) << percent;

    MouseClick(Item(CameraSpeedArrows), arrows.right / 2, arrows.bottom * 3 / 4);
    EXPECT_EQ(WindowText(Item(CameraSpeedIndicator)), "Normal      ");
    PumpUntil([&] { return !form->Model().Speed().downTimer; });
    Click(OkButton);
    // After going to Fast and back to Normal, the stored speed is speed_mo=1.
    EXPECT_NE(ReadFile(EngineFile()).value_or("").find("speed_mo=1\r\n"), std::string::npos);
}

TEST_F(WindowTest, HelpKeyLinksAndLogoOpenTheirDocuments) {
    Start();
    Key(HelpButton, VK_F1);
    // Hovering turns the support link fuchsia; the click then turns it maroon and opens it.
    PostMessageA(Item(SupportLinkLabel), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PumpOnce();
    EXPECT_EQ(form->Model().SupportLinkColour(), kLinkFuchsia);
    MouseClick(Item(SupportLinkLabel), 3, 3);
    EXPECT_EQ(form->Model().SupportLinkColour(), kLinkMaroon);
    MouseClick(Item(LogoPicture), 10, 10);
    // Documents are recorded in the order of the actions, each with the show command the form
    // chose.
    const std::vector<std::pair<std::string, int>> expected = {
        {folder + "Info\\help.html", SW_SHOWNORMAL},
        {"http://www.quillon.example/support.shtml", SW_HIDE},
        {"http://www.quillon.example/frostvale-3d-screensaver.shtml", SW_SHOWMAXIMIZED},
    };
    EXPECT_EQ(opened, expected);
    // Opening documents leaves the dialog open.
    EXPECT_TRUE(IsWindowVisible(form->Window()));
}

TEST_F(WindowTest, HelpAndEscapeWorkWhenNoControlHasTheFocus) {
    Start();
    SetFocus(form->Window()); // as after a click on the skin
    // Posted straight to the top-level window, which must handle F1 and Escape itself.
    PostMessageA(form->Window(), WM_KEYDOWN, VK_F1, 1);
    PumpOnce();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, folder + "Info\\help.html");
    PostMessageA(form->Window(), WM_KEYDOWN, VK_ESCAPE, 1);
    PumpUntil([&] { return terminated > 0; });
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(IsWindowVisible(form->Window()));
}

TEST_F(WindowTest, RefusedWritesAreShownAndLeavingStillEndsTheProgram) {
    folder += "missing\\"; // a folder that does not exist: the system refuses every write
    // Both file paths now lead into the missing folder, since EngineFile and DialogFile build on
    // folder.
    Start();
    Click(ExitOnMouseMoveBox);
    Click(ApplyButton);
    // The refused Apply gives exactly one message, naming the engine file, and the window stays
    // open.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to write to " + EngineFile());
    EXPECT_TRUE(IsWindowVisible(form->Window()));
    Click(CancelButton);
    // Leaving tries to write again and reports once more, yet terminate is still called.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(terminated, 1);
}

TEST_F(WindowTest, AboutPageIsFilledOnItsFirstVisitAndItsClockRuns) {
    Start();
    SelectTab(2);
    // Visiting the About page enables Apply.
    EXPECT_TRUE(IsWindowEnabled(Item(ApplyButton)));
    EXPECT_TRUE(IsNumberThen(WindowText(Item(CpuSpeedLabel)), " MHz")) << WindowText(Item(CpuSpeedLabel));
    const std::string video = WindowText(Item(VideoMemoryLabel));
    // Video memory may be unavailable, and then it shows "n/a".
    EXPECT_TRUE(IsNumberThen(video, " Mb") || video == "n/a") << video;
    const std::string load = WindowText(Item(MemoryLoadLabel));
    // size <= 4 allows at most "100%".
    EXPECT_TRUE(IsNumberThen(load, "%") && load.size() <= 4 && std::stoi(load) <= 100)
        << load << ": a percent whatever the system reports";
    EXPECT_TRUE(IsNumberThen(WindowText(Item(MemoryTotalLabel)), " Mb"))
        << WindowText(Item(MemoryTotalLabel));
    SYSTEMTIME shown{}, now{};
    EXPECT_EQ(SendMessageA(Item(TodayPicker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)),
              GDT_VALID);
    GetLocalTime(&now);
    EXPECT_EQ(shown.wYear, now.wYear);
    EXPECT_EQ(shown.wDay, now.wDay);
    // The clock first reads " 00:00:00 "; its timer gets up to three seconds to show the time.
    PumpUntil([&] { return WindowText(Item(ClockLabel)) != " 00:00:00 "; }, 3000);
    const std::string clock = WindowText(Item(ClockLabel));
    EXPECT_TRUE(clock.size() >= 9 && clock.front() == ' ' && clock.back() == ' ' &&
                clock.find(':') != std::string::npos)
        << clock;
    EXPECT_TRUE(form->Model().About().ClockRunning());
    // Leaving the page stops the clock and hides the About sheet behind the main one.
    SelectTab(0);
    EXPECT_FALSE(form->Model().About().ClockRunning());
    EXPECT_TRUE(IsWindowVisible(Item(MainSheet)));
    EXPECT_FALSE(IsWindowVisible(Item(AboutSheet)));
}

// Fixed measurements, so the About page's texts can be checked exactly, including the case with no
// video memory figure.
struct NoDirectDraw : SystemInfo {
    std::optional<std::uint32_t> VideoMemoryBytes() override { return std::nullopt; }
    double CpuMHz() override { return 1234.5; }
    // The third member of MemoryStatus is left value-initialized.
    MemoryStatus Memory() override { return {57, 4294967295u}; }
    std::string LongTimeText() override { return "0:00:00"; }
    CalendarDate Today() override { return {2024, 2, 29}; }
};

TEST_F(WindowTest, WithoutDirectDrawTheAboutPageShowsNotAvailableAndTheDialogGoesOn) {
    NoDirectDraw info;
    Start(&info);
    Click(ShowFpsBox);
    SelectTab(2);
    EXPECT_EQ(WindowText(Item(VideoMemoryLabel)), "n/a");
    // 1234.5 MHz shows as 1234, and 4294967295 bytes as 4294 Mb: both figures are cut, not
    // rounded, and a megabyte here is a million bytes.
    EXPECT_EQ(WindowText(Item(CpuSpeedLabel)), "1234 MHz");
    EXPECT_EQ(WindowText(Item(MemoryLoadLabel)), "57%");
    EXPECT_EQ(WindowText(Item(MemoryTotalLabel)), "4294 Mb");
    Click(OkButton);
    EXPECT_EQ(terminated, 1);
    EXPECT_NE(ReadFile(EngineFile()).value_or("").find("fpsch_on=1"), std::string::npos)
        << "the user's choices are saved";
}

} // namespace
} // namespace dialog::win32::testing
