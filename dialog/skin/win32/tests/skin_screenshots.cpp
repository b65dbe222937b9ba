// Saves pictures of the skinned settings window, one while it grows and one when it is open, as 24-bit BMPs
// (converted to PNG for the documentation). Usage: dialog_skin_screenshots OUTPUT_FOLDER
#include "dialog_skin.h"

#include <fstream>
#include <string>

namespace {

class MemoryStore : public saver::ProfileStore {
  public:
    std::optional<std::string> ReadString(const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
    bool WriteString(const std::string&, const std::string&, const std::string&,
                     const std::string&) override {
        return true;
    }
    bool EraseSection(const std::string&, const std::string&) override { return true; }
    void RemoveFile(const std::string&) override {}
};

// The window as the screen shows it, cut to its region, over a dark desktop (the window must be on screen).
void SaveWindow(HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    const int w = skin::kFinalWidth, h = skin::kFinalHeight;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    HBRUSH desk = CreateSolidBrush(RGB(58, 64, 72));
    FillRect(dc, &all, desk);
    DeleteObject(desk);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, region) != ERROR)
        SelectClipRgn(dc, region);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    // What the screen shows there: the form with its child windows, cut by the region.
    UpdateWindow(window);
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    SelectObject(dc, old);
    const int stride = (w * 3 + 3) / 4 * 4;
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(54 + stride * h), 0, 0, 54};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), stride * h);
    DeleteObject(region);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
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

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    MemoryStore store;
    dialog::win32::FormSetup setup;
    setup.store = &store;
    setup.files = {"C:\\fv3d-shots\\Controls.cfg", "C:\\fv3d-shots\\ControlsAdj.cfg"};
    std::unique_ptr<skin::win32::DialogSkin> skin;
    setup.hooks.firstShow = [&skin](dialog::win32::AdjustmentForm&) { skin->StartOpening(); };
    setup.hooks.terminate = [] {};
    dialog::win32::AdjustmentForm form(std::move(setup));
    skin = std::make_unique<skin::win32::DialogSkin>(form);
    skin->Create();
    form.Show();
    bool savedOpening = false;
    for (int i = 0; i < 3000 && !skin->Opening().Finished(); ++i) {
        Pump(form);
        RECT r;
        GetWindowRect(form.Window(), &r);
        if (!savedOpening && r.right - r.left >= 480 && r.bottom - r.top >= 340) {
            SaveWindow(form.Window(), folder + "/skin-opening.bmp");
            savedOpening = true;
        }
    }
    for (int i = 0; i < 200; ++i)
        Pump(form);
    SaveWindow(form.Window(), folder + "/skin-open.bmp");
    return skin->Opening().Finished() && savedOpening ? 0 : 1;
}
