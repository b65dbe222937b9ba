#include "dialog/model/adjustment_model.h"

#include "settings/camera_speed.h"

#include <algorithm>
#include <exception>

namespace dialog {

AdjustmentModel::AdjustmentModel(DialogHost& host, settings::ProfileStore& store,
                                 settings::SettingsFiles files, DialogPaths paths, SystemInfo& systemInfo)
    : host_(host), paths_(std::move(paths)), config_(store, std::move(files), controls_),
      systemInfo_(systemInfo) {}

VolumeDisplay AdjustmentModel::Volume(VolumeChannel channel) const {
    if (channel == VolumeChannel::Music) {
        return {musicIndicatorPercent_, !controls_.muteMusic};
    }
    return {soundFxIndicatorPercent_, !controls_.muteSoundFx};
}

int& AdjustmentModel::SliderPosition(VolumeChannel channel) {
    return channel == VolumeChannel::Music ? controls_.musicVolumePosition : controls_.soundFxVolumePosition;
}

std::string& AdjustmentModel::Readout(VolumeChannel channel) {
    return channel == VolumeChannel::Music ? controls_.musicVolumeReadout : controls_.soundFxVolumeReadout;
}

namespace {
// The check box value of option, in mutable or const controls.
template <class Controls>
auto& CheckBoxOf(Controls& controls, Option option) {
    switch (option) {
    case Option::ExitOnMouseMove:
        return controls.exitOnMouseMove;
    case Option::ShowFps:
        return controls.showFps;
    case Option::ShowClock:
        return controls.showClock;
    case Option::MuteMusic:
        return controls.muteMusic;
    case Option::MuteSoundFx:
        break;
    }
    return controls.muteSoundFx;
}
} // namespace

bool AdjustmentModel::OptionChecked(Option option) const {
    return CheckBoxOf(controls_, option);
}

void AdjustmentModel::LoadSettings() {
    const settings::AdjustmentControls before = controls_;
    config_.LoadConfig();
    // A slider the load moved shows its new volume; one the load left in place keeps its indicator.
    if (controls_.musicVolumePosition != before.musicVolumePosition) {
        ShowVolume(VolumeChannel::Music);
    }
    if (controls_.soundFxVolumePosition != before.soundFxVolumePosition) {
        ShowVolume(VolumeChannel::SoundFX);
    }
}

void AdjustmentModel::OpeningFinish() {
    LoadSettings();
    // ControlsInit: the first page is selected without a page-change event, then the pages are shown.
    pagesVisible_ = true;
}

void AdjustmentModel::EnableRestoreApply() {
    applyEnabled_ = true;
    restoreEnabled_ = true;
}

bool AdjustmentModel::SaveShowingErrors() {
    applyEnabled_ = false;
    try {
        config_.ApplySettings();
    } catch (const std::exception& error) {
        host_.ShowError(error.what());
        return false;
    }
    return true;
}

void AdjustmentModel::Apply() {
    SaveShowingErrors();
}

void AdjustmentModel::Ok() {
    // A failed save aborts the click: the dialog stays open with the error shown.
    if (applyEnabled_ && !SaveShowingErrors()) {
        return;
    }
    Cancel();
}

void AdjustmentModel::Cancel() {
    if (hidden_) {
        return;
    }
    host_.HideWindow();
    WindowHidden();
}

bool AdjustmentModel::RequestClose() {
    Cancel();
    return true;
}

void AdjustmentModel::WindowHidden() {
    if (hidden_) {
        return;
    }
    hidden_ = true;
    speed_.upTimer = false;
    speed_.downTimer = false;
    // Saved whatever ApplyButton says; the program ends even when the save failed (its error is shown
    // first).
    SaveShowingErrors();
    host_.Terminate();
}

void AdjustmentModel::RestoreDefaults() {
    pagesVisible_ = false;
    applyEnabled_ = false;
    restoreEnabled_ = false;
    try {
        config_.EraseConfig();
        LoadSettings();
    } catch (const std::exception& error) {
        host_.ShowError(error.what());
    }
    // The pages come back even after a failed erase, so the dialog stays usable.
    pagesVisible_ = true;
}

void AdjustmentModel::OpenHelp() {
    host_.OpenDocument(paths_.infoPath + paths_.helpFile, ShowMode::Normal);
}

bool AdjustmentModel::PressKey(int virtualKey) {
    if (virtualKey == kVirtualKeyF1) {
        OpenHelp();
        return true;
    }
    if (virtualKey == kVirtualKeyEscape) {
        Cancel();
        return true;
    }
    return false;
}

void AdjustmentModel::FocusOptions() {
    EnableRestoreApply();
}

void AdjustmentModel::FocusVolumeGroup() {
    EnableRestoreApply();
}

void AdjustmentModel::PageChange(Page nowVisible) {
    about_.PageChange(nowVisible == Page::About, systemInfo_);
    EnableRestoreApply();
}

void AdjustmentModel::StepCameraSpeed(Arrow arrow) {
    int& arrows = controls_.cameraSpeedArrows;
    arrows =
        std::clamp(arrows + (arrow == Arrow::Up ? settings::kSpeedArrowsStep : -settings::kSpeedArrowsStep),
                   settings::kSpeedArrowsMin, settings::kSpeedArrowsMax);
    EnableRestoreApply();
    if (const settings::CameraSpeedRow* speed = settings::RowAtArrows(arrows)) {
        // The indicator stops one step past the target, inside the band that is saved.
        controls_.cameraSpeedCaption = speed->caption;
        speed_.target = speed->indicatorTarget;
        (arrow == Arrow::Up ? speed_.upTimer : speed_.downTimer) = true;
    }
}

// Both ticks compare unsigned bytes and stop only once the percent has passed the target.
void AdjustmentModel::RaiseSpeedIndicator() {
    std::uint8_t& percent = controls_.cameraSpeedPercent;
    if (speed_.target < percent) {
        speed_.upTimer = false;
        return;
    }
    percent = static_cast<std::uint8_t>(percent + settings::kIndicatorStep);
}

void AdjustmentModel::LowerSpeedIndicator() {
    std::uint8_t& percent = controls_.cameraSpeedPercent;
    if (speed_.target > percent) {
        speed_.downTimer = false;
        return;
    }
    percent = static_cast<std::uint8_t>(percent - settings::kIndicatorStep);
}

void AdjustmentModel::ClockTick() {
    about_.ClockTick(systemInfo_);
}

void AdjustmentModel::MoveVolumeSlider(VolumeChannel channel, int position) {
    PlaceSlider(channel, position);
}

void AdjustmentModel::PlaceSlider(VolumeChannel channel, int position) {
    int& current = SliderPosition(channel);
    position = std::clamp(position, settings::kVolumeSliderMin, settings::kVolumeSliderMax);
    if (position == current) {
        return;
    }
    current = position;
    ShowVolume(channel);
}

void AdjustmentModel::ShowVolume(VolumeChannel channel) {
    const int volume = settings::kVolumeSliderMax - SliderPosition(channel);
    // Computed in 8 bits: 1..101 with the maximum 100.
    (channel == VolumeChannel::Music ? musicIndicatorPercent_ : soundFxIndicatorPercent_) =
        static_cast<std::uint8_t>(volume + 1);
    Readout(channel) = std::to_string(volume);
}

void AdjustmentModel::ResetVolume(VolumeChannel channel) {
    PlaceSlider(channel, settings::kVolumeSliderMax / 2);
    // The readout shows the position here, not the volume; both are 50 in the middle.
    Readout(channel) = std::to_string(SliderPosition(channel));
}

void AdjustmentModel::ToggleOption(Option option) {
    bool& checked = CheckBoxOf(controls_, option);
    checked = !checked;
}

void AdjustmentModel::PointAtSupportLink() {
    supportColour_ = kLinkFuchsia;
    homeColour_ = kLinkBlue;
}

void AdjustmentModel::PointAtHomeLink() {
    homeColour_ = kLinkFuchsia;
    supportColour_ = kLinkBlue;
}

void AdjustmentModel::PointAtLinksBox() {
    homeColour_ = kLinkBlue;
    supportColour_ = kLinkBlue;
}

void AdjustmentModel::OpenSupportPage() {
    supportColour_ = kLinkMaroon;
    host_.OpenDocument(paths_.supportPageAddress, ShowMode::Hide);
}

void AdjustmentModel::OpenHomePage() {
    homeColour_ = kLinkMaroon;
    host_.OpenDocument(paths_.homePageAddress, ShowMode::Hide);
}

void AdjustmentModel::PressLogo() {
    host_.OpenDocument(paths_.homePageAddress, ShowMode::Maximized);
}

} // namespace dialog
