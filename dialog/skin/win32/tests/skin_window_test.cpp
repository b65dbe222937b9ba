// Drives the skinned settings window: the opening growth, the outline region, the slide show, the close
// pictures, the drag, and closing while the window still grows.
#include "dialog_skin.h"
#include "gl_controls.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using dialog::win32::Adjustment_Form;
using skin::win32::Dialog_Skin;

// Settings in memory, counting reads and writes.
class Counting_Store : public saver::Profile_Store {
  public:
    std::optional<std::string> Read_String(const std::string& file, const std::string& section,
                                           const std::string& key) override {
        ++reads;
        auto it = values.find(file + "|" + section + "|" + key);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    bool Write_String(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override {
        ++writes;
        values[file + "|" + section + "|" + key] = value;
        return true;
    }
    bool Erase_Section(const std::string&, const std::string&) override { return true; }
    void Delete_File(const std::string&) override {}

    std::map<std::string, std::string> values;
    int reads = 0;
    int writes = 0;
};

class Skin_Test : public ::testing::Test {
  protected:
    // random(n) answers come from this list in turn (0 when it runs out).
    std::vector<int> draws;
    std::size_t next_draw = 0;
    std::vector<HWND> drags;
    int terminated = 0;
    Counting_Store store;
    std::unique_ptr<Adjustment_Form> form;
    std::unique_ptr<Dialog_Skin> skin;
    int reads_when_full_size = -1;

    void Create() {
        dialog::win32::Form_Setup setup;
        setup.Store = &store;
        setup.Files = {"C:\\fv3d-skin\\Controls.cfg", "C:\\fv3d-skin\\ControlsAdj.cfg"};
        setup.Paths.Info_Path = "C:\\fv3d-skin\\Info\\";
        setup.Hooks.Terminate = [this] { ++terminated; };
        setup.Hooks.Show_Error = [](HWND, const std::string& message) { ADD_FAILURE() << message; };
        setup.Hooks.First_Show = [this](Adjustment_Form&) { skin->Start_Opening(); };
        form = std::make_unique<Adjustment_Form>(std::move(setup));
        skin::win32::Skin_Hooks hooks;
        hooks.Random = [this](int n) {
            const int v = next_draw < draws.size() ? draws[next_draw++] : 0;
            EXPECT_LT(v, n);
            return v;
        };
        hooks.Reseed = [] {};
        hooks.Start_Drag = [this](HWND window) { drags.push_back(window); };
        skin = std::make_unique<Dialog_Skin>(*form, hooks);
        skin->Create();
    }

    // Runs the message loop until the opening has ended one way or another (or a step budget runs out).
    void Pump_Until_Opened() {
        for (int i = 0; i < 2000 && !skin->Opening().Finished() && !skin->Opening().Abandoned(); ++i)
            Pump_Once();
        Pump_Once();
    }
    void Pump_Once() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                continue;
            if (!form->Pre_Translate(message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        Sleep(1);
    }
    // One queued message: each opening step is one posted message, so this runs at most one step.
    void Dispatch_One() {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    RECT Window_Rect() const {
        RECT r{};
        GetWindowRect(form->Window(), &r);
        return r;
    }
    void TearDown() override {
        skin.reset();
        form.reset();
    }
};

TEST_F(Skin_Test, OpensGrowsToFullSizeAndLoadsSettingsAfterwards) {
    draws = {0, 0, 0, 0, 0, 0, 0, 0}; // left top 1, right top 1, slide 0, theme 0 and 0, Centre with r = 0
    Create();
    const RECT start = Window_Rect();
    EXPECT_EQ(start.right - start.left, 2);
    EXPECT_EQ(start.bottom - start.top, 2);
    EXPECT_EQ(store.reads, 0);
    form->Show();
    Pump_Until_Opened();
    ASSERT_TRUE(skin->Opening().Finished());
    const RECT end = Window_Rect();
    EXPECT_EQ(end.right - end.left, skin::Final_Width);
    EXPECT_EQ(end.bottom - end.top, skin::Final_Height);
    EXPECT_EQ(end.left, skin->Opening().Cur_Left); // grew from the work area's middle
    // Loaded after the growth: the settings store has been read, the pages and the slide show are on.
    EXPECT_GT(store.reads, 0);
    EXPECT_TRUE(IsWindowVisible(skin->Main_TVOut_Panel()));
    EXPECT_TRUE(IsWindowVisible(form->Item(dialog::win32::Page_Control)));
    EXPECT_TRUE(IsWindowVisible(skin->MarqueeProgressBar1().Window()));
    EXPECT_TRUE(skin->Slide_Timer_Running());
    EXPECT_EQ(GetWindowLongA(form->Window(), GWL_STYLE) & WS_BORDER, 0);
}

TEST_F(Skin_Test, SettingsAreNotReadWhileGrowing) {
    Create();
    form->Show();
    for (int i = 0; i < 5; ++i)
        Dispatch_One();
    ASSERT_TRUE(skin->Opening().Running());
    EXPECT_EQ(store.reads, 0);
    EXPECT_FALSE(IsWindowVisible(skin->Main_TVOut_Panel()));
    EXPECT_FALSE(IsWindowVisible(form->Item(dialog::win32::Page_Control)));
}

// The window is cut to the outline: its region is the outline's polygon, and points outside get nothing.
TEST_F(Skin_Test, RegionsMatchTheOutlines) {
    Create();
    HRGN expected_app = CreatePolygonRgn(reinterpret_cast<const POINT*>(skin->App_Outline().data()),
                                         static_cast<int>(skin->App_Outline().size()), WINDING);
    HRGN actual = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(form->Window(), actual), ERROR);
    EXPECT_TRUE(EqualRgn(expected_app, actual));
    EXPECT_FALSE(PtInRegion(actual, 1, 1));    // outside the rounded top-left corner
    EXPECT_FALSE(PtInRegion(actual, 10, 540)); // left of the bottom-left piece
    EXPECT_TRUE(PtInRegion(actual, 400, 300)); // the middle
    HRGN expected_tv = CreatePolygonRgn(reinterpret_cast<const POINT*>(skin->TV_Outline().data()),
                                        static_cast<int>(skin->TV_Outline().size()), WINDING);
    ASSERT_NE(GetWindowRgn(skin->Main_TVOut_Panel(), actual), ERROR);
    EXPECT_TRUE(EqualRgn(expected_tv, actual));
    EXPECT_FALSE(PtInRegion(actual, 1, 1));
    DeleteObject(expected_app);
    DeleteObject(expected_tv);
    DeleteObject(actual);
}

TEST_F(Skin_Test, SlidesStartAtTheDrawnIndexAndCycle) {
    draws = {3, 5, 4}; // left top 4, right top 6, first slide 4
    Create();
    EXPECT_EQ(skin->Slide_Index(), 4);
    skin->Sshots_Changer_TimerTimer();
    EXPECT_EQ(skin->Slide_Index(), 0);
    skin->Sshots_Changer_TimerTimer();
    EXPECT_EQ(skin->Slide_Index(), 1);
}

TEST_F(Skin_Test, ThemeColoursComeFromTheTable) {
    draws = {0, 0, 0, 4, 2}; // background theme 4, boxes theme 2
    Create();
    EXPECT_EQ(skin->Background_Colour(), (skin::Rgb{166, 202, 240}));
    EXPECT_EQ(skin->Box_Colour(), (skin::Rgb{192, 220, 192}));
    const auto colours = dialog::win32::Get_Gl_Colours(form->Item(dialog::win32::glGroupBox_Links));
    EXPECT_EQ(colours.To, RGB(192, 220, 192));
    EXPECT_EQ(colours.From, RGB(255, 255, 255));
}

COLORREF Painted_At(Dialog_Skin& skin, int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, skin::Final_Width, skin::Final_Height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    skin.Paint(dc);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return c;
}

TEST_F(Skin_Test, ClosePictureSwapsOnHoverAndCancels) {
    Create();
    const auto exit_box = skin->Layout().Top_Exit_Image_passive;
    const int cx = exit_box.Left + exit_box.Width / 2, cy = exit_box.Top + exit_box.Height / 2 - 3;
    const COLORREF at_rest = Painted_At(*skin, cx, cy);
    SendMessageA(form->Window(), WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy));
    EXPECT_TRUE(skin->Exit_Hover());
    EXPECT_NE(Painted_At(*skin, cx, cy), at_rest);
    // Over the background again: the resting picture comes back.
    SendMessageA(form->Window(), WM_MOUSEMOVE, 0, MAKELPARAM(400, 470));
    EXPECT_FALSE(skin->Exit_Hover());
    EXPECT_EQ(Painted_At(*skin, cx, cy), at_rest);
    // A click on it is Cancel: the dialog hides, saves and ends.
    form->Show();
    Pump_Until_Opened();
    const int writes = store.writes;
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
    SendMessageA(form->Window(), WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
    EXPECT_TRUE(drags.empty());
    EXPECT_GT(store.writes, writes);
    EXPECT_EQ(terminated, 1);
}

TEST_F(Skin_Test, AnyMouseButtonOnTheBackgroundStartsAMove) {
    Create();
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 470));
    SendMessageA(form->Window(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 200));
    SendMessageA(skin->Main_TVOut_Panel(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageA(form->Item(dialog::win32::glGroupBox_Video_Options), WM_MBUTTONDOWN, MK_MBUTTON,
                 MAKELPARAM(5, 5));
    SendMessageA(skin->MarqueeProgressBar1().Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    ASSERT_EQ(drags.size(), 5u);
    // Buttons and check boxes keep their own clicks.
    SendMessageA(form->Item(dialog::win32::CheckBox_FPS), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(form->Item(dialog::win32::CheckBox_FPS), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(drags.size(), 5u);
    for (HWND w : drags)
        EXPECT_EQ(w, form->Window());
    EXPECT_EQ(terminated, 0);
}

// The first press drags; a second one at once on a title picture is a double-click, which cancels.
TEST_F(Skin_Test, DoubleClickOnATitlePictureCancels) {
    Create();
    form->Show();
    Pump_Until_Opened();
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 20));
    EXPECT_EQ(terminated, 0);
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 20));
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(IsWindowVisible(form->Window()));
}

TEST_F(Skin_Test, MarqueeBarUnderTheTvPanel) {
    Create();
    auto& bar = skin->MarqueeProgressBar1();
    EXPECT_NE(GetWindowLongA(bar.Window(), GWL_STYLE) & 0x08, 0); // marquee style
    EXPECT_TRUE(bar.Active());
    EXPECT_EQ(bar.AnimationSpeed(), 60);
    EXPECT_EQ(bar.BarColor(), RGB(0, 128, 0));
    bar.Set_Active(false);
    EXPECT_FALSE(bar.Active());
    EXPECT_FALSE(IsWindowVisible(bar.Window())); // shown with the pages once the window is open
}

// Alt+F4 while growing: the dialog hides and saves the controls as they stand, and no later step moves it.
TEST_F(Skin_Test, ClosingWhileGrowingLeavesTheWindowAlone) {
    Create();
    form->Show();
    for (int i = 0; i < 3; ++i)
        Dispatch_One();
    ASSERT_TRUE(skin->Opening().Running());
    PostMessageA(form->Window(), WM_CLOSE, 0, 0);
    Pump_Until_Opened();
    EXPECT_TRUE(skin->Opening().Abandoned());
    EXPECT_FALSE(skin->Opening().Finished());
    EXPECT_EQ(store.reads, 0);  // the settings were never loaded...
    EXPECT_GT(store.writes, 0); // ...but saved with the controls' design values
    EXPECT_EQ(terminated, 1);
    const bool alive = IsWindow(form->Window());
    if (alive) {
        EXPECT_FALSE(IsWindowVisible(form->Window()));
        const RECT before = Window_Rect();
        for (int i = 0; i < 5; ++i)
            Pump_Once();
        const RECT after = Window_Rect();
        EXPECT_TRUE(EqualRect(&before, &after));
    }
}

} // namespace
