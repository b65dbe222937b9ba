// Drives the skinned settings window: the opening growth, the outline region, the slide show, the close
// pictures, the drag, and closing while the window still grows.
#include "dialog/skin/win32/dialog_skin.h"
#include "settings/tests/support/memory_profile_store.h"
#include "dialog/win32/gl_controls.h"
#include "dialog/win32/picture_control.h"
#include "tests/support/capture/pixels.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using dialog::win32::AdjustmentForm;
using namespace dialog::win32; // the form's items
using dialog::skin::win32::DialogSkin;

constexpr COLORREF kUnpainted = RGB(255, 0, 255);

// What a control paints through WM_PAINT (common controls take the device context in wparam) or
// WM_PRINTCLIENT, in its own coordinates, into a picture of its size that starts magenta.
test_support::Pixels Painted(HWND control, UINT message) {
    RECT client{};
    GetClientRect(control, &client);
    return test_support::PaintedPixels(client.right, client.bottom, kUnpainted, [&](HDC dc) {
        SendMessageA(control, message, reinterpret_cast<WPARAM>(dc),
                     message == WM_PRINTCLIENT ? PRF_CLIENT : 0);
    });
}

// What a window of the form paints, asked for as a printed client area.
test_support::Pixels Printed(HWND window) {
    return Painted(window, WM_PRINTCLIENT);
}

// The form's own painting (background and skin pictures) at the dialog's final size.
test_support::Pixels SkinPainted(const DialogSkin& skin) {
    return test_support::PaintedPixels(dialog::kFinalWidth, dialog::kFinalHeight, kUnpainted,
                                       [&](HDC dc) { skin.Paint(dc); });
}

class SkinTest : public ::testing::Test {
  protected:
    // random(n) answers come from this list in turn (0 when it runs out).
    std::vector<int> draws;
    std::size_t nextDraw = 0;
    std::vector<HWND> drags;
    int terminated = 0;
    settings::testing::MemoryProfileStore store;
    std::unique_ptr<AdjustmentForm> form;
    std::unique_ptr<DialogSkin> skin;
    int readsWhenFullSize = -1;

    void Create() {
        dialog::win32::FormSetup setup;
        setup.store = &store;
        setup.files = {"C:\\fv3d-skin\\Controls.cfg", "C:\\fv3d-skin\\ControlsAdj.cfg"};
        setup.paths.infoPath = "C:\\fv3d-skin\\Info\\";
        setup.hooks.terminate = [this] { ++terminated; };
        setup.hooks.showError = [](HWND, const std::string& message) { ADD_FAILURE() << message; };
        setup.hooks.firstShow = [this](AdjustmentForm&) { skin->StartOpening(); };
        form = std::make_unique<AdjustmentForm>(std::move(setup));
        dialog::skin::win32::SkinHooks hooks;
        hooks.random = [this](int n) {
            const int v = nextDraw < draws.size() ? draws[nextDraw++] : 0;
            EXPECT_LT(v, n);
            return v;
        };
        hooks.reseed = [] {};
        hooks.startDrag = [this](HWND window) { drags.push_back(window); };
        skin = std::make_unique<DialogSkin>(*form, hooks);
        skin->Create();
    }

    // Runs the message loop until the opening has ended one way or another (or a step budget runs out).
    void PumpUntilOpened() {
        for (int i = 0; i < 2000 && !skin->Opening().Finished() && !skin->Opening().Abandoned(); ++i) {
            PumpOnce();
        }
        PumpOnce();
    }
    void PumpOnce() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                continue;
            }
            if (!form->PreTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        Sleep(1);
    }
    // One queued message: each opening step is one posted message, so this runs at most one step.
    void DispatchOne() {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    RECT WindowRect() const {
        RECT r{};
        GetWindowRect(form->Window(), &r);
        return r;
    }
    void TearDown() override {
        skin.reset();
        form.reset();
    }
};

TEST_F(SkinTest, OpensGrowsToFullSizeAndLoadsSettingsAfterwards) {
    draws = {0, 0, 0, 0, 0, 0, 0, 0}; // left top 1, right top 1, slide 0, theme 0 and 0, Centre with r = 0
    Create();
    const RECT start = WindowRect();
    EXPECT_EQ(start.right - start.left, 2);
    EXPECT_EQ(start.bottom - start.top, 2);
    EXPECT_EQ(store.Reads(), 0);
    form->Show();
    PumpUntilOpened();
    ASSERT_TRUE(skin->Opening().Finished());
    const RECT end = WindowRect();
    EXPECT_EQ(end.right - end.left, dialog::kFinalWidth);
    EXPECT_EQ(end.bottom - end.top, dialog::kFinalHeight);
    EXPECT_EQ(end.left, skin->Opening().curLeft); // grew from the work area's middle
    // Loaded after the growth: the settings store has been read, the pages and the slide show are on.
    EXPECT_GT(store.Reads(), 0);
    EXPECT_TRUE(IsWindowVisible(skin->MainTvOutPanel()));
    EXPECT_TRUE(IsWindowVisible(form->Item(dialog::win32::PageControl)));
    EXPECT_TRUE(IsWindowVisible(skin->MarqueeBar().Window()));
    EXPECT_TRUE(skin->SlideTimerRunning());
    EXPECT_EQ(GetWindowLongA(form->Window(), GWL_STYLE) & WS_BORDER, 0);
}

TEST_F(SkinTest, SettingsAreNotReadWhileGrowing) {
    Create();
    form->Show();
    for (int i = 0; i < 5; ++i) {
        DispatchOne();
    }
    ASSERT_TRUE(skin->Opening().Running());
    EXPECT_EQ(store.Reads(), 0);
    EXPECT_FALSE(IsWindowVisible(skin->MainTvOutPanel()));
    EXPECT_FALSE(IsWindowVisible(form->Item(dialog::win32::PageControl)));
}

// The window is cut to the outline: its region is the outline's polygon, and points outside get nothing.
TEST_F(SkinTest, RegionsMatchTheOutlines) {
    Create();
    HRGN expectedApp = CreatePolygonRgn(reinterpret_cast<const POINT*>(skin->AppOutline().data()),
                                        static_cast<int>(skin->AppOutline().size()), WINDING);
    HRGN actual = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(form->Window(), actual), ERROR);
    EXPECT_TRUE(EqualRgn(expectedApp, actual));
    EXPECT_FALSE(PtInRegion(actual, 1, 1));    // outside the rounded top-left corner
    EXPECT_FALSE(PtInRegion(actual, 10, 540)); // left of the bottom-left piece
    EXPECT_TRUE(PtInRegion(actual, 400, 300)); // the middle
    HRGN expectedTv = CreatePolygonRgn(reinterpret_cast<const POINT*>(skin->TvOutline().data()),
                                       static_cast<int>(skin->TvOutline().size()), WINDING);
    ASSERT_NE(GetWindowRgn(skin->MainTvOutPanel(), actual), ERROR);
    EXPECT_TRUE(EqualRgn(expectedTv, actual));
    EXPECT_FALSE(PtInRegion(actual, 1, 1));
    DeleteObject(expectedApp);
    DeleteObject(expectedTv);
    DeleteObject(actual);
}

TEST_F(SkinTest, SlidesStartAtTheDrawnIndexAndCycle) {
    draws = {3, 5, 4}; // left top 4, right top 6, first slide 4
    Create();
    EXPECT_EQ(skin->SlideIndex(), 4);
    skin->OnSlideTimer();
    EXPECT_EQ(skin->SlideIndex(), 0);
    skin->OnSlideTimer();
    EXPECT_EQ(skin->SlideIndex(), 1);
}

TEST_F(SkinTest, ThemeColoursComeFromTheTable) {
    draws = {0, 0, 0, 4, 2}; // background theme 4, boxes theme 2
    Create();
    EXPECT_EQ(skin->BackgroundColour(), (dialog::Rgb{166, 202, 240}));
    EXPECT_EQ(skin->BoxColour(), (dialog::Rgb{192, 220, 192}));
    const auto colours = dialog::win32::GetGlColours(form->Item(dialog::win32::LinksGroup));
    EXPECT_EQ(colours.to, RGB(192, 220, 192));
    EXPECT_EQ(colours.from, RGB(255, 255, 255));
}

// The logo's pure green corners show the skin behind it; its crest is drawn as it is.
TEST_F(SkinTest, LogoLetsTheSkinShowThroughItsGreen) {
    Create();
    HWND logo = form->Item(dialog::win32::LogoPicture);
    HBITMAP picture = dialog::win32::GetPicture(logo);
    ASSERT_NE(picture, nullptr);
    RECT place{};
    GetWindowRect(logo, &place);
    MapWindowPoints(nullptr, form->Window(), reinterpret_cast<POINT*>(&place), 2);
    const test_support::Pixels crest = test_support::BitmapPixels(picture);
    ASSERT_EQ(crest.Colour(0, 0), RGB(0, 255, 0));
    ASSERT_EQ(crest.Colour(80, 93), RGB(0, 255, 0));
    const test_support::Pixels shown = Printed(logo);
    const test_support::Pixels background = SkinPainted(*skin);
    for (POINT corner : {POINT{0, 0}, POINT{80, 93}, POINT{0, 93}}) {
        EXPECT_NE(shown.Colour(corner.x, corner.y), RGB(0, 255, 0));
        EXPECT_EQ(shown.Colour(corner.x, corner.y),
                  background.Colour(place.left + corner.x, place.top + corner.y));
    }
    EXPECT_EQ(shown.Colour(40, 34), crest.Colour(40, 34)); // the snowflake in the crest
}

// Four pictures on the sound page; the third shows the second's picture; pressing any of them moves the
// window.
TEST_F(SkinTest, MusicPicturesStandOnTheSoundPageAndDragTheWindow) {
    Create();
    HWND page = form->Item(dialog::win32::SoundSheet);
    RECT pageArea{};
    GetWindowRect(page, &pageArea);
    const dialog::win32::FormItem pictures[] = {
        dialog::win32::MuteMusicPicture, dialog::win32::MuteSoundFxPicture, dialog::win32::MusicGroupPicture,
        dialog::win32::SoundFxGroupPicture};
    for (auto id : pictures) {
        SCOPED_TRACE(id);
        HWND picture = form->Item(id);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(IsChild(page, picture));
        EXPECT_NE(GetWindowLongA(picture, GWL_STYLE) & WS_VISIBLE, 0);
        ASSERT_NE(dialog::win32::GetPicture(picture), nullptr);
        RECT r{};
        GetWindowRect(picture, &r);
        RECT inside{};
        EXPECT_TRUE(IntersectRect(&inside, &r, &pageArea) && EqualRect(&inside, &r)) << "within the page";
        SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    }
    EXPECT_EQ(drags.size(), 4u);
    HBITMAP second = dialog::win32::GetPicture(form->Item(dialog::win32::MuteSoundFxPicture));
    HBITMAP third = dialog::win32::GetPicture(form->Item(dialog::win32::MusicGroupPicture));
    EXPECT_NE(second, third); // its own copy
    EXPECT_EQ(test_support::BitmapPixels(second).rgb, test_support::BitmapPixels(third).rgb);
    // Their green is transparent as well.
    EXPECT_NE(Printed(form->Item(dialog::win32::MuteMusicPicture)).Colour(0, 0), RGB(0, 255, 0));
}

// kUpperTopLine and kLowerTopLine: a shadow line over a highlight line, on the skin's background.
TEST_F(SkinTest, TopLineBevelsAreDrawnOnTheBackground) {
    Create();
    const test_support::Pixels background = SkinPainted(*skin);
    for (const auto& bevel : {dialog::win32::kUpperTopLine, dialog::win32::kLowerTopLine}) {
        for (int x : {bevel.left + 1, bevel.left + bevel.width / 2, bevel.left + bevel.width - 30}) {
            EXPECT_EQ(background.Colour(x, bevel.top), GetSysColor(COLOR_BTNSHADOW)) << x << "," << bevel.top;
            EXPECT_EQ(background.Colour(x, bevel.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        EXPECT_NE(background.Colour(bevel.left + bevel.width / 2, bevel.top + 3),
                  GetSysColor(COLOR_BTNSHADOW));
    }
}

TEST_F(SkinTest, TvPanelHasItsHint) {
    Create();
    HWND tips = form->Item(dialog::win32::ToolTips);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = form->Window();
    tool.uId = reinterpret_cast<UINT_PTR>(skin->MainTvOutPanel());
    char text[128] = "";
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageA(tips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, " In FULL Screen use Key  -\" F1 \"- for operative Help ! ");
}

// The date picker shows today in teal on cream.
TEST_F(SkinTest, DatePickerIsCreamWithTealText) {
    Create();
    HWND picker = form->Item(dialog::win32::TodayPicker);
    const test_support::Pixels shown = Printed(picker);
    RECT client{};
    GetClientRect(picker, &client);
    EXPECT_EQ(shown.Colour(3, 2), dialog::win32::kDatePickerCream);
    int teal = 0, other = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right - GetSystemMetrics(SM_CXVSCROLL); ++x) {
            const COLORREF c = shown.Colour(x, y);
            teal += c == dialog::win32::kDatePickerTeal;
            other += c != dialog::win32::kDatePickerTeal && c != dialog::win32::kDatePickerCream &&
                     GetRValue(c) > 200 && GetGValue(c) < 60; // nothing reddish: no text in another colour
        }
    }
    EXPECT_GT(teal, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(SkinTest, ClosePictureSwapsOnHoverAndCancels) {
    Create();
    const auto exitBox = skin->Layout().topExitImagePassive;
    const int cx = exitBox.left + exitBox.width / 2, cy = exitBox.top + exitBox.height / 2 - 3;
    const COLORREF atRest = SkinPainted(*skin).Colour(cx, cy);
    SendMessageA(form->Window(), WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy));
    EXPECT_TRUE(skin->ExitHover());
    EXPECT_NE(SkinPainted(*skin).Colour(cx, cy), atRest);
    // Over the background again: the resting picture comes back.
    SendMessageA(form->Window(), WM_MOUSEMOVE, 0, MAKELPARAM(400, 470));
    EXPECT_FALSE(skin->ExitHover());
    EXPECT_EQ(SkinPainted(*skin).Colour(cx, cy), atRest);
    // A click on it is Cancel: the dialog hides, saves and ends.
    form->Show();
    PumpUntilOpened();
    const int writes = store.Writes();
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
    SendMessageA(form->Window(), WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
    EXPECT_TRUE(drags.empty());
    EXPECT_GT(store.Writes(), writes);
    EXPECT_EQ(terminated, 1);
}

TEST_F(SkinTest, AnyMouseButtonOnTheBackgroundStartsAMove) {
    Create();
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 470));
    SendMessageA(form->Window(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 200));
    SendMessageA(skin->MainTvOutPanel(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageA(form->Item(dialog::win32::OptionsGroup), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5));
    SendMessageA(skin->MarqueeBar().Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    ASSERT_EQ(drags.size(), 5u);
    // Buttons and check boxes keep their own clicks.
    SendMessageA(form->Item(dialog::win32::ShowFpsBox), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(form->Item(dialog::win32::ShowFpsBox), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(drags.size(), 5u);
    for (HWND w : drags) {
        EXPECT_EQ(w, form->Window());
    }
    EXPECT_EQ(terminated, 0);
}

// The first press drags; a second one at once on a title picture is a double-click, which cancels.
TEST_F(SkinTest, DoubleClickOnATitlePictureCancels) {
    Create();
    form->Show();
    PumpUntilOpened();
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 20));
    EXPECT_EQ(terminated, 0);
    SendMessageA(form->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 20));
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(IsWindowVisible(form->Window()));
}

TEST_F(SkinTest, MarqueeBarUnderTheTvPanel) {
    Create();
    auto& bar = skin->MarqueeBar();
    EXPECT_NE(GetWindowLongA(bar.Window(), GWL_STYLE) & 0x08, 0); // marquee style
    EXPECT_FALSE(IsWindowVisible(bar.Window())); // shown with the pages once the window is open
    // The moving block is drawn in the bar's own green, themes or not.
    bool green = false;
    std::set<COLORREF> seen;
    for (int i = 0; i < 50 && !green; ++i) {
        const test_support::Pixels painted = Painted(bar.Window(), WM_PAINT);
        for (int y = 0; y < painted.height; ++y) {
            for (int x = 0; x < painted.width; ++x) {
                const COLORREF pixel = painted.Colour(x, y);
                green |= pixel == RGB(0, 128, 0);
                seen.insert(pixel);
            }
        }
        PumpOnce();
        Sleep(20);
    }
    std::string colours;
    for (COLORREF c : seen) {
        colours += std::to_string(c) + " ";
    }
    EXPECT_TRUE(green) << "colours drawn: " << colours;
}

// While the window grows the TV panel is still hidden, yet its screen already shows the slide the panel
// will show: not the background gradient between the frame pieces, nor the frame's lines under the screen.
TEST_F(SkinTest, TvScreenShowsTheSlideWhileGrowing) {
    Create();
    form->Show();
    for (int i = 0; i < 8; ++i) {
        DispatchOne();
    }
    ASSERT_TRUE(skin->Opening().Running());
    ASSERT_FALSE(IsWindowVisible(skin->MainTvOutPanel()));
    const test_support::Pixels background = SkinPainted(*skin);
    const test_support::Pixels panel = Printed(skin->MainTvOutPanel());
    RECT place{};
    GetWindowRect(skin->MainTvOutPanel(), &place);
    MapWindowPoints(nullptr, form->Window(), reinterpret_cast<POINT*>(&place), 2);
    ASSERT_EQ(place.left, 49);
    // In the gap between the title, left and shelf pieces; on the shelf's top rim; in the lower screen.
    for (POINT at : {POINT{100, 100}, POINT{250, 80}, POINT{150, 148}, POINT{200, 205}}) {
        EXPECT_EQ(background.Colour(place.left + at.x, place.top + at.y), panel.Colour(at.x, at.y))
            << at.x << "," << at.y;
    }
}

// The marquee bar and the monitoring strip under the TV sit in the console's rim: the ring round the strip
// is one plain colour, with no line of the frame or the frost running into the strip.
TEST_F(SkinTest, MonitoringStripSitsInsideTheConsole) {
    Create();
    HWND strip = form->Item(MonitoringStrip);
    RECT r{};
    GetWindowRect(strip, &r);
    MapWindowPoints(nullptr, form->Window(), reinterpret_cast<POINT*>(&r), 2);
    ASSERT_EQ(r.left, 43);
    ASSERT_EQ(r.top, 303);
    const test_support::Pixels background = SkinPainted(*skin);
    const COLORREF rim = background.Colour(r.left - 1, r.top - 1);
    std::vector<POINT> ring;
    for (int x = r.left - 1; x <= r.right; ++x) {
        ring.push_back({x, r.top - 1});
        ring.push_back({x, r.bottom});
    }
    for (int y = r.top; y < r.bottom; ++y) {
        ring.push_back({r.left - 1, y});
        ring.push_back({r.right, y});
    }
    int off = 0;
    for (POINT at : ring) {
        if (background.Colour(at.x, at.y) != rim && off++ < 5) {
            ADD_FAILURE() << "differs at " << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(off, 0);
    // The console is darker than the shelf it stands on.
    const COLORREF shelf = background.Colour(380, 330);
    EXPECT_LT(GetRValue(rim) + GetGValue(rim) + GetBValue(rim),
              GetRValue(shelf) + GetGValue(shelf) + GetBValue(shelf));
}

TEST_F(SkinTest, SpeedArrowsFillTheirDesignWidth) {
    Create();
    const test_support::Pixels arrows = Painted(form->Item(CameraSpeedArrows), WM_PAINT);
    ASSERT_EQ(arrows.width, 53);
    EXPECT_NE(arrows.Colour(arrows.width - 3, arrows.height / 4), kUnpainted);
    EXPECT_NE(arrows.Colour(arrows.width - 3, arrows.height * 3 / 4), kUnpainted);
}

TEST_F(SkinTest, AboutPagePicturesAreTheSkinArt) {
    Create();
    const struct {
        FormItem item;
        int width, height;
    } pictures[] = {{ProductIcon, 54, 58}, {CpuIcon, 32, 32}, {VideoIcon, 32, 32}};
    for (const auto& p : pictures) {
        HBITMAP bitmap = dialog::win32::GetPicture(form->Item(p.item));
        ASSERT_NE(bitmap, nullptr) << p.item;
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, p.width) << p.item;
        EXPECT_EQ(info.bmHeight, p.height) << p.item;
    }
    // The molecule comes on the page's first visit, as a picture whose green background is left out.
    HWND tabs = form->Item(PageControl);
    SendMessageA(tabs, TCM_SETCURSEL, 2, 0);
    NMHDR change{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), TCN_SELCHANGE};
    SendMessageA(GetParent(tabs), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    HBITMAP molecule = dialog::win32::GetPicture(form->Item(MoleculePicture));
    ASSERT_NE(molecule, nullptr) << "not drawn as a transparent picture";
    BITMAP info{};
    GetObjectA(molecule, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 100);
}

TEST_F(SkinTest, LinkCellsAndGroupCaptionsDrawAsDesigned) {
    Create();
    form->OpeningFinish();
    // The addresses sit on the links box's money green, past their text too.
    for (FormItem link : {HomeLinkLabel, SupportLinkLabel}) {
        const test_support::Pixels cell = Painted(form->Item(link), WM_PAINT);
        EXPECT_EQ(cell.Colour(cell.width - 2, 1), RGB(192, 220, 192)) << link;
    }
    // A caption padded with blanks draws exactly as the bare text: no ellipsis for the blanks.
    HWND options = form->Item(OptionsGroup);
    const test_support::Pixels padded = Painted(options, WM_PRINTCLIENT);
    SetWindowTextA(options, " Options");
    const test_support::Pixels bare = Painted(options, WM_PRINTCLIENT);
    const std::size_t captionPixels = static_cast<std::size_t>(padded.width) * 17;
    EXPECT_TRUE(std::equal(padded.rgb.begin(), padded.rgb.begin() + captionPixels, bare.rgb.begin()));
}

// Alt+F4 while growing: the dialog hides and saves the controls as they stand, and no later step moves it.
TEST_F(SkinTest, ClosingWhileGrowingLeavesTheWindowAlone) {
    Create();
    form->Show();
    for (int i = 0; i < 3; ++i) {
        DispatchOne();
    }
    ASSERT_TRUE(skin->Opening().Running());
    PostMessageA(form->Window(), WM_CLOSE, 0, 0);
    PumpUntilOpened();
    EXPECT_TRUE(skin->Opening().Abandoned());
    EXPECT_FALSE(skin->Opening().Finished());
    EXPECT_EQ(store.Reads(), 0);  // the settings were never loaded...
    EXPECT_GT(store.Writes(), 0); // ...but saved with the controls' design values
    EXPECT_EQ(terminated, 1);
    const bool alive = IsWindow(form->Window());
    if (alive) {
        EXPECT_FALSE(IsWindowVisible(form->Window()));
        const RECT before = WindowRect();
        for (int i = 0; i < 5; ++i) {
            PumpOnce();
        }
        const RECT after = WindowRect();
        EXPECT_TRUE(EqualRect(&before, &after));
    }
}

} // namespace
