// The About page's measurements on Windows: DirectDraw's IDirectDraw4 for the video memory, the time-stamp
// counter at raised priority for the processor clock, the memory status, the system's time and date.
#pragma once

#include "about_page.h"

#include <windows.h>

namespace dialog::win32 {

class Win32_System_Info : public System_Info {
  public:
    explicit Win32_System_Info(HWND owner) : owner_(owner) {}
    void Set_Owner(HWND owner) { owner_ = owner; }

    std::optional<std::uint32_t> Video_Memory_Bytes() override;
    double Cpu_MHz() override;
    Memory_Status Memory() override;
    std::string Long_Time_Text() override;
    Calendar_Date Today() override;

  private:
    HWND owner_;
};

} // namespace dialog::win32
