// The About page's measurements on Windows: DirectDraw's IDirectDraw4 for the video memory, the time-stamp
// counter at raised priority for the processor clock, the memory status, the system's time and date.
#pragma once

#include "dialog/model/about_page.h"

#include <windows.h>

namespace dialog::win32 {

class Win32SystemInfo : public SystemInfo {
  public:
    explicit Win32SystemInfo(HWND owner) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    std::optional<std::uint32_t> VideoMemoryBytes() override;
    double CpuMHz() override;
    MemoryStatus Memory() override;
    std::string LongTimeText() override;
    CalendarDate Today() override;

  private:
    HWND owner_;
};

} // namespace dialog::win32
