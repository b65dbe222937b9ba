// Frame pacing: frames start at most as often as the display shows them. Each frame is due one refresh period
// after the previous one was due, so waking a little late now and then costs no frames over time; a frame
// that comes more than a period late (slow drawing) starts a new schedule from that moment instead of rushing
// the next ones to catch up.
#pragma once

namespace engine {

// The clock and the way of waiting that the pacer uses: the engine's waits also wake for window messages.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds from any fixed origin, monotonic.
    virtual double Now() = 0;
    // Sleeps for at most `seconds` without using the processor; may return earlier (the pacer then asks
    // again). False when the program is to stop.
    virtual bool WaitFor(double seconds) = 0;
};

class FramePacer {
  public:
    static constexpr int kFallbackHz = 60;
    // A wait this short is not worth a timer: the frame starts at once.
    static constexpr double kEarlySlackSeconds = 0.0005;

    // `refreshHz`: the display's rate in frames a second; 0 (or less) when it is unknown, which paces at
    // kFallbackHz.
    explicit FramePacer(int refreshHz);
    int Hz() const { return hz_; }
    double Period() const { return period_; }

    // Seconds to wait at `now` before the next frame may start; 0 when it is due.
    double WaitBefore(double now) const;
    // Records that a frame starts at `now`, which sets when the next one is due.
    void Started(double now);
    // Waits on `clock` until the next frame is due and records its start; false when the clock said stop.
    bool WaitForNextFrame(FrameClock& clock);

  private:
    int hz_;
    double period_;
    bool started_ = false;
    double due_ = 0; // when the next frame may start
};

} // namespace engine
