// Shows the settings window with each page in front and saves each as a 24-bit BMP:
//   dialog_screenshots.exe OUTPUT_FOLDER   writes dialog-main.bmp, dialog-sound.bmp, dialog-about.bmp
#include "adjustment_form.h"
#include "profile_store.h"
#include "screen_bmp.h"
#include "wine_direct3d.h"

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace dialog::win32;

// Runs the form's message loop for about ms milliseconds, so posted clicks and timers take effect
// before a capture. The form's PreTranslate sees each message first and keeps the ones it handles.
// Unsigned tick subtraction stays correct across a GetTickCount wrap.
void Pump(AdjustmentForm& form, DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!form.PreTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        // Sleeping between rounds keeps the wait from spinning the processor.
        Sleep(5);
    }
}

bool SaveWindow(HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    // Captures the screen area under the window's outer rectangle, frame included, so the window
    // must be in front and uncovered.
    return screenCapture::SaveScreenAreaBmp(r.left, r.top, r.right - r.left, r.bottom - r.top, path);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    dialog::win32::testing::UseWineDirect3DWithoutOpenGl();
    // With an empty command line, the images go to the current folder.
    const std::string output = commandLine != nullptr && *commandLine ? std::string(commandLine) + "\\" : "";
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    saver::win32::Win32ProfileStore store;
    FormSetup setup;
    setup.instance = instance;
    setup.store = &store;
    // The settings files live in the temporary folder so the run touches no real settings; both
    // are deleted at the end.
    setup.files = {std::string(temp) + "fv3d-shots-Controls.cfg",
                   std::string(temp) + "fv3d-shots-ControlsAdj.cfg"};
    setup.paths = {"", "help.html", "http://www.quillon.example/frostvale-3d-screensaver.shtml",
                   "http://www.quillon.example/support.shtml"};
    // Leaving the dialog ends nothing here; the program ends by returning from WinMain.
    setup.hooks.terminate = [] {};
    AdjustmentForm form(std::move(setup));
    form.Show();
    Pump(form, 600);
    const char* names[] = {"dialog-main.bmp", "dialog-sound.bmp", "dialog-about.bmp"};
    bool ok = true;
    for (int page = 0; page < 3; ++page) {
        HWND tabs = form.Item(PageControl);
        RECT tab{};
        SendMessageA(tabs, TCM_GETITEMRECT, page, reinterpret_cast<LPARAM>(&tab));
        // Posted clicks at the tab's centre switch pages the way a user does, so the form's
        // page-change handling runs.
        PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
        PostMessageA(tabs, WM_LBUTTONUP, 0,
                     MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
        // The About page (index 2) gets longer, since it fills in its measurements on its first
        // visit.
        Pump(form, page == 2 ? 2500 : 600);
        // Every page is saved even after a failure; any failure makes the exit code 1.
        ok = SaveWindow(form.Window(), output + names[page]) && ok;
    }
    DeleteFileA((std::string(temp) + "fv3d-shots-Controls.cfg").c_str());
    DeleteFileA((std::string(temp) + "fv3d-shots-ControlsAdj.cfg").c_str());
    return ok ? 0 : 1;
}
