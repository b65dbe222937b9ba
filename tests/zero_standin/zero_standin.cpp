// Stand-in for the 3D engine zero.exe. It records how it was started (working folder, command line and the
// "Controls.cfg" it found there) to a log, shows a full-screen window that takes the foreground, and quits on
// a key, after FROSTVALE_ZERO_LIFETIME_MS milliseconds when that is set, or on mouse movement when "mouse_on"
// is 1.
//
// The log goes to FROSTVALE_ZERO_LOG when set, else to "zero.log" in the working folder.
#include "engine/zero_log/zero_log.h"
#include "settings/settings_table.h"
#include "win32_gdi/scoped_dc.h"
#include "win32_gdi/window_class.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kWindowClass[] = "Blitz Runtime Class";
constexpr UINT_PTR kLifetimeTimer = 1;

// Shared by every handler: WinMain replaces it from the environment before anything is recorded,
// so Quit appends to the same log.
zero_log::ZeroLog runLog;
// Set by RecordStart from Controls.cfg, then read by WindowProc and Paint.
bool exitOnMouse = false;
// Cursor position taken in WinMain before the window exists; mouse movement is measured against it
// in screen coordinates.
POINT startCursor{};
int shownSettings[4] = {}; // fpsch_on, clock_on, music_vo, sound_vo, for the picture

// Records why and when before destroying the window; WM_DESTROY then posts the quit message that
// ends WinMain's loop.
void Quit(HWND window, const char* reason) {
    runLog.Field("quit_reason", reason);
    runLog.Field("quit_tick", std::to_string(GetTickCount()));
    DestroyWindow(window);
}

std::string Env(const char* name) {
    char buffer[1024];
    const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // GetEnvironmentVariableA returns 0 when the variable is absent and the needed size when the
    // buffer is too small, so both give an empty string.
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The part of the command line after the program's name.
std::string Arguments(const char* commandLine) {
    // A quoted program name ends at the closing quote, an unquoted one at the first space or tab,
    // and the blanks after it are skipped; e.g. "C:\game\zero.exe"  -x 1 gives -x 1.
    const char* p = commandLine;
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) {
        }
        if (*p) {
            ++p;
        }
    } else {
        while (*p && *p != ' ' && *p != '\t') {
            ++p;
        }
    }
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    return p;
}

void RecordStart() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    runLog.Field("working_folder", folder);
    runLog.Field("command_line", GetCommandLineA());
    runLog.Field("arguments", Arguments(GetCommandLineA()));
    runLog.Field("start_tick", std::to_string(GetTickCount()));

    // Controls.cfg is looked up in the working folder, not beside the program.
    const std::string controls = std::string(folder) + "\\Controls.cfg";
    std::string text;
    if (FILE* f = std::fopen(controls.c_str(), "rb")) {
        char buffer[4096];
        // Only the first 4096 bytes are kept for the log.
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        text.assign(buffer, n);
        std::fclose(f);
        runLog.Field("controls_cfg", "found");
    } else {
        runLog.Field("controls_cfg", "missing");
    }
    // GetPrivateProfileIntA returns the key's default when the file or key is missing, so the
    // settings below get values either way.
    const auto read = [&controls](const settings::SettingKey& key) {
        return static_cast<int>(GetPrivateProfileIntA(settings::controls_file::kSection, key.name,
                                                      key.defaultValue, controls.c_str()));
    };
    // Only the exact value 1 turns on quitting by mouse movement.
    exitOnMouse = read(settings::controls_file::kQuitOnMouse) == 1;
    shownSettings[0] = read(settings::controls_file::kShowFps);
    shownSettings[1] = read(settings::controls_file::kShowClock);
    shownSettings[2] = read(settings::controls_file::kMusicVolume);
    shownSettings[3] = read(settings::controls_file::kSoundVolume);
    // The file's bytes, line ends kept, between two marker lines.
    runLog.Line("controls_cfg_begin");
    runLog.Raw(text);
    runLog.Line("controls_cfg_end");
}

void Paint(HWND window) {
    const win32_gdi::PaintDc paint(window);
    const HDC dc = paint.Get();
    RECT area;
    GetClientRect(window, &area);
    // Fills 4-pixel bands that brighten from top to bottom; e.g. at y = 540 of 1080 rows t is 127,
    // giving RGB(31, 72, 143). Each brush is deleted right after use.
    for (int y = 0; y < area.bottom; y += 4) {
        const int t = area.bottom ? y * 255 / area.bottom : 0;
        HBRUSH band = CreateSolidBrush(RGB(10 + t / 6, 30 + t / 3, 80 + t / 2));
        RECT strip{0, y, area.right, y + 4};
        FillRect(dc, &strip, band);
        DeleteObject(band);
    }
    for (int i = 0; i < 300; ++i) {
        // Fixed multipliers scatter 300 dots at the same places on every paint; the conditionals
        // avoid a modulo by zero when the client area has no width or height.
        const int x = (i * 7919) % (area.right ? area.right : 1);
        const int y = (i * 104729) % (area.bottom ? area.bottom : 1);
        SetPixel(dc, x, y, RGB(255, 255, 255));
        SetPixel(dc, x + 1, y, RGB(220, 230, 255));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(235, 245, 255));
    char text[256];
    std::snprintf(text, sizeof text,
                  "Frostvale 3D - stand-in engine\n\nfps %s, clock %s, music volume %d, sound volume %d\n"
                  "press a key to quit%s",
                  shownSettings[0] ? "on" : "off", shownSettings[1] ? "on" : "off", shownSettings[2],
                  shownSettings[3], exitOnMouse ? " (or move the mouse)" : "");
    RECT box = area;
    box.top = area.bottom / 3;
    // The text starts a third of the way down; DT_NOPREFIX prints an ampersand as it is.
    DrawTextA(dc, text, -1, &box, DT_CENTER | DT_NOPREFIX);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
        Quit(window, "key");
        return 0;
    case WM_MOUSEMOVE: {
        POINT now;
        GetCursorPos(&now);
        // GetCursorPos is used instead of lparam so the comparison is in the same screen
        // coordinates as startCursor. Moves of up to 2 pixels on each axis are ignored.
        if (exitOnMouse && (std::abs(now.x - startCursor.x) > 2 || std::abs(now.y - startCursor.y) > 2)) {
            Quit(window, "mouse");
        }
        return 0;
    }
    case WM_TIMER:
        if (wparam == kLifetimeTimer) {
            // Killed before quitting so the lifetime acts once.
            KillTimer(window, kLifetimeTimer);
            Quit(window, "lifetime");
        }
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Must come first: RecordStart writes to the log.
    runLog = zero_log::ZeroLog::FromEnvironment("zero.log");
    RecordStart();
    GetCursorPos(&startCursor);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = nullptr; // the engine hides the pointer
    windowClass.lpszClassName = kWindowClass;
    win32_gdi::RegisterClassOnce(windowClass);
    // A topmost borderless popup the size of the primary screen.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "Frostvale 3D", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                  nullptr, instance, nullptr);
    SetForegroundWindow(window);
    runLog.Field("window_shown_tick", std::to_string(GetTickCount()));

    // atoi gives 0 for an unset or non-numeric value, which leaves the timer off; only positive
    // values start it.
    const int kLifetimeMs = std::atoi(Env("FROSTVALE_ZERO_LIFETIME_MS").c_str());
    if (kLifetimeMs > 0) {
        SetTimer(window, kLifetimeTimer, static_cast<UINT>(kLifetimeMs), nullptr);
    }
    MSG message;
    // GetMessageA returns 0 after PostQuitMessage and -1 on error, and both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
