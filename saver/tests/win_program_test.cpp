// The real frostvale3d.scr, started as Windows starts a screen saver: its resources, preview in a host window
// made here, full-screen mode with the stand-in engine, configuration mode, and the unhandled-error report.
#include "saver/tests/preview_pictures.h"
#include "pictures/picture.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/file_contents.h"
#include "tests/support/win32/install_value_override.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/test_folders.h"
#include "tests/support/win32/window_queries.h"

#include <gtest/gtest.h>

#include <set>

namespace saver {
namespace {

using namespace saver::testing;
using namespace test_support;

std::string SaverProgram() {
    return ProgramFolder() + "frostvale3d.scr";
}

// The program file loaded as data, for its resources.
class SaverResources {
  public:
    SaverResources() : module_(LoadLibraryExA(SaverProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~SaverResources() {
        if (module_) {
            FreeLibrary(module_);
        }
    }
    HMODULE Module() const { return module_; }
    std::string String(unsigned id) const {
        char buffer[256];
        const int n = LoadStringA(module_, id, buffer, sizeof buffer);
        return std::string(buffer, n > 0 ? n : 0);
    }
    std::string Data(const char* name, const char* type) const {
        HRSRC info = FindResourceA(module_, name, type);
        if (info == nullptr) {
            return {};
        }
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, info)));
        return std::string(bytes, SizeofResource(module_, info));
    }

  private:
    HMODULE module_;
};

TEST(SaverProgram, CarriesItsResources) {
    SaverResources resources;
    ASSERT_NE(resources.Module(), nullptr);
    EXPECT_EQ(resources.String(1), "Frostvale 3D Screensaver");
    EXPECT_EQ(resources.String(65237), "help.html");
    EXPECT_EQ(resources.String(65238), "Controls.cfg");
    EXPECT_EQ(resources.String(65239), "ControlsAdj.cfg");

    const std::string description = resources.Data("DESCRIPTION", MAKEINTRESOURCEA(10)); // RT_RCDATA
    const std::wstring prefix = L"SCREENSAVER DESCRIPTION : ";
    ASSERT_GE(description.size(), prefix.size() * 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(description.data()), prefix.size()), prefix);

    const std::string manifest = resources.Data(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_FALSE(resources.Data(MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(14)).empty()); // icon group

    const auto pictures = ExpectedPreviews();
    ASSERT_EQ(pictures.size(), 5u);
    for (const pictures::Picture& p : pictures) {
        EXPECT_EQ(p.width, 152);
        EXPECT_EQ(p.height, 112);
    }
}

// Wine draws nothing of a child window whose parent lives in another process, so what the picture looks like
// is checked in-process (win_preview_test.cpp); here the real program's window and its end are.
TEST(SaverProgram, PreviewRunsInTheHostWindowUntilTheHostIsDestroyed) {
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = DefWindowProcA;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = "Saver Test Remote Host";
    RegisterClassA(&hostClass);
    HWND host = CreateWindowExA(0, hostClass.lpszClassName, "host", WS_POPUP | WS_VISIBLE, 40, 40, 152, 112,
                                nullptr, nullptr, hostClass.hInstance, nullptr);
    ASSERT_NE(host, nullptr);

    ChildProcess saver('"' + SaverProgram() + "\" /p " + std::to_string(reinterpret_cast<UINT_PTR>(host)));
    ASSERT_TRUE(saver.Started());
    HWND preview = nullptr;
    for (int i = 0; i < 100 && preview == nullptr; ++i) {
        PumpMessages(50);
        preview = FindWindowExA(host, nullptr, "Module Preview Window", nullptr);
    }
    ASSERT_NE(preview, nullptr);
    // The window is visible to us while the other process is still creating and styling it: give it time to
    // finish (the checks below still fail if it never does).
    for (int i = 0;
         i < 100 && !(IsWindowVisible(preview) && (GetWindowLongA(preview, GWL_EXSTYLE) & WS_EX_TOOLWINDOW));
         ++i) {
        PumpMessages(50);
    }
    EXPECT_EQ(WindowText(preview), "NO NAME");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(preview, GWL_STYLE)) & 0xF8000000u, 0x58000000u);
    EXPECT_TRUE(GetWindowLongA(preview, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    PumpMessages(300);
    RECT hostRect, previewRect;
    GetWindowRect(host, &hostRect);
    GetWindowRect(preview, &previewRect);
    EXPECT_TRUE(EqualRect(&hostRect, &previewRect)) << "shown maximised it fills the host";

    EXPECT_FALSE(saver.Wait(300));
    DestroyWindow(host);
    EXPECT_TRUE(saver.Wait(5000)) << "preview did not end with its host";
    EXPECT_EQ(saver.ExitCode(), 0u);
}

TEST(SaverProgram, PreviewWithoutAHostWindowEndsAtOnce) {
    for (const char* parent : {"0", "12345"}) {
        ChildProcess saver('"' + SaverProgram() + "\" /p " + parent);
        EXPECT_TRUE(saver.Wait(5000)) << parent;
        EXPECT_EQ(saver.ExitCode(), 0u) << parent;
    }
}

TEST(SaverProgram, NonNumericWindowArgumentIsReportedAsApplicationError) {
    ChildProcess saver('"' + SaverProgram() + "\" /p abc");
    std::string message;
    const bool ended = saver.Wait(8000, [&] {
        for (HWND window : WindowsOfProcess(saver.Id())) {
            if (IsWindowVisible(window) && WindowText(window) == "Application Error") {
                char text[512] = {};
                GetDlgItemTextA(window, 0xFFFF, text, sizeof text); // the message box's text
                // The box can be visible before its text is in: answer it only once the text can be read.
                if (text[0] != '\0') {
                    message = text;
                    PostMessageA(window, WM_COMMAND, IDOK, 0);
                }
            }
        }
    });
    EXPECT_TRUE(ended);
    EXPECT_NE(message.find("'abc' is not a valid integer value"), std::string::npos) << message;
    EXPECT_EQ(saver.ExitCode(), 1u);
}

TEST(SaverProgram, FullScreenStartsTheEngineAndEndsWhenItLeavesTheForeground) {
    TempFolder install{"saver"};
    const std::string zero = install.Path() + "zero.exe";
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "zero.exe").c_str(), zero.c_str(), FALSE));
    const std::string controls = "[FullScreen behaviour Control]\r\nfpsch_on=1\r\nmouse_on=0\r\n";
    WriteFile(install.Path() + "Controls.cfg", controls);
    const std::string folder =
        install.Path().substr(0, install.Path().size() - 1); // as an installer stores it
    InstallValueOverride value(folder);

    // The saver runs from elsewhere: the engine must be found through the install folder.
    ChildProcess saver('"' + SaverProgram() + "\" /s", "FROSTVALE_ZERO_LIFETIME_MS=4000");
    ASSERT_TRUE(saver.Started());
    // Class names of any window of the saver that a user could see. Its own window is made visible with size
    // 0 x 0 and hidden at once; that is not seen.
    std::string visibleWindows;
    const bool ended = saver.Wait(20000, [&] {
        for (HWND window : WindowsOfProcess(saver.Id())) {
            RECT r{};
            GetWindowRect(window, &r);
            if (IsWindowVisible(window) && !IsRectEmpty(&r) &&
                visibleWindows.find(ClassName(window)) == std::string::npos) {
                visibleWindows += ClassName(window) + " ";
            }
        }
    });
    const DWORD saverEnd = GetTickCount();
    ASSERT_TRUE(ended) << "the saver did not end";
    EXPECT_EQ(saver.ExitCode(), 0u);
    EXPECT_EQ(visibleWindows, "");

    // The saver ends when the engine's window goes; the engine may still be finishing its log then.
    auto log = ReadFile(install.Path() + "zero.log");
    for (int wait = 0; wait < 100 && !(log && log->find("quit_tick=") != std::string::npos); ++wait) {
        Sleep(100);
        log = ReadFile(install.Path() + "zero.log");
    }
    ASSERT_TRUE(log) << "the engine did not start";
    auto field = [&](const std::string& name) {
        const std::size_t at = log->find(name + "=");
        if (at == std::string::npos) {
            return std::string("(none)");
        }
        const std::size_t begin = at + name.size() + 1;
        return log->substr(begin, log->find("\r\n", begin) - begin);
    };
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, field("working_folder").c_str(), -1,
                             folder.c_str(), -1),
              CSTR_EQUAL)
        << field("working_folder");
    EXPECT_EQ(field("arguments"), "");
    EXPECT_EQ(field("controls_cfg"), "found");
    EXPECT_NE(log->find("controls_cfg_begin\r\n" + controls + "controls_cfg_end"), std::string::npos);
    ASSERT_EQ(field("quit_reason"), "lifetime");
    const DWORD engineQuit = static_cast<DWORD>(std::stoul(field("quit_tick")));
    EXPECT_LE(saverEnd - engineQuit, 2500u) << "the saver outlived the engine's window by too much";
}

TEST(SaverProgram, ConfigurationModeShowsOneTitledWindowAndSavesWhenClosed) {
    TempFolder install{"saver"};
    InstallValueOverride value(install.Path().substr(0, install.Path().size() - 1));
    ChildProcess saver('"' + SaverProgram() + "\" /c:1234");
    bool otherTitle = false;
    HWND settings = nullptr;
    LONG settingsExStyle = 0;
    HWND settingsOwner = nullptr;
    const bool ended = saver.Wait(10000, [&] {
        for (HWND window : WindowsOfProcess(saver.Id())) {
            otherTitle |= WindowText(window) == "Frostvale 3D Screensaver";
            if (IsWindowVisible(window) && WindowText(window) == "Frostvale 3D Screensaver Settings" &&
                settings == nullptr) {
                settings = window;
                settingsExStyle = GetWindowLongA(window, GWL_EXSTYLE);
                settingsOwner = GetWindow(window, GW_OWNER);
                PostMessageA(window, WM_CLOSE, 0, 0);
            }
        }
    });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(otherTitle) << "no second, hidden window carries a title";
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settingsExStyle & WS_EX_APPWINDOW, 0) << "the settings window has the taskbar button";
    EXPECT_EQ(settingsOwner, nullptr);
    EXPECT_EQ(saver.ExitCode(), 0u);
    // Leaving the dialog saved both files from the controls.
    EXPECT_TRUE(ReadFile(install.Path() + "Controls.cfg"));
    EXPECT_TRUE(ReadFile(install.Path() + "ControlsAdj.cfg"));
}

} // namespace
} // namespace saver
