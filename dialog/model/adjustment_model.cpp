#include "dialog/model/adjustment_model.h"

#include <exception>

namespace dialog {

namespace {
// The speed target per arrow position: the indicator stops one step past it, inside the band that is saved.
constexpr std::uint8_t kTargetSlow = 3;
constexpr std::uint8_t kTargetNormal = 50;
constexpr std::uint8_t kTargetFast = 98;
constexpr std::uint8_t kSpeedStep = 2;
} // namespace

AdjustmentModel::AdjustmentModel(DialogHost& host, settings::ProfileStore& store,
                                 settings::SettingsFiles files, DialogPaths paths, SystemInfo& systemInfo)
    : host_(host), paths_(std::move(paths)), config_(store, std::move(files), controls_),
      systemInfo_(systemInfo) {
    controls_.musicVolumeSlider.onChange = [this] { VolumeChange(VolumeChannel::Music); };
    controls_.soundFxVolumeSlider.onChange = [this] { VolumeChange(VolumeChannel::SoundFX); };
    controls_.muteMusicBox.onClick = [this] { MuteClick(); };
    controls_.muteSoundFxBox.onClick = [this] { MuteClick(); };
}

const VolumeDisplay& AdjustmentModel::Volume(VolumeChannel channel) const {
    return channel == VolumeChannel::Music ? music_ : soundfx_;
}

settings::TrackBar& AdjustmentModel::Bar(VolumeChannel channel) {
    return channel == VolumeChannel::Music ? controls_.musicVolumeSlider : controls_.soundFxVolumeSlider;
}

settings::Label& AdjustmentModel::Readout(VolumeChannel channel) {
    return channel == VolumeChannel::Music ? controls_.musicVolumeReadout : controls_.soundFxVolumeReadout;
}

void AdjustmentModel::OpeningFinish() {
    config_.LoadConfig();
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
        config_.LoadConfig();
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
    settings::UpDown& arrows = controls_.cameraSpeedArrows;
    arrows.SetPosition(arrows.Position() +
                       (arrow == Arrow::Up ? settings::UpDown::kIncrement : -settings::UpDown::kIncrement));
    EnableRestoreApply();
    settings::ProgressBar& bar = controls_.cameraSpeedIndicator;
    switch (arrows.Position()) {
    case 0:
        bar.SetCaption(settings::kCaptionSlow);
        speed_.target = kTargetSlow;
        speed_.downTimer = true;
        break;
    case 50:
        bar.SetCaption(settings::kCaptionNormal);
        speed_.target = kTargetNormal;
        (arrow == Arrow::Up ? speed_.upTimer : speed_.downTimer) = true;
        break;
    case 100:
        bar.SetCaption(settings::kCaptionFast);
        speed_.target = kTargetFast;
        speed_.upTimer = true;
        break;
    default:
        break;
    }
}

// Both ticks compare unsigned bytes and stop only once the percent has passed the target.
void AdjustmentModel::RaiseSpeedIndicator() {
    settings::ProgressBar& bar = controls_.cameraSpeedIndicator;
    if (speed_.target < bar.Percent()) {
        speed_.upTimer = false;
        return;
    }
    bar.SetPercent(static_cast<std::uint8_t>(bar.Percent() + kSpeedStep));
}

void AdjustmentModel::LowerSpeedIndicator() {
    settings::ProgressBar& bar = controls_.cameraSpeedIndicator;
    if (speed_.target > bar.Percent()) {
        speed_.downTimer = false;
        return;
    }
    bar.SetPercent(static_cast<std::uint8_t>(bar.Percent() - kSpeedStep));
}

void AdjustmentModel::ClockTick() {
    about_.ClockTick(systemInfo_);
}

void AdjustmentModel::MoveVolumeSlider(VolumeChannel channel, int position) {
    Bar(channel).SetPosition(position);
}

void AdjustmentModel::VolumeChange(VolumeChannel channel) {
    const int volume = settings::TrackBar::kMax - Bar(channel).Position();
    VolumeDisplay& display = channel == VolumeChannel::Music ? music_ : soundfx_;
    // Computed in 8 bits: 1..101 with the maximum 100.
    display.indicatorPercent = static_cast<std::uint8_t>(volume + 1);
    Readout(channel).SetCaption(std::to_string(volume));
}

void AdjustmentModel::ResetVolume(VolumeChannel channel) {
    settings::TrackBar& bar = Bar(channel);
    bar.SetPosition(settings::TrackBar::kMax / 2);
    // The readout shows the position here, not the volume; both are 50 in the middle.
    Readout(channel).SetCaption(std::to_string(bar.Position()));
    bar.Repaint();
}

void AdjustmentModel::SetChecked(settings::CheckBox& box, bool checked) {
    box.SetChecked(checked);
}

void AdjustmentModel::MuteClick() {
    music_.groupVisible = !controls_.muteMusicBox.Checked();
    soundfx_.groupVisible = !controls_.muteSoundFxBox.Checked();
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
