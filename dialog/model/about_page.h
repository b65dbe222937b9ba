// The About page: product name, a running clock, today's date, processor speed, video memory and physical
// memory. The measurements are taken once, on the first visit; the clock runs only while the page is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dialog {

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct MemoryStatus {
    std::uint32_t reportedLoad = 0;           // the system's percent in use; some systems report nonsense
    std::uint64_t totalPhysicalBytes = 0;     // all physical memory
    std::uint64_t availablePhysicalBytes = 0; // physical memory not in use
};

// The percent of physical memory in use, always 0..100: the system's own figure when it is a percent,
// otherwise worked out from the totals (and the reported figure capped at 100 when there are none).
std::uint32_t MemoryLoadPercent(const MemoryStatus& status);

// The platform's measurements; one implementation per platform, a fake in tests.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    // Total video memory in bytes through DirectDraw (opened and released within the call);
    // nothing when DirectDraw or its IDirectDraw4 interface is unavailable.
    virtual std::optional<std::uint32_t> VideoMemoryBytes() = 0;
    // Processor clock in MHz from the time-stamp counter over half a second at raised priority.
    virtual double CpuMHz() = 0;
    virtual MemoryStatus Memory() = 0;
    // The current time in the system's long time format, e.g. "0:00:00" or "12:00:00 AM".
    virtual std::string LongTimeText() = 0;
    virtual CalendarDate Today() = 0;
};

// Label texts, exactly as the page shows them. Units are decimal: one "Mb" is 1,000,000 bytes.
std::string VideoMemoryText(std::optional<std::uint32_t> bytes); // "268 Mb", or "n/a" when unavailable
std::string CpuSpeedText(double mhz);                            // cut, not rounded: "2400 MHz"
std::string MemoryLoadText(std::uint32_t percent);               // "57%"
std::string MemoryTotalText(std::uint64_t bytes);   // "4294 Mb"; counts past 32 bits read as 4294967295
std::string ClockText(const std::string& longTime); // " 12:34:56 "

class AboutPage {
  public:
    // Every change of the active page: switch the clock, and on the first visit take the measurements.
    void PageChange(bool aboutVisible, SystemInfo& info);
    // The clock tick: the clock text, and the date again at midnight ("0:00:00").
    void ClockTick(SystemInfo& info);

    bool FirstShow() const { return firstShow_; }
    bool ClockRunning() const { return clockRunning_; }
    bool PictureLoaded() const { return pictureLoaded_; } // MoleculePicture's bitmap
    const CalendarDate& Date() const { return date_; }    // TodayPicker, unset before the first visit
    const std::string& TimeLabel() const { return timeLabel_; }
    const std::string& VideoMemoryLabel() const { return videoLabel_; }
    const std::string& CpuSpeedLabel() const { return cpuLabel_; }
    const std::string& RamLoadLabel() const { return ramLoadLabel_; }
    const std::string& RamTotalLabel() const { return ramTotalLabel_; }

  private:
    bool firstShow_ = true;
    bool clockRunning_ = false;
    bool pictureLoaded_ = false;
    CalendarDate date_;
    std::string timeLabel_ = " 00:00:00 ";
    std::string videoLabel_ = "000";
    std::string cpuLabel_ = "000";
    std::string ramLoadLabel_ = "000";
    std::string ramTotalLabel_ = "000";
};

} // namespace dialog
