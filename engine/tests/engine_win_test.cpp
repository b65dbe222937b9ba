// The demo engine as users get it: frostvale3d.scr started in full-screen mode from an install folder that
// holds only the programs, the libraries, the pack and "Controls.cfg"; and zero.exe started by itself, for
// its frame pacing and its window on every monitor. The engine writes what it did to a log
// (FROSTVALE_ZERO_LOG) kept outside that folder. Where the test session has a sound device (a null one under
// Wine), the engine's music and chimes play through it, with the system's sound threads.
#include "tests/support/capture/pixels.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/file_contents.h"
#include "tests/support/win32/install_value_override.h"
#include "tests/support/win32/test_folders.h"

#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace test_support;

std::string EngineFolder() {
    std::string folder = ENGINE_DIR;
    for (char& c : folder) {
        c = c == '/' ? '\\' : c;
    }
    return folder + "\\";
}

// Value of "name=" on the first log line that has it.
std::string Field(const std::string& log, const std::string& name) {
    const std::size_t at = log.find(name + "=");
    if (at == std::string::npos || (at > 0 && log[at - 1] != '\n' && log[at - 1] != ' ')) {
        return "(none)";
    }
    const std::size_t begin = at + name.size() + 1;
    return log.substr(begin, log.find_first_of(" \r\n", begin) - begin);
}

// Every frame line's checksum, in order.
std::vector<std::string> Checksums(const std::string& log) {
    std::vector<std::string> sums;
    for (std::size_t at = log.find("checksum="); at != std::string::npos;
         at = log.find("checksum=", at + 1)) {
        sums.push_back(log.substr(at + 9, 8));
    }
    return sums;
}

// The screen's pixels.
std::vector<std::uint32_t> GrabScreen() {
    return test_support::ScreenPixels(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)).rgb;
}

// An install folder with the saver, the engine, its runtime, both libraries, the pack and the settings.
struct Install {
    TempFolder folder{"engine-install"};
    TempFolder logs{"engine-log"};
    std::string log = logs.Path() + "zero.log";
    std::set<std::string> files;

    explicit Install(const std::string& controls) {
        const std::pair<std::string, std::string> copies[] = {
            {ProgramFolder() + "frostvale3d.scr", "frostvale3d.scr"},
            {EngineFolder() + "zero.exe", "zero.exe"},
            {EngineFolder() + "runtime.dll", "runtime.dll"},
            {EngineFolder() + "packvfs.dll", "packvfs.dll"},
            {EngineFolder() + "sparkbank.dll", "sparkbank.dll"},
            {EngineFolder() + "frostvale.pak", "frostvale.pak"}};
        for (const auto& [from, name] : copies) {
            EXPECT_TRUE(CopyFileA(from.c_str(), (folder.Path() + name).c_str(), FALSE)) << from;
        }
        WriteFile(folder.Path() + "Controls.cfg", controls);
        files = folder.FileNames();
    }

    // Runs the saver in full-screen mode; `poll` sees the log every 50 ms until the saver ends.
    // With `saverMustEnd` false, a saver still running a few seconds after the engine quit is ended by the
    // test: when the engine's window came up later than the saver's two-second look at the foreground (a slow
    // start under the emulator), the saver keeps watching another window, as it is specified to.
    DWORD RunSaver(long lifetimeMs, const std::function<void(const std::string&)>& poll, DWORD& endTick,
                   bool saverMustEnd = true) {
        InstallValueOverride path(folder.Path().substr(0, folder.Path().size() - 1));
        // Started from another folder: the saver must make its install folder the engine's working folder.
        ChildProcess saver("\"" + folder.Path() + "frostvale3d.scr\" /s",
                           "FROSTVALE_ZERO_LIFETIME_MS=" + std::to_string(lifetimeMs) +
                               "\nFROSTVALE_ZERO_LOG=" + log,
                           ProgramFolder());
        if (!saver.Started()) {
            ADD_FAILURE() << "the saver did not start";
            return 99;
        }
        int afterEngine = 0;
        bool endedByTest = false;
        const bool ended = saver.Wait(
            60000,
            [&] {
                const std::string text = ReadFile(log).value_or("");
                poll(text);
                if (!saverMustEnd && !endedByTest && text.find("quit_tick=") != std::string::npos &&
                    ++afterEngine > 60) {
                    saver.End(0);
                    endedByTest = true;
                }
            },
            50);
        DWORD code = 99;
        if (endedByTest) {
            code = 0;
        } else if (ended) {
            endTick = GetTickCount();
            code = saver.ExitCode();
        }
        if (code == 99) {
            ADD_FAILURE() << "the saver did not end";
            saver.End(99);
        }
        // The engine ends by itself; wait for it even when the saver went first.
        for (int i = 0; i < 600 && ReadFile(log).value_or("").find("quit_tick=") == std::string::npos; ++i) {
            poll(ReadFile(log).value_or(""));
            Sleep(50);
        }
        return code;
    }
};

int FrameNumber(const std::string& log) {
    const std::size_t at = log.rfind("\nframe=");
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 7);
}

// zero.exe started by itself from the engine's build folder, with "Controls.cfg" in a working folder of its
// own and the log there too.
struct DirectRun {
    TempFolder work{"engine-direct"};
    std::string log = work.Path() + "zero.log";

    explicit DirectRun(const std::string& controls) { WriteFile(work.Path() + "Controls.cfg", controls); }

    // Runs the engine with extra environment lines; `poll` sees the log every 20 ms. False when it did not
    // end within a minute.
    bool Run(const std::string& environment, const std::function<void(const std::string&)>& poll) {
        std::string commandLine(1, '"'); // built step by step: GCC 12 misreads `"\"" + text` as overlapping
        commandLine += EngineFolder();
        commandLine += "zero.exe\"";
        std::string fullEnvironment = environment;
        fullEnvironment += "\nFROSTVALE_ZERO_LOG=";
        fullEnvironment += log;
        ChildProcess engine(commandLine, fullEnvironment, work.Path());
        if (!engine.Started()) {
            ADD_FAILURE() << "the engine did not start";
            return false;
        }
        const bool ended = engine.Wait(60000, [&] { poll(ReadFile(log).value_or("")); });
        if (!ended) {
            engine.End(99);
        }
        return ended;
    }
};

double Number(const std::string& log, const std::string& name) {
    return std::atof(Field(log, name).c_str());
}

// A window that stands for the desktop behind the engine: white over the whole virtual screen.
class WhiteDesktop {
  public:
    WhiteDesktop() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Engine test desktop";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP | WS_VISIBLE,
                                  GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
        UpdateWindow(window_);
    }
    ~WhiteDesktop() { DestroyWindow(window_); }
    WhiteDesktop(const WhiteDesktop&) = delete;
    WhiteDesktop& operator=(const WhiteDesktop&) = delete;

  private:
    HWND window_ = nullptr;
};

TEST(Engine, StartedByTheSaverMountsItsPackDrawsChangingFramesAndEndsOnItsLifetime) {
    Install install(
        "[FullScreen behaviour Control]\r\nfpsch_on=1\r\nclock_on=1\r\nmouse_on=0\r\nmusic_on=1\r\n"
        "sound_on=1\r\nmusic_vo=99\r\nsound_vo=99\r\nspeed_mo=2\r\n");
    std::vector<std::uint32_t> first, later;
    int firstFrame = -1;
    DWORD saverEnd = 0;
    const DWORD code = install.RunSaver(
        7000,
        [&](const std::string& log) {
            const int frame = FrameNumber(log);
            if (first.empty() && frame >= 1) {
                first = GrabScreen();
                firstFrame = frame;
            } else if (!first.empty() && frame >= firstFrame + 2 && (later.empty() || later == first)) {
                // A frame's log line is written before the frame reaches the screen: while the screen still
                // shows the first grab's picture, grab again on the next look, for as long as the engine
                // runs.
                later = GrabScreen();
            }
        },
        saverEnd);
    EXPECT_EQ(code, 0u);
    const std::string log = ReadFile(install.log).value_or("");
    EXPECT_TRUE(SamePath(Field(log, "working_folder"),
                         install.folder.Path().substr(0, install.folder.Path().size() - 1)))
        << Field(log, "working_folder");
    EXPECT_EQ(Field(log, "controls_cfg"), "found");
    EXPECT_NE(log.find("settings=fps:1 clock:1 mouse:0 speed:2"), std::string::npos) << log;
    EXPECT_EQ(Field(log, "file_slots"), "redirected");
    EXPECT_EQ(Field(log, "pack_index"), "0");
    EXPECT_EQ(Field(log, "assets"), "loaded") << log;
    EXPECT_EQ(Field(log, "failure"), "(none)");
    // Music and chimes are on: they play where there is a sound device (under Wine, the null device the test
    // command sets up: the system's sound threads run beside the engine's thread); without one the engine
    // goes on silently.
    const std::string audio = Field(log, "audio");
    if (waveOutGetNumDevs() > 0) {
        EXPECT_EQ(audio, "playing");
        EXPECT_GT(Number(log, "audio_buffers_played"), 0)
            << "the device played the queued sound and asked for more";
    } else {
        EXPECT_EQ(audio, "no-device");
    }
    // Paced: never more frames than the display's rate allows.
    EXPECT_LE(Number(log, "frames"), Number(log, "seconds") * Number(log, "refresh_hz") + 1) << log;
    EXPECT_NE(Field(log, "live"), "0");
    const std::vector<std::string> sums = Checksums(log);
    ASSERT_GE(sums.size(), 3u) << log;
    EXPECT_EQ(std::set<std::string>(sums.begin(), sums.end()).size(), sums.size()) << "every frame differs";
    EXPECT_EQ(Field(log, "quit_reason"), "lifetime");
    const DWORD engineQuit = static_cast<DWORD>(std::stoul(Field(log, "quit_tick")));
    const DWORD windowShown = static_cast<DWORD>(std::stoul(Field(log, "window_shown_tick")));
    if (static_cast<long>(saverEnd - engineQuit) < 0) {
        // The engine's window came up after the saver's look at the foreground two seconds after the start (a
        // slow start under the emulator on a busy machine): the saver then ends as soon as that window takes
        // the foreground, while the engine goes on.
        EXPECT_LT(static_cast<long>(saverEnd - windowShown), 2500)
            << "a slow start, and the saver ended at " << saverEnd << " without the engine's window\n"
            << log;
    } else {
        EXPECT_LE(saverEnd - engineQuit, 2500u) << "the saver outlived the engine's window by too much";
    }

    // What the screen showed: a picture of many colours, and a different one a few frames later.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_NE(first, later);
    EXPECT_GT(std::set<std::uint32_t>(first.begin(), first.end()).size(), 200u);
    // The engine wrote nothing into the install folder.
    EXPECT_EQ(install.folder.FileNames(), install.files);
}

TEST(Engine, ManifestMakesItDpiAwarePerMonitor) {
    // Read through the system's own activation context, as the loader reads it when the engine starts: per
    // monitor (version 2, else 1) on Windows 10 1607 and later, "true/pm" for the systems before.
    const std::string program = EngineFolder() + "zero.exe";
    ACTCTXA request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = program.c_str();
    request.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE context = CreateActCtxA(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest in " << program;
    const struct {
        const wchar_t* space;
        const wchar_t* name;
        const wchar_t* value;
    } settings[] = {{L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
                     L"PerMonitorV2, PerMonitor"},
                    {nullptr, L"dpiAware", L"true/pm"}}; // no name space: the 2005 one
    for (const auto& setting : settings) {
        wchar_t value[64] = {};
        SIZE_T size = 0;
        EXPECT_TRUE(QueryActCtxSettingsW(0, context, setting.space, setting.name, value, 64, &size));
        EXPECT_STREQ(value, setting.value);
    }
    ReleaseActCtx(context);
}

TEST(Engine, EndsOnAKey) {
    Install install(
        "[FullScreen behaviour Control]\r\nclock_on=0\r\nmusic_on=0\r\nsound_on=0\r\nspeed_mo=0\r\n");
    bool sent = false;
    DWORD saverEnd = 0;
    const DWORD code = install.RunSaver(
        60000,
        [&](const std::string& log) {
            if (!sent && FrameNumber(log) >= 1) {
                HWND engine = FindWindowA("Blitz Runtime Class", nullptr);
                if (engine) {
                    PostMessageA(engine, WM_KEYDOWN, VK_SPACE, 0x00390001);
                    sent = true;
                }
            }
        },
        saverEnd, false);
    EXPECT_TRUE(sent);
    EXPECT_EQ(code, 0u);
    const std::string log = ReadFile(install.log).value_or("");
    EXPECT_EQ(Field(log, "quit_reason"), "key") << log;
    EXPECT_NE(log.find("settings=fps:0 clock:0 mouse:0 speed:0"), std::string::npos) << log;
    EXPECT_EQ(Field(log, "audio"), "off") << "both switched off: no device is asked for";
}

TEST(Engine, PacesItsFramesAndWakesAtOnceForAKey) {
    // A 16x9 frame takes the emulator 50 to 300 ms (with the stretch onto the screen, on a busy machine), so
    // unpaced the engine would draw several frames a second; paced at 1 Hz it draws one and sleeps.
    DirectRun run("[FullScreen behaviour Control]\r\nspeed_mo=1\r\n"); // music and chimes on, as shipped
    DWORD keyTick = 0;
    const bool ended =
        run.Run("FROSTVALE_ZERO_SIZE=16x9\nFROSTVALE_ZERO_REFRESH_HZ=1\nFROSTVALE_ZERO_LIFETIME_MS=60000",
                [&](const std::string& log) {
                    // Well inside the sleep after frame 3, the key arrives.
                    if (!keyTick && FrameNumber(log) >= 3) {
                        Sleep(100);
                        HWND engine = FindWindowA("Blitz Runtime Class", nullptr);
                        if (engine && PostMessageA(engine, WM_KEYDOWN, VK_SPACE, 0x00390001)) {
                            keyTick = GetTickCount();
                        }
                    }
                });
    ASSERT_TRUE(ended);
    ASSERT_NE(keyTick, 0u);
    const std::string log = ReadFile(run.log).value_or("");
    EXPECT_EQ(Field(log, "refresh_hz"), "1") << log;
    EXPECT_EQ(Field(log, "quit_reason"), "key") << log;
    const double frames = Number(log, "frames"), seconds = Number(log, "seconds"),
                 drawMs = Number(log, "draw_ms");
    ASSERT_GE(frames, 4) << log;
    EXPECT_LE(frames, seconds + 1) << "more frames than 1 Hz allows: " << log;
    ASSERT_LT(drawMs, 500) << "frames this slow would not show the pacing";
    EXPECT_LT(frames * drawMs, 0.6 * seconds * 1000) << "the engine did not rest between frames: " << log;
    // The key ends the sleep: the engine quits at once, not when the next frame is due (600 ms or more
    // later).
    const DWORD quitTick = static_cast<DWORD>(std::stoul(Field(log, "quit_tick")));
    EXPECT_LT(quitTick - keyTick, 400u) << "quit " << quitTick - keyTick << " ms after the key";
}

struct MonitorSearch {
    RECT primary;
    POINT point{};
    bool found = false;
};

// Finds a point near a corner of a monitor that the primary monitor does not cover.
BOOL CALLBACK PointOffThePrimary(HMONITOR, HDC, LPRECT r, LPARAM data) {
    auto& search = *reinterpret_cast<MonitorSearch*>(data);
    for (const POINT p : {POINT{r->right - 10, r->bottom - 10}, POINT{r->left + 10, r->top + 10},
                          POINT{r->right - 10, r->top + 10}, POINT{r->left + 10, r->bottom - 10}}) {
        if (!search.found && !PtInRect(&search.primary, p)) {
            search.point = p;
            search.found = true;
        }
    }
    return TRUE;
}

// Runs in a session with two monitors (the test command's two-screen Xvfb with Xinerama); skipped elsewhere
// unless FROSTVALE_EXPECT_MONITORS asks for them.
TEST(TwoScreens, SceneOnThePrimaryOthersDarkAndMouseOnAnotherMonitorEnds) {
    const int expected =
        std::atoi(std::getenv("FROSTVALE_EXPECT_MONITORS") ? std::getenv("FROSTVALE_EXPECT_MONITORS") : "0");
    if (GetSystemMetrics(SM_CMONITORS) < 2) {
        ASSERT_LT(expected, 2) << "the session has " << GetSystemMetrics(SM_CMONITORS) << " monitor(s)";
        GTEST_SKIP() << "one monitor";
    }
    const RECT primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                             GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // A point on another monitor than the primary.
    MonitorSearch search{primary};
    EnumDisplayMonitors(nullptr, nullptr, PointOffThePrimary, reinterpret_cast<LPARAM>(&search));
    ASSERT_TRUE(search.found) << "every monitor lies inside the primary one";

    WhiteDesktop desktop;
    DirectRun run("[FullScreen behaviour Control]\r\nmouse_on=1\r\nclock_on=0\r\n");
    std::vector<std::uint32_t> screen;
    RECT engineRect{};
    const int width = virtualScreen.right - virtualScreen.left,
              height = virtualScreen.bottom - virtualScreen.top;
    const bool ended = run.Run("FROSTVALE_ZERO_LIFETIME_MS=60000", [&](const std::string& log) {
        if (screen.empty() && FrameNumber(log) >= 2) {
            screen = test_support::ScreenPixels(virtualScreen).rgb;
            GetWindowRect(FindWindowA("Blitz Runtime Class", nullptr), &engineRect);
            SetCursorPos(search.point.x, search.point.y);
        }
    });
    ASSERT_TRUE(ended);
    const std::string log = ReadFile(run.log).value_or("");
    EXPECT_EQ(Field(log, "quit_reason"), "mouse")
        << "moved to " << search.point.x << "," << search.point.y << "\n"
        << log;
    EXPECT_TRUE(EqualRect(&engineRect, &virtualScreen))
        << engineRect.left << "," << engineRect.top << "-" << engineRect.right << "," << engineRect.bottom;
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(width) * height);
    std::set<std::uint32_t> sceneColours;
    std::size_t outside = 0, outsideLit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const POINT p{virtualScreen.left + x, virtualScreen.top + y};
            const std::uint32_t pixel = screen[static_cast<std::size_t>(y) * width + x];
            if (PtInRect(&primary, p)) {
                sceneColours.insert(pixel);
            } else {
                ++outside;
                outsideLit += pixel != 0;
            }
        }
    }
    EXPECT_GT(sceneColours.size(), 200u) << "the scene fills the primary monitor";
    EXPECT_GT(outside, 0u);
    EXPECT_EQ(outsideLit, 0u) << "the other monitors are dark, not the desktop behind";
}

} // namespace
