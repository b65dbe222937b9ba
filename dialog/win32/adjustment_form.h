// The settings window Adjustment_Form: a plain bordered window of the final size holding the page control,
// the buttons, the links box and the logo. It copies between its controls and Adjustment_Model and does
// nothing else; the model holds every rule.
#pragma once

#include "adjustment_model.h"
#include "form_items.h"
#include "gl_controls.h"
#include "system_info_win32.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace dialog::win32 {

inline constexpr int Final_Width = 789;
inline constexpr int Final_Height = 554;
inline constexpr char Form_Class[] = "TAdjustment_Form";
inline constexpr char Form_Caption[] = "Frostvale 3D Screensaver Settings";
inline constexpr char Application_Title[] = "Frostvale 3D Screensaver";
// The two top lines drawn on the form's background, Bevel4 above the links box and Bevel3 over it.
inline constexpr Top_Line_Bevel Bevel4{128, 394, 629};
inline constexpr Top_Line_Bevel Bevel3{148, 424, 609};
// The date picker's colours: cream behind, teal text.
inline constexpr COLORREF Date_Picker_Cream = RGB(255, 251, 240);
inline constexpr COLORREF Date_Picker_Teal = RGB(0, 128, 128);

class Adjustment_Form;

// What the window does to the outside; the defaults are the real calls, tests record instead.
struct Form_Hooks {
    // The shell's open action (verb "Open", no parameters, no working folder); show is an SW_ value.
    std::function<void(HWND owner, const std::string& target, int show)> Open_Document;
    // The application's error display: a message box with the error's text.
    std::function<void(HWND owner, const std::string& message)> Show_Error;
    // Tell the application to terminate: by default a quit message for the loop.
    std::function<void()> Terminate;
    // Runs on the first show; the default finishes the opening at once. An opening animation takes it over
    // and calls Opening_Finish when the window has its full size.
    std::function<void(Adjustment_Form&)> First_Show;
};

struct Form_Setup {
    HINSTANCE Instance = nullptr;
    saver::Profile_Store* Store = nullptr; // outlives the form
    saver::Settings_Files Files;
    Dialog_Paths Paths;
    Form_Hooks Hooks;
    System_Info* Info = nullptr; // nothing: the platform's own measurements
};

class Adjustment_Form : private Dialog_Host {
  public:
    explicit Adjustment_Form(Form_Setup setup);
    ~Adjustment_Form() override;
    Adjustment_Form(const Adjustment_Form&) = delete;
    Adjustment_Form& operator=(const Adjustment_Form&) = delete;

    HWND Window() const { return window_; }
    HWND Item(Form_Item item) const;
    Adjustment_Model& Model() { return *model_; }

    void Show();
    // Loads the settings, prepares the controls and shows the pages; runs once.
    void Opening_Finish();
    // Keyboard navigation and the cancel button for a message of this window's thread; true when handled.
    bool Pre_Translate(MSG& message);
    // Shows hint as the tooltip of any window on the form.
    void Add_Hint(HWND control, const char* hint);

  private:
    // Dialog_Host
    void Hide_Window() override;
    void Terminate() override;
    void Open_Document(const std::string& target, Show_Mode mode) override;
    void Show_Error(const std::string& message) override;

    static LRESULT CALLBACK Window_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK Subclass_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR roles, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    bool Handle_Subclassed(HWND window, UINT message, WPARAM wparam, UINT_PTR roles);
    void On_Command(int id, int code);
    LRESULT On_Notify(const NMHDR& header);
    LRESULT On_Colour_Static(HDC dc, HWND control);
    void On_Timer(UINT_PTR id);
    void Select_Page(int index);

    void Create_Fonts();
    void Create_Controls();
    void Create_Main_Page(HWND page);
    void Create_Sound_Page(HWND page);
    void Create_About_Page(HWND page);
    HWND Add(Form_Item id, const char* window_class, const char* text, DWORD style, int x, int y, int width,
             int height, HWND parent, HFONT font = nullptr, DWORD ex_style = 0);
    void Subclass(Form_Item id, UINT_PTR roles);
    void Add_Hint(Form_Item id, const char* hint) { Add_Hint(Item(id), hint); }
    void Add_Picture(Form_Item id, HBITMAP bitmap, int x, int y, int width, int height, HWND parent);
    void Controls_Init();

    // Copies the model's state into the controls.
    void Sync();
    void Sync_Timer(UINT_PTR id, bool wanted, UINT interval_ms);

    HINSTANCE instance_;
    Form_Hooks hooks_;
    std::unique_ptr<Win32_System_Info> own_info_;
    std::unique_ptr<Adjustment_Model> model_;
    HWND window_ = nullptr;
    std::map<int, HWND> items_;
    std::map<UINT_PTR, bool> timers_;
    HFONT form_font_ = nullptr;
    HFONT button_font_ = nullptr;
    HFONT link_font_ = nullptr;
    HFONT bold_font_ = nullptr;
    HFONT clock_font_ = nullptr;
    HBRUSH money_green_ = nullptr;
    bool first_show_ = true;
    bool opened_ = false;
    Rgb drawn_home_{}, drawn_support_{};
};

} // namespace dialog::win32
