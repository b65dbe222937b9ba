// The settings window AdjustmentForm: a plain bordered window of the final size holding the page control,
// the buttons, the links box and the logo. It copies between its controls and AdjustmentModel and does
// nothing else; the model holds every rule.
#pragma once

#include "dialog/model/adjustment_model.h"
#include "dialog/win32/form_items.h"
#include "dialog/win32/form_layout.h"
#include "dialog/win32/gl_controls.h"
#include "dialog/win32/system_info_win32.h"
#include "win32_gdi/gdi_handles.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace dialog::win32 {

inline constexpr char kFormClass[] = "TAdjustment_Form";
inline constexpr char kFormCaption[] = "Frostvale 3D Screensaver Settings";
inline constexpr char kApplicationTitle[] = "Frostvale 3D Screensaver";
// The two top lines drawn on the form's background, kUpperTopLine above the links box and kLowerTopLine over
// it.
inline constexpr TopLineBevel kUpperTopLine{128, 394, 629};
inline constexpr TopLineBevel kLowerTopLine{148, 424, 609};
// The date picker's colours: cream behind, teal text.
inline constexpr COLORREF kDatePickerCream = RGB(255, 251, 240);
inline constexpr COLORREF kDatePickerTeal = RGB(0, 128, 128);

class AdjustmentForm;

// What the window does to the outside; the defaults are the real calls, tests record instead.
struct FormHooks {
    // The shell's open action (verb "Open", no parameters, no working folder); show is an SW_ value.
    std::function<void(HWND owner, const std::string& target, int show)> openDocument;
    // The application's error display: a message box with the error's text.
    std::function<void(HWND owner, const std::string& message)> showError;
    // Tell the application to terminate: by default a quit message for the loop.
    std::function<void()> terminate;
    // Runs on the first show; the default finishes the opening at once. An opening animation takes it over
    // and calls OpeningFinish when the window has its full size.
    std::function<void(AdjustmentForm&)> firstShow;
};

struct FormSetup {
    HINSTANCE instance = nullptr;
    settings::ProfileStore* store = nullptr; // outlives the form
    settings::SettingsFiles files;
    DialogPaths paths;
    FormHooks hooks;
    SystemInfo* info = nullptr; // nothing: the platform's own measurements
};

class AdjustmentForm : private DialogHost {
  public:
    explicit AdjustmentForm(FormSetup setup);
    ~AdjustmentForm() override;
    AdjustmentForm(const AdjustmentForm&) = delete;
    AdjustmentForm& operator=(const AdjustmentForm&) = delete;

    HWND Window() const { return window_; }
    HWND Item(FormItem item) const;
    AdjustmentModel& Model() { return *model_; }

    void Show();
    // Loads the settings, prepares the controls and shows the pages; runs once.
    void OpeningFinish();
    // F1, Esc and keyboard navigation for a message of this window's thread; true when handled.
    bool PreTranslate(MSG& message);
    // Shows hint as the tooltip of any window on the form.
    void AddHint(HWND control, const char* hint);

  private:
    // DialogHost
    void HideWindow() override;
    void Terminate() override;
    void OpenDocument(const std::string& target, ShowMode mode) override;
    void ShowError(const std::string& message) override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR roles, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    void HandleSubclassed(UINT message, UINT_PTR roles);
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);
    LRESULT OnColourStatic(HDC dc, HWND control);
    void OnTimer(UINT_PTR id);
    void SelectPage(int index);

    void CreateFonts();
    HFONT Font(FontRole role) const;
    // Creates the controls of the layout table, in its order.
    void CreateControls();
    HWND Add(const ControlSpec& spec);
    // What a control needs besides its window: tabs, ranges, colours, its picture.
    void SetUp(const ControlSpec& spec, HWND control);
    void Subclass(FormItem id, UINT_PTR roles);
    void ControlsInit();

    // Copies the model's state into the controls.
    void Sync();
    void SyncTimer(UINT_PTR id, bool wanted, UINT intervalMs);

    HINSTANCE instance_;
    FormHooks hooks_;
    std::unique_ptr<Win32SystemInfo> ownInfo_;
    std::unique_ptr<AdjustmentModel> model_;
    HWND window_ = nullptr;
    std::map<int, HWND> items_;
    std::map<UINT_PTR, bool> timers_;
    win32_gdi::FontHandle formFont_;
    win32_gdi::FontHandle buttonFont_;
    win32_gdi::FontHandle linkFont_;
    win32_gdi::FontHandle boldFont_;
    win32_gdi::FontHandle clockFont_;
    win32_gdi::BrushHandle moneyGreen_;
    bool firstShow_ = true;
    bool opened_ = false;
    Rgb drawnHome_{}, drawnSupport_{};
};

} // namespace dialog::win32
