// The demo engine as users get it: frostvale3d.scr started in full-screen mode from an install folder that
// holds only the programs, the libraries, the pack and "Controls.cfg". The engine writes what it did to a log
// (FROSTVALE_ZERO_LOG) kept outside that folder.
#include "child_process.h"
#include "file_contents.h"
#include "install_value_override.h"
#include "screen_bmp.h"
#include "test_folders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testSupport;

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
    return screenCapture::ScreenAreaPixels(0, 0, GetSystemMetrics(SM_CXSCREEN),
                                           GetSystemMetrics(SM_CYSCREEN));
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
            } else if (later.empty() && !first.empty() && frame >= firstFrame + 2) {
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
    // Music and chimes are on: they play where there is a sound device; without one the engine goes on
    // silently.
    const std::string audio = Field(log, "audio");
    EXPECT_TRUE(audio == "no-device" || audio == "playing") << audio;
    EXPECT_NE(Field(log, "live"), "0");
    const std::vector<std::string> sums = Checksums(log);
    ASSERT_GE(sums.size(), 3u) << log;
    EXPECT_EQ(std::set<std::string>(sums.begin(), sums.end()).size(), sums.size()) << "every frame differs";
    EXPECT_EQ(Field(log, "quit_reason"), "lifetime");
    const DWORD engineQuit = static_cast<DWORD>(std::stoul(Field(log, "quit_tick")));
    EXPECT_LE(saverEnd - engineQuit, 2500u) << "the saver outlived the engine's window by too much";

    // What the screen showed: a picture of many colours, and a different one a few frames later.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_NE(first, later);
    EXPECT_GT(std::set<std::uint32_t>(first.begin(), first.end()).size(), 200u);
    // The engine wrote nothing into the install folder.
    EXPECT_EQ(install.folder.FileNames(), install.files);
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

} // namespace
