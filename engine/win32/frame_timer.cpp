#include "engine/win32/frame_timer.h"

#include <mmsystem.h>

#include <cmath>

namespace engine::win32 {

namespace {
// Windows 10 1803 and later: a timer that keeps its own precision, without raising the system's tick rate.
constexpr DWORD kHighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
} // namespace

FrameTimer::FrameTimer(EngineWindow& window) : window_(window) {
    QueryPerformanceFrequency(&frequency_);
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (timer_) {
        kind_ = "high-resolution";
        return;
    }
    // Older systems round a timer to the system tick (15.6 ms by default), which would halve a 60 Hz rate.
    timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    periodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    kind_ = !timer_ ? "none" : periodSet_ ? "1ms-period" : "system-tick";
}

FrameTimer::~FrameTimer() {
    if (timer_) {
        CloseHandle(timer_);
    }
    if (periodSet_) {
        timeEndPeriod(1);
    }
}

double FrameTimer::Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

bool FrameTimer::WaitFor(double seconds) {
    DWORD result;
    if (timer_) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(std::ceil(seconds * 1e7)); // relative, in 100 ns units
        SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
        result = MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    } else {
        result = MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::ceil(seconds * 1000)),
                                             QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    if (result == WAIT_FAILED) {
        Sleep(1); // never spin, whatever the system answers
    }
    return window_.Pump();
}

int DisplayRefreshHz() {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // 0 and 1 stand for "the hardware's default rate", which the system does not tell.
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) || mode.dmDisplayFrequency <= 1) {
        return 0;
    }
    return static_cast<int>(mode.dmDisplayFrequency);
}

} // namespace engine::win32
