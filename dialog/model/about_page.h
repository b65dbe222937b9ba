// The About page: product name, a running clock, today's date, processor speed, video memory and physical
// memory. The measurements are taken once, on the first visit; the clock runs only while the page is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dialog {

struct Calendar_Date {
    int Year = 0, Month = 0, Day = 0;
    friend bool operator==(const Calendar_Date&, const Calendar_Date&) = default;
};

struct Memory_Status {
    std::uint32_t Load_Percent = 0;         // physical memory in use, 0..100
    std::uint32_t Total_Physical_Bytes = 0; // the status record's unsigned 32-bit count
};

// The platform's measurements; one implementation per platform, a fake in tests.
class System_Info {
  public:
    virtual ~System_Info() = default;
    // Total video memory in bytes through DirectDraw (opened and released within the call);
    // nothing when DirectDraw or its IDirectDraw4 interface is unavailable.
    virtual std::optional<std::uint32_t> Video_Memory_Bytes() = 0;
    // Processor clock in MHz from the time-stamp counter over half a second at raised priority.
    virtual double Cpu_MHz() = 0;
    virtual Memory_Status Memory() = 0;
    // The current time in the system's long time format, e.g. "0:00:00" or "12:00:00 AM".
    virtual std::string Long_Time_Text() = 0;
    virtual Calendar_Date Today() = 0;
};

// Label texts, exactly as the page shows them. Units are decimal: one "Mb" is 1,000,000 bytes.
std::string Video_Memory_Text(std::optional<std::uint32_t> bytes); // "268 Mb", or "n/a" when unavailable
std::string Cpu_Speed_Text(double mhz);                            // cut, not rounded: "2400 MHz"
std::string Memory_Load_Text(std::uint32_t percent);               // "57%"
std::string Memory_Total_Text(std::uint32_t bytes);                // "4294 Mb"
std::string Clock_Text(const std::string& long_time);              // " 12:34:56 "

class About_Page {
  public:
    // Every change of the active page: switch the clock, and on the first visit take the measurements.
    void Page_Change(bool about_visible, System_Info& info);
    // Current_Timer: the clock text, and the date again at midnight ("0:00:00").
    void Clock_Tick(System_Info& info);

    bool First_Show() const { return first_show_; }
    bool Clock_Running() const { return clock_running_; }
    bool Picture_Loaded() const { return picture_loaded_; } // Image_Lilly's bitmap
    const Calendar_Date& Date() const { return date_; }     // DateTimePicker1, unset before the first visit
    const std::string& Time_Label() const { return time_label_; }
    const std::string& Video_Memory_Label() const { return video_label_; }
    const std::string& Cpu_Speed_Label() const { return cpu_label_; }
    const std::string& RAM_Load_Label() const { return ram_load_label_; }
    const std::string& RAM_Total_Label() const { return ram_total_label_; }

  private:
    bool first_show_ = true;
    bool clock_running_ = false;
    bool picture_loaded_ = false;
    Calendar_Date date_;
    std::string time_label_ = " 00:00:00 ";
    std::string video_label_ = "000";
    std::string cpu_label_ = "000";
    std::string ram_load_label_ = "000";
    std::string ram_total_label_ = "000";
};

} // namespace dialog
