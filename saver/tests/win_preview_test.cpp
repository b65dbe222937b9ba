// Preview mode run in this process (which carries the program's resources), inside a host window made here:
// the picture on screen, the same picture on every tick, and the end when the host is destroyed.
#include "saver/tests/preview_pictures.h"
#include "saver/win32/preview_mode.h"
#include "saver/win32/saver_windows.h"
#include "tests/support/win32/window_queries.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

using namespace saver::testing;
using namespace test_support;

struct PreviewWatch {
    HWND host = nullptr;
    RECT area{};
    std::vector<pictures::Picture> pictures;
    std::vector<int> shown; // picture index seen on each check
    int ticks = 0;
} watch;

// Runs inside preview mode's own message loop.
void CALLBACK CheckScreen(HWND, UINT, UINT_PTR, DWORD) {
    ++watch.ticks;
    if (watch.ticks >= 3 && watch.ticks <= 8) {
        watch.shown.push_back(ShownPicture(GrabScreen(watch.area), watch.pictures));
    }
    if (watch.ticks == 5) {
        // Covered and uncovered: the next repaint brings the picture back.
        HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, watch.area.left,
                                     watch.area.top, 80, 60, nullptr, nullptr, nullptr, nullptr);
        UpdateWindow(cover);
        DestroyWindow(cover);
    }
    if (watch.ticks == 9) {
        DestroyWindow(watch.host);
    }
    if (watch.ticks > 40) {
        PostQuitMessage(0); // the mode did not end: let the test fail instead of hanging
    }
}

TEST(PreviewMode, PaintsOnePictureIntoTheHostUntilTheHostIsDestroyed) {
    watch.pictures = ExpectedPreviews();
    ASSERT_EQ(watch.pictures.size(), 5u);
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = DefWindowProcA;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    hostClass.lpszClassName = "Saver Test Preview Host";
    RegisterClassA(&hostClass);
    // Borderless and the pictures' size: the picture is copied one to one.
    watch.host = CreateWindowExA(WS_EX_TOPMOST, hostClass.lpszClassName, "host", WS_POPUP | WS_VISIBLE, 60,
                                 60, 152, 112, nullptr, nullptr, hostClass.hInstance, nullptr);
    ASSERT_NE(watch.host, nullptr);
    GetWindowRect(watch.host, &watch.area);

    StartupState state;
    state.parentWindow = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(watch.host));
    const UINT_PTR timer = SetTimer(nullptr, 0, 250, CheckScreen);
    win32::PreviewMode(state);
    KillTimer(nullptr, timer);

    EXPECT_TRUE(win32::StopRequested());
    EXPECT_LT(watch.ticks, 40) << "preview did not end with its host";
    EXPECT_FALSE(IsWindow(watch.host));
    ASSERT_EQ(watch.shown.size(), 6u);
    EXPECT_GE(watch.shown[0], 0) << "no preview picture in the host window";
    for (int shown : watch.shown) {
        EXPECT_EQ(shown, watch.shown[0]) << "one run shows one picture throughout";
    }
}

} // namespace
} // namespace saver
