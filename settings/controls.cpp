#include "settings/controls.h"

#include <algorithm>

namespace settings {

namespace {
void Run(const ChangeHook& hook) {
    if (hook) {
        hook();
    }
}
} // namespace

void TrackBar::SetPosition(int position) {
    position = std::clamp(position, kMin, kMax);
    if (position != position_) {
        position_ = position;
        Run(onChange);
    }
}

void TrackBar::Repaint() const {
    Run(onRepaint);
}

void CheckBox::SetChecked(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
        Run(onClick);
    }
}

void Label::SetCaption(const std::string& caption) {
    if (caption != caption_) {
        caption_ = caption;
        Run(onChange);
    }
}

void ProgressBar::SetPercent(std::uint8_t percent) {
    if (percent != percent_) {
        percent_ = percent;
        Run(onChange);
    }
}

void ProgressBar::SetCaption(const std::string& caption) {
    if (caption != caption_) {
        caption_ = caption;
        Run(onChange);
    }
}

void UpDown::SetPosition(int position) {
    position = std::clamp(position, kMin, kMax);
    if (position != position_) {
        position_ = position;
        Run(onChange);
    }
}

SpeedBand BandOf(int percent) {
    if (percent >= 0 && percent <= 10) {
        return SpeedBand::Slow;
    }
    if (percent >= 40 && percent <= 60) {
        return SpeedBand::Normal;
    }
    if (percent >= 90 && percent <= 100) {
        return SpeedBand::Fast;
    }
    return SpeedBand::None;
}

} // namespace settings
