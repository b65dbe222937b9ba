/*
 * Formats the About page's label texts and keeps the page's clock and measurements. PageChange
 * takes the date, video memory, processor speed and physical memory readings once, on the first
 * visit to the page, and turns the clock on only while the page is visible. ClockTick then
 * refreshes the time label and re-reads the date when the clock text shows midnight.
 * MemoryLoadPercent turns a raw memory status into a 0..100 figure.
 */
#include "dialog/model/about_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dialog {

std::string VideoMemoryText(std::optional<std::uint32_t> bytes) {
    if (!bytes) {
        return "n/a";
    }
    // Decimal megabytes with the remainder dropped: 268435456 bytes gives "268 Mb".
    return std::to_string(*bytes / 1000000u) + " Mb";
}

std::string CpuSpeedText(double mhz) {
    // Truncates toward zero, so 2399.9 gives "2399 MHz".
    return std::to_string(static_cast<long long>(std::trunc(mhz))) + " MHz";
}

std::string MemoryLoadText(std::uint32_t percent) {
    return std::to_string(percent) + "%";
}

std::uint32_t MemoryLoadPercent(const MemoryStatus& status) {
    // Any reported load from 0 to 100 is returned unchanged; only larger values fall through to
    // the totals.
    if (status.reportedLoad <= 100) {
        return status.reportedLoad;
    }
    if (status.totalPhysicalBytes == 0) {
        return 100;
    }
    // Capping available at the total keeps the subtraction from wrapping below zero.
    const std::uint64_t available = std::min(status.availablePhysicalBytes, status.totalPhysicalBytes);
    const std::uint64_t used = status.totalPhysicalBytes - available;
    const std::uint64_t total = status.totalPhysicalBytes;
    // Multiplying first keeps precision but could overflow, so huge totals are divided by 100
    // first. For example, a total of 8000000000 with 2000000000 available gives 6000000000 * 100 /
    // 8000000000 = 75.
    const std::uint64_t percent = total <= UINT64_MAX / 100 ? used * 100 / total : used / (total / 100);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(percent, 100));
}

std::string MemoryTotalText(std::uint64_t bytes) {
    // The page shows the unsigned 32-bit count of the status record.
    const std::uint32_t shown = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
    // A count of 8000000000 bytes is capped at 4294967295 and shows as "4294 Mb".
    return std::to_string(shown / 1000u / 1000u) + " Mb";
}

std::string ClockText(const std::string& longTime) {
    return " " + longTime + " ";
}

void AboutPage::PageChange(bool aboutVisible, SystemInfo& info) {
    // A visible page with firstShow_ still set yields false here, but that case goes on below and
    // turns the clock on after measuring.
    clockRunning_ = !firstShow_ && aboutVisible;
    if (!firstShow_ || !aboutVisible) {
        return;
    }
    // Cleared before measuring, so later visits return early and never measure again.
    firstShow_ = false;
    date_ = info.Today();
    pictureLoaded_ = true;
    clockRunning_ = true;
    videoLabel_ = VideoMemoryText(info.VideoMemoryBytes());
    cpuLabel_ = CpuSpeedText(info.CpuMHz());
    const MemoryStatus memory = info.Memory();
    ramLoadLabel_ = MemoryLoadText(MemoryLoadPercent(memory));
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
