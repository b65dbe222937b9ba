// Drives the skinned settings window: the opening growth, the outline region, the slide show, the close
// pictures, the drag, and closing while the window still grows.
#include "dialog_skin.h"
#include "gl_controls.h"
#include "picture_control.h"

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

// What a window of the form paints, in its own coordinates, asked for as a printed client area.
class Printed {
  public:
    explicit Printed(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    ~Printed() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Printed(const Printed&) = delete;
    Printed& operator=(const Printed&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

COLORREF Bitmap_Pixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// The logo's pure green corners show the skin behind it; its crest is drawn as it is.
TEST_F(Skin_Test, LogoLetsTheSkinShowThroughItsGreen) {
    Create();
    HWND logo = form->Item(dialog::win32::Main_Logo_Image);
    HBITMAP picture = dialog::win32::Get_Picture(logo);
    ASSERT_NE(picture, nullptr);
    RECT place{};
    GetWindowRect(logo, &place);
    MapWindowPoints(nullptr, form->Window(), reinterpret_cast<POINT*>(&place), 2);
    ASSERT_EQ(Bitmap_Pixel(picture, 0, 0), RGB(0, 255, 0));
    ASSERT_EQ(Bitmap_Pixel(picture, 80, 93), RGB(0, 255, 0));
    const Printed shown(logo);
    for (POINT corner : {POINT{0, 0}, POINT{80, 93}, POINT{0, 93}}) {
        EXPECT_NE(shown.At(corner.x, corner.y), RGB(0, 255, 0));
        EXPECT_EQ(shown.At(corner.x, corner.y),
                  Painted_At(*skin, place.left + corner.x, place.top + corner.y));
    }
    EXPECT_EQ(shown.At(40, 34), Bitmap_Pixel(picture, 40, 34)); // the snowflake in the crest
}

// Four pictures on the sound page; the third shows the second's picture; pressing any of them moves the
// window.
TEST_F(Skin_Test, MusicPicturesStandOnTheSoundPageAndDragTheWindow) {
    Create();
    HWND page = form->Item(dialog::win32::TabSheet_Sound);
    RECT page_area{};
    GetWindowRect(page, &page_area);
    const dialog::win32::Form_Item pictures[] = {dialog::win32::Image_Music1, dialog::win32::Image_Music2,
                                                 dialog::win32::Image_Music3, dialog::win32::Image_Music4};
    for (auto id : pictures) {
        SCOPED_TRACE(id);
        HWND picture = form->Item(id);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(IsChild(page, picture));
        EXPECT_NE(GetWindowLongA(picture, GWL_STYLE) & WS_VISIBLE, 0);
        ASSERT_NE(dialog::win32::Get_Picture(picture), nullptr);
        RECT r{};
        GetWindowRect(picture, &r);
        RECT inside{};
        EXPECT_TRUE(IntersectRect(&inside, &r, &page_area) && EqualRect(&inside, &r)) << "within the page";
        SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    }
    EXPECT_EQ(drags.size(), 4u);
    HBITMAP second = dialog::win32::Get_Picture(form->Item(dialog::win32::Image_Music2));
    HBITMAP third = dialog::win32::Get_Picture(form->Item(dialog::win32::Image_Music3));
    EXPECT_NE(second, third); // its own copy
    int differing = 0;
    for (int y = 0; y < 48; y += 3)
        for (int x = 0; x < 48; x += 3)
            differing += Bitmap_Pixel(second, x, y) != Bitmap_Pixel(third, x, y);
    EXPECT_EQ(differing, 0);
    // Their green is transparent as well.
    const Printed first(form->Item(dialog::win32::Image_Music1));
    EXPECT_NE(first.At(0, 0), RGB(0, 255, 0));
}

// Bevel4 and Bevel3: a shadow line over a highlight line, on the skin's background.
TEST_F(Skin_Test, TopLineBevelsAreDrawnOnTheBackground) {
    Create();
    for (const auto& bevel : {dialog::win32::Bevel4, dialog::win32::Bevel3}) {
        for (int x : {bevel.Left + 1, bevel.Left + bevel.Width / 2, bevel.Left + bevel.Width - 30}) {
            EXPECT_EQ(Painted_At(*skin, x, bevel.Top), GetSysColor(COLOR_BTNSHADOW)) << x << "," << bevel.Top;
            EXPECT_EQ(Painted_At(*skin, x, bevel.Top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        EXPECT_NE(Painted_At(*skin, bevel.Left + bevel.Width / 2, bevel.Top + 3),
                  GetSysColor(COLOR_BTNSHADOW));
    }
}

TEST_F(Skin_Test, TvPanelHasItsHint) {
    Create();
    HWND tips = form->Item(dialog::win32::Tool_Tips);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = form->Window();
    tool.uId = reinterpret_cast<UINT_PTR>(skin->Main_TVOut_Panel());
    char text[128] = "";
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageA(tips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, " In FULL Screen use Key  -\" F1 \"- for operative Help ! ");
}

// The date picker shows today in teal on cream.
TEST_F(Skin_Test, DatePickerIsCreamWithTealText) {
    Create();
    HWND picker = form->Item(dialog::win32::DateTimePicker1);
    const Printed shown(picker);
    RECT client{};
    GetClientRect(picker, &client);
    EXPECT_EQ(shown.At(3, 2), dialog::win32::Date_Picker_Cream);
    int teal = 0, other = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right - GetSystemMetrics(SM_CXVSCROLL); ++x) {
            const COLORREF c = shown.At(x, y);
            teal += c == dialog::win32::Date_Picker_Teal;
            other += c != dialog::win32::Date_Picker_Teal && c != dialog::win32::Date_Picker_Cream &&
                     GetRValue(c) > 200 && GetGValue(c) < 60; // nothing reddish: no text in another colour
        }
    }
    EXPECT_GT(teal, 20);
    EXPECT_EQ(other, 0);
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
