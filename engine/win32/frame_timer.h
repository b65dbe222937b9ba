// The pacer's clock on Windows: the performance counter, and a waitable timer waited on together with the
// window's messages, so that a key or a mouse movement ends the wait at once and the engine quits without
// drawing another frame.
#pragma once

#include "engine/core/frame_pacer.h"
#include "engine/win32/engine_window.h"

#include <windows.h>

namespace engine::win32 {

class FrameTimer : public engine::FrameClock {
  public:
    explicit FrameTimer(EngineWindow& window);
    ~FrameTimer() override;
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    double Now() override;
    // Sleeps until the timer fires or a message arrives, then handles the messages; false once the window
    // was asked to quit.
    bool WaitFor(double seconds) override;
    // "high-resolution" (a timer of its own precision), "1ms-period" (the system tick set to 1 ms while the
    // engine runs), "system-tick" (a timer at the system's tick) or "none" (no timer: a timed wait for
    // messages).
    const char* Kind() const { return kind_; }

  private:
    EngineWindow& window_;
    HANDLE timer_ = nullptr;
    bool periodSet_ = false;
    const char* kind_ = "none";
    LARGE_INTEGER frequency_{};
};

// The primary display's refresh rate in frames a second; 0 when the system does not know it.
int DisplayRefreshHz();

} // namespace engine::win32
