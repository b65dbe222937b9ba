/*
 * Checks the About page's text helpers and the page itself: figures are cut to whole decimal units
 * rather than rounded, and the memory load falls back from the reported figure to one worked out
 * from the totals. Page tests drive an AboutPage through PageChange and ClockTick with a
 * FakeSystemInfo whose fields are changed between calls. Measurements and the clock only begin
 * once the page has been shown.
 */
#include "dialog/tests/dialog_fixture.h"

#include <gtest/gtest.h>

namespace dialog::testing {
namespace {

// Each figure is truncated, not rounded: 268435456 bytes over a million is 268.4, shown as 268,
// and 999999 gives 0. 2400.97 MHz shows as 2400. The clock text gains one space on each side.
TEST(AboutPageTexts, MeasurementsAreCutToDecimalUnits) {
    EXPECT_EQ(VideoMemoryText(268435456u), "268 Mb");
    EXPECT_EQ(VideoMemoryText(999999u), "0 Mb");
    EXPECT_EQ(VideoMemoryText(std::nullopt), "n/a");
    EXPECT_EQ(CpuSpeedText(2400.97), "2400 MHz");
    EXPECT_EQ(CpuSpeedText(0.5), "0 MHz");
    EXPECT_EQ(MemoryLoadText(57), "57%");
    EXPECT_EQ(MemoryTotalText(4294967295u), "4294 Mb");
    EXPECT_EQ(MemoryTotalText(1999999u), "1 Mb");
    EXPECT_EQ(ClockText("9:05:00"), " 9:05:00 ");
}

TEST(AboutPageTexts, MemoryLoadIsAlwaysAPercent) {
    struct Case {
        MemoryStatus status;
        std::uint32_t percent;
    };
    // A reported load above 100 is replaced by (total minus available) over total, so (24000000000
    // − 6000000000) / 24000000000 gives 75%.
    const Case cases[] = {
        {{57, 4294967295u, 0}, 57},                      // the system's own figure when it is a percent
        {{4260124400u, 24000000000u, 6000000000u}, 75},  // out of range: worked out from the totals
        {{250, 0, 0}, 100},                              // out of range and no totals: capped
        {{101, 1000, 5000}, 0},                          // more available than there is: none in use
        {{0xFFFFFFFFu, UINT64_MAX, UINT64_MAX / 4}, 75}, // no overflow on huge totals
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemoryLoadPercent(c.status), c.percent) << c.status.reportedLoad;
    }
    FakeSystemInfo info;
    info.memory = {4260124400u, 24000000000u, 6000000000u};
    AboutPage page;
    page.PageChange(true, info);
    EXPECT_EQ(page.RamLoadLabel(), "75%");
    EXPECT_EQ(page.RamTotalLabel(), "4294 Mb") << "the total is the 32-bit count, capped";
}

TEST(AboutPage, WithoutDirectDrawTheVideoMemoryReadsNotAvailable) {
    FakeSystemInfo info;
    info.videoBytes = std::nullopt;
    AboutPage page;
    page.PageChange(true, info);
    EXPECT_EQ(page.VideoMemoryLabel(), "n/a");
    EXPECT_EQ(page.CpuSpeedLabel(), "2400 MHz") << "the other measurements go on";
    EXPECT_EQ(page.RamTotalLabel(), "4294 Mb");
}

TEST(AboutPage, DesignTextsStandUntilTheFirstVisit) {
    FakeSystemInfo info;
    AboutPage page;
    page.PageChange(false, info);
    EXPECT_EQ(page.VideoMemoryLabel(), "000");
    EXPECT_EQ(page.TimeLabel(), " 00:00:00 ");
    EXPECT_FALSE(page.PictureLoaded());
    // Only VideoMemoryBytes counts a measurement, so zero shows the hidden page measured nothing.
    EXPECT_EQ(info.measurements, 0);
}

TEST(AboutPage, ClockTicksRefreshTheDateOnlyAtAMidnightWithoutLeadingZero) {
    FakeSystemInfo info;
    AboutPage page;
    page.PageChange(true, info);
    ASSERT_EQ(page.Date(), (CalendarDate{2024, 5, 17}));
    info.today = {2024, 5, 18};
    struct Tick {
        const char* time;
        CalendarDate dateAfter;
    };
    // Only the exact text "0:00:00" reloads the date. "00:00:00" and "12:00:00 AM" leave it as it
    // was, while every tick still rewrites the time label.
    for (const Tick& t : {Tick{"23:59:59", {2024, 5, 17}}, Tick{"12:00:00 AM", {2024, 5, 17}},
                          Tick{"00:00:00", {2024, 5, 17}}, Tick{"0:00:00", {2024, 5, 18}}}) {
        SCOPED_TRACE(t.time);
        info.timeText = t.time;
        page.ClockTick(info);
        EXPECT_EQ(page.TimeLabel(), std::string(" ") + t.time + " ");
        EXPECT_EQ(page.Date(), t.dateAfter);
    }
}

} // namespace
} // namespace dialog::testing
