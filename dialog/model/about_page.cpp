#include "about_page.h"

#include <cmath>

namespace dialog {

std::string VideoMemoryText(std::optional<std::uint32_t> bytes) {
    if (!bytes) {
        return "n/a";
    }
    return std::to_string(*bytes / 1000000u) + " Mb";
}

std::string CpuSpeedText(double mhz) {
    return std::to_string(static_cast<long long>(std::trunc(mhz))) + " MHz";
}

std::string MemoryLoadText(std::uint32_t percent) {
    return std::to_string(percent) + "%";
}

std::string MemoryTotalText(std::uint32_t bytes) {
    return std::to_string(bytes / 1000u / 1000u) + " Mb";
}

std::string ClockText(const std::string& longTime) {
    return " " + longTime + " ";
}

void AboutPage::PageChange(bool aboutVisible, SystemInfo& info) {
    clockRunning_ = !firstShow_ && aboutVisible;
    if (!firstShow_ || !aboutVisible) {
        return;
    }
    firstShow_ = false;
    date_ = info.Today();
    pictureLoaded_ = true;
    clockRunning_ = true;
    videoLabel_ = VideoMemoryText(info.VideoMemoryBytes());
    cpuLabel_ = CpuSpeedText(info.CpuMHz());
    const MemoryStatus memory = info.Memory();
    ramLoadLabel_ = MemoryLoadText(memory.loadPercent);
    ramTotalLabel_ = MemoryTotalText(memory.totalPhysicalBytes);
}

void AboutPage::ClockTick(SystemInfo& info) {
    const std::string now = info.LongTimeText();
    timeLabel_ = ClockText(now);
    // Catches midnight only under a long time format without leading zero and day-period mark.
    if (now == "0:00:00") {
        date_ = info.Today();
    }
}

} // namespace dialog
