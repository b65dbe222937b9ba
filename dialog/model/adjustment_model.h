// Portable model of the settings dialog: every rule of the dialog lives here, the window only translates.
//
// The model owns the settings controls (saver::Adjustment_Controls) and their companions (volume indicators,
// readouts, group visibility, button availability, link colours, the camera-speed stepping) and reacts to the
// dialog's events. It talks to the outside only through Dialog_Host (hide the window, end the program, open a
// document through the shell, show an error) and through the settings-file module it is given.
//
// Errors: a failing settings write inside an event is shown through Dialog_Host::Show_Error and the dialog
// goes on; a failure inside the hide step is shown and the program still ends.
#pragma once

#include "about_page.h"
#include "settings_model.h"

#include <cstdint>
#include <string>

namespace dialog {

// How the shell shows an opened document.
enum class Show_Mode { Normal, Hide, Maximized };

struct Rgb {
    std::uint8_t Red, Green, Blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb Link_Blue{0, 0, 255};
inline constexpr Rgb Link_Fuchsia{255, 0, 255};
inline constexpr Rgb Link_Maroon{128, 0, 0};

// What the model needs of the running program.
class Dialog_Host {
  public:
    virtual ~Dialog_Host() = default;
    // Hide the dialog window (the model runs the hide step itself).
    virtual void Hide_Window() = 0;
    // Tell the application to terminate once the current event is done.
    virtual void Terminate() = 0;
    // The shell's open action on a file or address, owned by the dialog window; its result is not examined.
    virtual void Open_Document(const std::string& target, Show_Mode mode) = 0;
    // The application's default display of an error: a message box with the text.
    virtual void Show_Error(const std::string& message) = 0;
};

// Start-up state the dialog reads.
struct Dialog_Paths {
    std::string Info_Path; // install folder + "Info\"
    std::string Help_File = "help.html";
    std::string Home_Page_Address;
    std::string Support_Page_Address;
};

enum class Volume_Channel { Music, SoundFX };
enum class Arrow { Up, Down };
enum class Page { Main, Sound, About };

// One volume slider's display companions.
struct Volume_Display {
    std::uint8_t Indicator_Percent = 50; // design percent of the indicator
    bool Group_Visible = true;
};

// The camera-speed indicator's movement towards its target.
struct Speed_Stepping {
    std::uint8_t Target = 0; // Speed_Target
    bool Up_Timer = false;   // glProgressBar_UP_Timer enabled (1 ms)
    bool Down_Timer = false; // glProgressBar_DOWN_Timer enabled (1 ms)
};

inline constexpr int Virtual_Key_F1 = 112;
inline constexpr int Virtual_Key_Escape = 27;

class Adjustment_Model {
  public:
    Adjustment_Model(Dialog_Host& host, saver::Profile_Store& store, saver::Settings_Files files,
                     Dialog_Paths paths, System_Info& system_info);
    Adjustment_Model(const Adjustment_Model&) = delete;
    Adjustment_Model& operator=(const Adjustment_Model&) = delete;

    // --- state the view shows ---
    saver::Adjustment_Controls& Controls() { return controls_; }
    const saver::Adjustment_Controls& Controls() const { return controls_; }
    const Volume_Display& Volume(Volume_Channel channel) const;
    const Speed_Stepping& Speed() const { return speed_; }
    bool Apply_Enabled() const { return apply_enabled_; }
    bool Restore_Enabled() const { return restore_enabled_; }
    bool Pages_Visible() const { return pages_visible_; }
    bool Hidden() const { return hidden_; }
    Rgb Home_Link_Colour() const { return home_colour_; }       // Label14
    Rgb Support_Link_Colour() const { return support_colour_; } // Label13
    const About_Page& About() const { return about_; }
    const Dialog_Paths& Paths() const { return paths_; }
    // Bumped on every change the view has to show; the view redraws when it differs from what it drew.
    std::uint64_t Revision() const { return revision_; }

    // --- opening ---
    // Once the window has reached its full size: load the settings and show the pages.
    void Opening_Finish();

    // --- events ---
    void Apply_Click();
    void OK_Click();
    void Cancel_Click();
    void Restore_Click();
    void Help_Click();
    // A close request (system menu, Alt+F4, close message): hides the dialog; the close is always permitted.
    bool Close_Query();
    // The window was hidden, whatever caused it: save unconditionally, then end the program. Runs once.
    void Form_Hide();
    // F1 runs Help, Esc runs Cancel; true when the key was one of them.
    bool Key_Down(int virtual_key);

    void Options_Focus_Enter();      // focus entered one of the three Options check boxes
    void Volume_Group_Focus_Enter(); // a control inside a volume group got the focus
    void Page_Change(Page now_visible);
    void UpDown1_Click(Arrow arrow);
    void Up_Timer_Tick();
    void Down_Timer_Tick();
    void Clock_Tick(); // Current_Timer

    // The user moved a slider (the track bar limits the position) or clicked a check box.
    void Set_Volume_Position(Volume_Channel channel, int position);
    void Volume_Label_Click(Volume_Channel channel); // Label22 / Label2: back to the middle
    void Set_Checked(saver::Check_Box& box, bool checked);

    void Mouse_Over_Support(); // Label13
    void Mouse_Over_Home();    // Label14
    void Mouse_Over_Links_Box();
    void Support_Click();
    void Home_Click();
    void Logo_Mouse_Down(); // the logo and the About page's pictures

  private:
    void Enable_Restore_Apply();
    // Apply_Settings with the button disabled first; false when it failed (the error has been shown).
    bool Apply();
    void Volume_Change(Volume_Channel channel);
    void Mute_Click();
    void Changed() { ++revision_; }
    saver::Track_Bar& Bar(Volume_Channel channel);
    saver::Label& Readout(Volume_Channel channel);

    Dialog_Host& host_;
    Dialog_Paths paths_;
    saver::Adjustment_Controls controls_;
    saver::Save_Load_Config config_;
    System_Info& system_info_;
    About_Page about_;
    Volume_Display music_;
    Volume_Display soundfx_;
    Speed_Stepping speed_;
    bool apply_enabled_ = false;
    bool restore_enabled_ = false;
    bool pages_visible_ = false;
    bool hidden_ = false;
    Rgb home_colour_ = Link_Blue;
    Rgb support_colour_ = Link_Blue;
    std::uint64_t revision_ = 0;
};

} // namespace dialog
