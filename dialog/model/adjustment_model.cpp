#include "adjustment_model.h"

#include <exception>

namespace dialog {

namespace {
// Speed_Target per up-down position: the indicator stops one step past it, inside the band that is saved.
constexpr std::uint8_t Target_Slow = 3;
constexpr std::uint8_t Target_Normal = 50;
constexpr std::uint8_t Target_Fast = 98;
constexpr std::uint8_t Speed_Step = 2;
} // namespace

Adjustment_Model::Adjustment_Model(Dialog_Host& host, saver::Profile_Store& store,
                                   saver::Settings_Files files, Dialog_Paths paths, System_Info& system_info)
    : host_(host), paths_(std::move(paths)), config_(store, std::move(files), controls_),
      system_info_(system_info) {
    auto changed = [this] { Changed(); };
    controls_.TrackBar_Volume_Music.OnChange = [this] { Volume_Change(Volume_Channel::Music); };
    controls_.TrackBar_Volume_SoundFX.OnChange = [this] { Volume_Change(Volume_Channel::SoundFX); };
    controls_.TrackBar_Volume_Music.OnRepaint = changed;
    controls_.TrackBar_Volume_SoundFX.OnRepaint = changed;
    controls_.Label35.OnChange = changed;
    controls_.Label4.OnChange = changed;
    controls_.CheckBox_NoMusic.OnClick = [this] { Mute_Click(); };
    controls_.CheckBox_NoSoundFX.OnClick = [this] { Mute_Click(); };
    controls_.CheckBox_ExitMouse.OnClick = changed;
    controls_.CheckBox_FPS.OnClick = changed;
    controls_.CheckBox_Time.OnClick = changed;
    controls_.glProgressBar_Volume_SceneSpeed.OnChange = changed;
    controls_.UpDown1.OnChange = changed;
}

const Volume_Display& Adjustment_Model::Volume(Volume_Channel channel) const {
    return channel == Volume_Channel::Music ? music_ : soundfx_;
}

saver::Track_Bar& Adjustment_Model::Bar(Volume_Channel channel) {
    return channel == Volume_Channel::Music ? controls_.TrackBar_Volume_Music
                                            : controls_.TrackBar_Volume_SoundFX;
}

saver::Label& Adjustment_Model::Readout(Volume_Channel channel) {
    return channel == Volume_Channel::Music ? controls_.Label35 : controls_.Label4;
}

void Adjustment_Model::Opening_Finish() {
    config_.Load_Config();
    // Controls_Init: the first page is selected without a page-change event, then the pages are shown.
    pages_visible_ = true;
    Changed();
}

void Adjustment_Model::Enable_Restore_Apply() {
    apply_enabled_ = true;
    restore_enabled_ = true;
    Changed();
}

bool Adjustment_Model::Apply() {
    apply_enabled_ = false;
    Changed();
    try {
        config_.Apply_Settings();
    } catch (const std::exception& error) {
        host_.Show_Error(error.what());
        return false;
    }
    return true;
}

void Adjustment_Model::Apply_Click() {
    Apply();
}

void Adjustment_Model::OK_Click() {
    // A failed save aborts the click: the dialog stays open with the error shown.
    if (apply_enabled_ && !Apply()) {
        return;
    }
    Cancel_Click();
}

void Adjustment_Model::Cancel_Click() {
    if (hidden_) {
        return;
    }
    host_.Hide_Window();
    Form_Hide();
}

bool Adjustment_Model::Close_Query() {
    Cancel_Click();
    return true;
}

void Adjustment_Model::Form_Hide() {
    if (hidden_) {
        return;
    }
    hidden_ = true;
    speed_.Up_Timer = false;
    speed_.Down_Timer = false;
    // Saved whatever Apply_BitBtn says; the program ends even when the save failed (its error is shown
    // first).
    Apply();
    host_.Terminate();
}

void Adjustment_Model::Restore_Click() {
    pages_visible_ = false;
    apply_enabled_ = false;
    restore_enabled_ = false;
    Changed();
    try {
        config_.Erase_Config();
        config_.Load_Config();
    } catch (const std::exception& error) {
        host_.Show_Error(error.what());
    }
    // The pages come back even after a failed erase, so the dialog stays usable.
    pages_visible_ = true;
    Changed();
}

void Adjustment_Model::Help_Click() {
    host_.Open_Document(paths_.Info_Path + paths_.Help_File, Show_Mode::Normal);
}

bool Adjustment_Model::Key_Down(int virtual_key) {
    if (virtual_key == Virtual_Key_F1) {
        Help_Click();
        return true;
    }
    if (virtual_key == Virtual_Key_Escape) {
        Cancel_Click();
        return true;
    }
    return false;
}

void Adjustment_Model::Options_Focus_Enter() {
    Enable_Restore_Apply();
}

void Adjustment_Model::Volume_Group_Focus_Enter() {
    Enable_Restore_Apply();
}

void Adjustment_Model::Page_Change(Page now_visible) {
    about_.Page_Change(now_visible == Page::About, system_info_);
    Enable_Restore_Apply();
}

void Adjustment_Model::UpDown1_Click(Arrow arrow) {
    saver::Up_Down& arrows = controls_.UpDown1;
    arrows.Set_Position(arrows.Position() +
                        (arrow == Arrow::Up ? saver::Up_Down::Increment : -saver::Up_Down::Increment));
    Enable_Restore_Apply();
    saver::Progress_Bar& bar = controls_.glProgressBar_Volume_SceneSpeed;
    switch (arrows.Position()) {
    case 0:
        bar.Set_Caption(saver::Caption_Slow);
        speed_.Target = Target_Slow;
        speed_.Down_Timer = true;
        break;
    case 50:
        bar.Set_Caption(saver::Caption_Normal);
        speed_.Target = Target_Normal;
        (arrow == Arrow::Up ? speed_.Up_Timer : speed_.Down_Timer) = true;
        break;
    case 100:
        bar.Set_Caption(saver::Caption_Fast);
        speed_.Target = Target_Fast;
        speed_.Up_Timer = true;
        break;
    default:
        break;
    }
    Changed();
}

// Both ticks compare unsigned bytes and stop only once the percent has passed the target.
void Adjustment_Model::Up_Timer_Tick() {
    saver::Progress_Bar& bar = controls_.glProgressBar_Volume_SceneSpeed;
    if (speed_.Target < bar.Percent()) {
        speed_.Up_Timer = false;
        Changed();
        return;
    }
    bar.Set_Percent(static_cast<std::uint8_t>(bar.Percent() + Speed_Step));
}

void Adjustment_Model::Down_Timer_Tick() {
    saver::Progress_Bar& bar = controls_.glProgressBar_Volume_SceneSpeed;
    if (speed_.Target > bar.Percent()) {
        speed_.Down_Timer = false;
        Changed();
        return;
    }
    bar.Set_Percent(static_cast<std::uint8_t>(bar.Percent() - Speed_Step));
}

void Adjustment_Model::Clock_Tick() {
    about_.Clock_Tick(system_info_);
    Changed();
}

void Adjustment_Model::Set_Volume_Position(Volume_Channel channel, int position) {
    Bar(channel).Set_Position(position);
}

void Adjustment_Model::Volume_Change(Volume_Channel channel) {
    const int volume = saver::Track_Bar::Max - Bar(channel).Position();
    Volume_Display& display = channel == Volume_Channel::Music ? music_ : soundfx_;
    // Computed in 8 bits: 1..101 with the maximum 100.
    display.Indicator_Percent = static_cast<std::uint8_t>(volume + 1);
    Readout(channel).Set_Caption(std::to_string(volume));
    Changed();
}

void Adjustment_Model::Volume_Label_Click(Volume_Channel channel) {
    saver::Track_Bar& bar = Bar(channel);
    bar.Set_Position(saver::Track_Bar::Max / 2);
    // The readout shows the position here, not the volume; both are 50 in the middle.
    Readout(channel).Set_Caption(std::to_string(bar.Position()));
    bar.Repaint();
    Changed();
}

void Adjustment_Model::Set_Checked(saver::Check_Box& box, bool checked) {
    box.Set_Checked(checked);
}

void Adjustment_Model::Mute_Click() {
    music_.Group_Visible = !controls_.CheckBox_NoMusic.Checked();
    soundfx_.Group_Visible = !controls_.CheckBox_NoSoundFX.Checked();
    Changed();
}

void Adjustment_Model::Mouse_Over_Support() {
    support_colour_ = Link_Fuchsia;
    home_colour_ = Link_Blue;
    Changed();
}

void Adjustment_Model::Mouse_Over_Home() {
    home_colour_ = Link_Fuchsia;
    support_colour_ = Link_Blue;
    Changed();
}

void Adjustment_Model::Mouse_Over_Links_Box() {
    home_colour_ = Link_Blue;
    support_colour_ = Link_Blue;
    Changed();
}

void Adjustment_Model::Support_Click() {
    support_colour_ = Link_Maroon;
    Changed();
    host_.Open_Document(paths_.Support_Page_Address, Show_Mode::Hide);
}

void Adjustment_Model::Home_Click() {
    home_colour_ = Link_Maroon;
    Changed();
    host_.Open_Document(paths_.Home_Page_Address, Show_Mode::Hide);
}

void Adjustment_Model::Logo_Mouse_Down() {
    host_.Open_Document(paths_.Home_Page_Address, Show_Mode::Maximized);
}

} // namespace dialog
