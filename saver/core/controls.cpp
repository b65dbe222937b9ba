/*
 * Setters for the dialog's control model. Each setter clamps or compares the new value and runs
 * the control's hook only when the stored value changes, so setting the same value twice fires the
 * hook once.
 */
#include "controls.h"

#include <algorithm>

namespace saver {

namespace {
// Empty hooks are skipped, so a control with no handler attached can still be set.
void Run(const Change_Hook& hook) {
    if (hook) {
        hook();
    }
}
} // namespace

void Track_Bar::Set_Position(int position) {
    // The value is clamped before the comparison, so setting 150 on a bar already at 100 changes
    // nothing and fires no hook.
    position = std::clamp(position, Min, Max);
    if (position != position_) {
        position_ = position;
        Run(OnChange);
    }
}

void Track_Bar::Repaint() const {
    Run(OnRepaint);
}

void Check_Box::Set_Checked(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
        Run(OnClick);
    }
}

void Label::Set_Caption(const std::string& caption) {
    if (caption != caption_) {
        caption_ = caption;
        Run(OnChange);
    }
}

void Progress_Bar::Set_Percent(std::uint8_t percent) {
    if (percent != percent_) {
        percent_ = percent;
        Run(OnChange);
    }
}

void Progress_Bar::Set_Caption(const std::string& caption) {
    if (caption != caption_) {
        caption_ = caption;
        Run(OnChange);
    }
}

void Up_Down::Set_Position(int position) {
    position = std::clamp(position, Min, Max);
    if (position != position_) {
        position_ = position;
        Run(OnChange);
    }
}

Speed_Band Band_Of(int percent) {
    if (percent >= 0 && percent <= 10) {
        return Speed_Band::Slow;
    }
    if (percent >= 40 && percent <= 60) {
        return Speed_Band::Normal;
    }
    if (percent >= 90 && percent <= 100) {
        return Speed_Band::Fast;
    }
    // Values in the gaps, such as 11..39 and 61..89, land here.
    return Speed_Band::None;
}

} // namespace saver
