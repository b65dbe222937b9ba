// Portable model of the settings dialog: every rule of the dialog lives here, the window only translates.
//
// The model is plain values: the settings controls' values (settings::AdjustmentControls) and their
// companions (volume indicators, button availability, link colours, the camera-speed stepping); its functions
// are the user's actions, and each one carries out what its change means, found by comparing values before
// and after. It talks to the outside only through DialogHost (hide the window, end the program, open a
// document through the shell, show an error) and through the settings-file module it is given.
//
// Errors: a failing settings write inside an event is shown through DialogHost::ShowError and the dialog
// goes on; a failure inside the hide step is shown and the program still ends.
#pragma once

#include "dialog/model/about_page.h"
#include "dialog/model/dialog_basics.h"
#include "settings/settings_model.h"

#include <cstdint>
#include <string>

namespace dialog {

// How the shell shows an opened document.
enum class ShowMode { Normal, Hide, Maximized };

inline constexpr Rgb kLinkBlue{0, 0, 255};
inline constexpr Rgb kLinkFuchsia{255, 0, 255};
inline constexpr Rgb kLinkMaroon{128, 0, 0};

// What the model needs of the running program.
class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // Hide the dialog window (the model runs the hide step itself).
    virtual void HideWindow() = 0;
    // Tell the application to terminate once the current event is done.
    virtual void Terminate() = 0;
    // The shell's open action on a file or address, owned by the dialog window; its result is not examined.
    virtual void OpenDocument(const std::string& target, ShowMode mode) = 0;
    // The application's default display of an error: a message box with the text.
    virtual void ShowError(const std::string& message) = 0;
};

// Start-up state the dialog reads.
struct DialogPaths {
    std::string infoPath; // install folder + "Info\"
    std::string helpFile = "help.html";
    std::string homePageAddress;
    std::string supportPageAddress;
};

enum class VolumeChannel { Music, SoundFX };
enum class Arrow { Up, Down };
enum class Page { Main, Sound, About };
enum class Option { ExitOnMouseMove, ShowFps, ShowClock, MuteMusic, MuteSoundFx };

// One volume slider's display companions.
struct VolumeDisplay {
    std::uint8_t indicatorPercent; // the design percent until the slider first moves
    bool groupVisible;             // hidden while its channel is muted
};

// The camera-speed indicator's movement towards its target.
struct SpeedStepping {
    std::uint8_t target = 0; // percent the indicator moves towards
    bool upTimer = false;    // the indicator is rising (1 ms timer)
    bool downTimer = false;  // the indicator is falling (1 ms timer)
};

inline constexpr int kVirtualKeyF1 = 112;
inline constexpr int kVirtualKeyEscape = 27;

class AdjustmentModel {
  public:
    AdjustmentModel(DialogHost& host, settings::ProfileStore& store, settings::SettingsFiles files,
                    DialogPaths paths, SystemInfo& systemInfo);
    AdjustmentModel(const AdjustmentModel&) = delete;
    AdjustmentModel& operator=(const AdjustmentModel&) = delete;

    // --- state the view shows ---
    const settings::AdjustmentControls& Controls() const { return controls_; }
    VolumeDisplay Volume(VolumeChannel channel) const;
    bool OptionChecked(Option option) const;
    const SpeedStepping& Speed() const { return speed_; }
    bool ApplyEnabled() const { return applyEnabled_; }
    bool RestoreEnabled() const { return restoreEnabled_; }
    bool PagesVisible() const { return pagesVisible_; }
    bool Hidden() const { return hidden_; }
    Rgb HomeLinkColour() const { return homeColour_; }       // HomeLinkLabel
    Rgb SupportLinkColour() const { return supportColour_; } // SupportLinkLabel
    const AboutPage& About() const { return about_; }
    const DialogPaths& Paths() const { return paths_; }

    // --- opening ---
    // Once the window has reached its full size: load the settings and show the pages.
    void OpeningFinish();

    // --- the user's actions ---
    // Saves both settings files (Apply stays disabled after it).
    void Apply();
    // Saves when there is something to apply, then closes; a failed save keeps the dialog open.
    void Ok();
    // Closes the dialog; WindowHidden saves.
    void Cancel();
    void RestoreDefaults();
    void OpenHelp();
    // A close request (system menu, Alt+F4, close message): hides the dialog; the close is always permitted.
    bool RequestClose();
    // The window was hidden, whatever caused it: save unconditionally, then end the program. Runs once.
    void WindowHidden();
    // F1 runs Help, Esc runs Cancel; true when the key was one of them.
    bool PressKey(int virtualKey);

    void FocusOptions();     // focus entered one of the three Options check boxes
    void FocusVolumeGroup(); // a control inside a volume group got the focus
    void PageChange(Page nowVisible);
    // The camera-speed arrows: speed up or down one band; the indicator then moves one step per tick.
    void StepCameraSpeed(Arrow arrow);
    void RaiseSpeedIndicator();
    void LowerSpeedIndicator();
    void ClockTick(); // once a second while the About page shows

    // The user moved a slider (the track bar limits the position) or clicked a check box.
    void MoveVolumeSlider(VolumeChannel channel, int position);
    void ResetVolume(VolumeChannel channel); // MusicVolumeLabel / SoundFxVolumeLabel: back to the middle
    void ToggleOption(Option option);

    void PointAtSupportLink(); // SupportLinkLabel
    void PointAtHomeLink();    // HomeLinkLabel
    void PointAtLinksBox();
    void OpenSupportPage();
    void OpenHomePage();
    void PressLogo(); // the logo and the About page's pictures: the home page, maximized

  private:
    void EnableRestoreApply();
    // ApplySettings with the button disabled first; false when it failed (the error has been shown).
    bool SaveShowingErrors();
    // Loads the settings file and follows the sliders that the load moved.
    void LoadSettings();
    // Puts a slider at position (limited to its range); when it moved, ShowVolume follows.
    void PlaceSlider(VolumeChannel channel, int position);
    // The slider's indicator and readout show its volume.
    void ShowVolume(VolumeChannel channel);
    int& SliderPosition(VolumeChannel channel);
    std::string& Readout(VolumeChannel channel);

    DialogHost& host_;
    DialogPaths paths_;
    settings::AdjustmentControls controls_;
    settings::SaveLoadConfig config_;
    SystemInfo& systemInfo_;
    AboutPage about_;
    std::uint8_t musicIndicatorPercent_ = 50;
    std::uint8_t soundFxIndicatorPercent_ = 50;
    SpeedStepping speed_;
    bool applyEnabled_ = false;
    bool restoreEnabled_ = false;
    bool pagesVisible_ = false;
    bool hidden_ = false;
    Rgb homeColour_ = kLinkBlue;
    Rgb supportColour_ = kLinkBlue;
};

} // namespace dialog
