#include "about_page.h"

#include <cmath>

namespace dialog {

std::string Video_Memory_Text(std::optional<std::uint32_t> bytes) {
    if (!bytes) {
        return "n/a";
    }
    return std::to_string(*bytes / 1000000u) + " Mb";
}

std::string Cpu_Speed_Text(double mhz) {
    return std::to_string(static_cast<long long>(std::trunc(mhz))) + " MHz";
}

std::string Memory_Load_Text(std::uint32_t percent) {
    return std::to_string(percent) + "%";
}

std::string Memory_Total_Text(std::uint32_t bytes) {
    return std::to_string(bytes / 1000u / 1000u) + " Mb";
}

std::string Clock_Text(const std::string& long_time) {
    return " " + long_time + " ";
}

void About_Page::Page_Change(bool about_visible, System_Info& info) {
    clock_running_ = !first_show_ && about_visible;
    if (!first_show_ || !about_visible) {
        return;
    }
    first_show_ = false;
    date_ = info.Today();
    picture_loaded_ = true;
    clock_running_ = true;
    video_label_ = Video_Memory_Text(info.Video_Memory_Bytes());
    cpu_label_ = Cpu_Speed_Text(info.Cpu_MHz());
    const Memory_Status memory = info.Memory();
    ram_load_label_ = Memory_Load_Text(memory.Load_Percent);
    ram_total_label_ = Memory_Total_Text(memory.Total_Physical_Bytes);
}

void About_Page::Clock_Tick(System_Info& info) {
    const std::string now = info.Long_Time_Text();
    time_label_ = Clock_Text(now);
    // Catches midnight only under a long time format without leading zero and day-period mark.
    if (now == "0:00:00") {
        date_ = info.Today();
    }
}

} // namespace dialog
