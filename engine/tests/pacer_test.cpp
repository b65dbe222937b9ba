// Frame pacing against a simulated clock: how many frames a second of drawing gets, how often the engine
// sleeps, and what slow frames, late wake-ups and early wake-ups do to the schedule.
#include "engine/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A clock that only moves when the engine draws or sleeps. Sleeps overshoot by `oversleep` (timers wake
// late), or end after `interruptAfter` seconds when a message arrives earlier.
class SimulatedClock : public FrameClock {
  public:
    double now = 0;
    double oversleep = 0;
    double interruptAfter = 0; // 0: no messages
    int waits = 0;
    int stopAfterWaits = -1; // WaitFor answers "stop" from this wait on
    double Now() override { return now; }
    bool WaitFor(double seconds) override {
        EXPECT_GT(seconds, 0.0);
        ++waits;
        if (stopAfterWaits >= 0 && waits > stopAfterWaits) {
            return false;
        }
        now += interruptAfter > 0 && interruptAfter < seconds ? interruptAfter : seconds + oversleep;
        return true;
    }
};

struct RunResult {
    std::vector<double> starts;
    int waits = 0;
};

// Draws frames that take `drawSeconds` each until `lengthSeconds` of simulated time have passed.
RunResult RunFor(FramePacer& pacer, SimulatedClock& clock, double drawSeconds, double lengthSeconds) {
    RunResult result;
    while (clock.now < lengthSeconds && pacer.WaitForNextFrame(clock)) {
        result.starts.push_back(clock.now);
        clock.now += drawSeconds;
    }
    result.waits = clock.waits;
    return result;
}

TEST(FramePacer, RateComesFromTheDisplayOrIs60WhenUnknown) {
    const struct {
        int reported, hz;
    } cases[] = {{0, 60}, {-1, 60}, {1, 1}, {59, 59}, {60, 60}, {144, 144}};
    for (const auto& c : cases) {
        const FramePacer pacer(c.reported);
        EXPECT_EQ(pacer.Hz(), c.hz) << c.reported;
        EXPECT_DOUBLE_EQ(pacer.Period(), 1.0 / c.hz) << c.reported;
    }
}

TEST(FramePacer, FastFramesGetTheRefreshRateAndSleepOncePerFrame) {
    // Cheap frames, exact timers and timers that wake up to 3 ms late: always one display's worth of frames
    // a second (the schedule does not drift with late wake-ups), and one sleep per frame, not a busy loop.
    for (const double oversleep : {0.0, 0.001, 0.003}) {
        for (const int hz : {60, 75, 144}) {
            FramePacer pacer(hz);
            SimulatedClock clock;
            clock.oversleep = oversleep;
            const RunResult run = RunFor(pacer, clock, 0.002, 2.0);
            EXPECT_LE(run.starts.size(), static_cast<std::size_t>(2 * hz + 1)) << hz << " " << oversleep;
            EXPECT_GE(run.starts.size(), static_cast<std::size_t>(2 * hz - 1)) << hz << " " << oversleep;
            EXPECT_LE(run.waits, static_cast<int>(run.starts.size())) << hz << " " << oversleep;
            for (std::size_t i = 1; i < run.starts.size(); ++i) {
                ASSERT_GE(run.starts[i] - run.starts[i - 1], 1.0 / hz - oversleep - 1e-9)
                    << "frame " << i << " at " << hz << " Hz came early";
            }
        }
    }
}

TEST(FramePacer, SlowFramesNeverWaitAndAStallBringsNoBurst) {
    FramePacer pacer(60);
    SimulatedClock clock;
    const RunResult slow = RunFor(pacer, clock, 0.030, 1.0);
    EXPECT_EQ(slow.waits, 0) << "a frame slower than the display starts at once";
    EXPECT_EQ(slow.starts.size(), 34u);

    // A stall of a quarter second, then cheap frames again: they keep a period apart instead of making up
    // for the frames the stall cost.
    clock.now += 0.25;
    const RunResult after = RunFor(pacer, clock, 0.001, clock.now + 0.5);
    ASSERT_GE(after.starts.size(), 29u);
    for (std::size_t i = 1; i < after.starts.size(); ++i) {
        EXPECT_GE(after.starts[i] - after.starts[i - 1], pacer.Period() - 1e-9) << "frame " << i;
    }
}

TEST(FramePacer, WakingForMessagesKeepsTheScheduleAndStopEndsTheWait) {
    // Messages wake the engine every 4 ms: it goes back to sleep and frames still come a period apart.
    FramePacer pacer(60);
    SimulatedClock clock;
    clock.interruptAfter = 0.004;
    const RunResult run = RunFor(pacer, clock, 0.002, 1.0);
    EXPECT_GE(run.starts.size(), 59u);
    EXPECT_LE(run.starts.size(), 61u);
    EXPECT_GT(run.waits, 3 * 59);
    for (std::size_t i = 1; i < run.starts.size(); ++i) {
        EXPECT_GE(run.starts[i] - run.starts[i - 1], pacer.Period() - FramePacer::kEarlySlackSeconds - 1e-9);
    }

    // A wait that answers "stop" ends the loop without another frame.
    FramePacer stopping(60);
    SimulatedClock stopClock;
    stopClock.stopAfterWaits = 3;
    const RunResult stopped = RunFor(stopping, stopClock, 0.002, 10.0);
    EXPECT_EQ(stopped.starts.size(), 4u) << "the first frame needs no wait; the fourth wait stops";
}

} // namespace
} // namespace engine
