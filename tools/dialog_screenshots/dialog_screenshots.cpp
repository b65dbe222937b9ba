// Saves pictures of the skinned settings window as the user sees it, as 24-bit BMPs (converted to PNG for the
// documentation): one while it grows, then each page once it is open.
// Usage: dialog_skin_screenshots FOLDER [SEED]
#include "dialog/skin/win32/dialog_skin.h"
#include "settings/tests/support/memory_profile_store.h"
#include "saver/core/startup.h"
#include "tests/support/capture/pixels.h"

#include <commctrl.h>

#include <random>
#include <string>

namespace {

// The window as the screen shows it, cut to its region, over a dark desktop (the window must be on screen).
bool SaveWindow(HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    // What the screen shows there: the form with its child windows, cut by the region.
    UpdateWindow(window);
    const test_support::Pixels shown =
        test_support::PaintedPixels(dialog::kFinalWidth, dialog::kFinalHeight, RGB(58, 64, 72), [&](HDC dc) {
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            if (GetWindowRgn(window, region) != ERROR) {
                SelectClipRgn(dc, region);
            }
            DeleteObject(region);
            IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
            HDC screen = GetDC(nullptr);
            BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
            ReleaseDC(nullptr, screen);
        });
    return shown.SaveBmp(path);
}

// One queued message at a time: each opening step is one posted message.
void Pump(dialog::win32::AdjustmentForm& form) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!form.PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    Sleep(1);
}

// Lets the message loop run for a while (timers included).
void PumpFor(dialog::win32::AdjustmentForm& form, DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Pump(form);
    }
}

// Selects a page as a click on its tab does.
void ShowPage(dialog::win32::AdjustmentForm& form, int index) {
    HWND pages = form.Item(dialog::win32::PageControl);
    SendMessageA(pages, TCM_SETCURSEL, index, 0);
    NMHDR header{pages, static_cast<UINT_PTR>(dialog::win32::PageControl), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(form.Window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    settings::testing::MemoryProfileStore store;
    dialog::win32::FormSetup setup;
    setup.store = &store;
    setup.files = {"C:\\fv3d-shots\\Controls.cfg", "C:\\fv3d-shots\\ControlsAdj.cfg"};
    // The addresses the program shows, from the same start-up rules.
    const saver::StartupState state = saver::MakeStartupState(std::nullopt, {"frostvale3d.scr"});
    setup.paths = {state.infoPath, "help.html", state.homePageAddress, state.supportPageAddress};
    std::unique_ptr<dialog::skin::win32::DialogSkin> skin;
    setup.hooks.firstShow = [&skin](dialog::win32::AdjustmentForm&) { skin->StartOpening(); };
    setup.hooks.terminate = [] {};
    dialog::win32::AdjustmentForm form(std::move(setup));
    // With a seed, the skin's random choices (theme, pictures, slide, opening) are the same in every run, so
    // two builds' pictures can be compared pixel by pixel.
    dialog::skin::win32::SkinHooks hooks;
    std::minstd_rand draws(argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 1u);
    if (argc > 2) {
        hooks.random = [&draws](int n) { return static_cast<int>(draws() % static_cast<unsigned>(n)); };
        hooks.reseed = [] {};
    }
    skin = std::make_unique<dialog::skin::win32::DialogSkin>(form, hooks);
    skin->Create();
    form.Show();
    bool savedOpening = false;
    bool saved = true;
    for (int i = 0; i < 3000 && !skin->Opening().Finished(); ++i) {
        Pump(form);
        RECT r;
        GetWindowRect(form.Window(), &r);
        if (!savedOpening && r.right - r.left >= 480 && r.bottom - r.top >= 340) {
            saved = SaveWindow(form.Window(), folder + "/skin-opening.bmp") && saved;
            savedOpening = true;
        }
    }
    PumpFor(form, 400);
    saved = SaveWindow(form.Window(), folder + "/skin-main.bmp") && saved;
    ShowPage(form, 1);
    PumpFor(form, 400);
    saved = SaveWindow(form.Window(), folder + "/skin-sound.bmp") && saved;
    ShowPage(form, 2);
    PumpFor(form, 1600); // the clock shows the time one second after the page opened
    saved = SaveWindow(form.Window(), folder + "/skin-about.bmp") && saved;
    return skin->Opening().Finished() && savedOpening && saved ? 0 : 1;
}
