#include "dialog_fixture.h"

#include <gtest/gtest.h>

namespace dialog::testing {
namespace {

TEST(About_Page_Texts, MeasurementsAreCutToDecimalUnits) {
    EXPECT_EQ(Video_Memory_Text(268435456u), "268 Mb");
    EXPECT_EQ(Video_Memory_Text(999999u), "0 Mb");
    EXPECT_EQ(Video_Memory_Text(std::nullopt), "n/a");
    EXPECT_EQ(Cpu_Speed_Text(2400.97), "2400 MHz");
    EXPECT_EQ(Cpu_Speed_Text(0.5), "0 MHz");
    EXPECT_EQ(Memory_Load_Text(57), "57%");
    EXPECT_EQ(Memory_Total_Text(4294967295u), "4294 Mb");
    EXPECT_EQ(Memory_Total_Text(1999999u), "1 Mb");
    EXPECT_EQ(Clock_Text("9:05:00"), " 9:05:00 ");
}

TEST(About_Page, WithoutDirectDrawTheVideoMemoryReadsNotAvailable) {
    Fake_System_Info info;
    info.video_bytes = std::nullopt;
    About_Page page;
    page.Page_Change(true, info);
    EXPECT_EQ(page.Video_Memory_Label(), "n/a");
    EXPECT_EQ(page.Cpu_Speed_Label(), "2400 MHz") << "the other measurements go on";
    EXPECT_EQ(page.RAM_Total_Label(), "4294 Mb");
}

TEST(About_Page, DesignTextsStandUntilTheFirstVisit) {
    Fake_System_Info info;
    About_Page page;
    page.Page_Change(false, info);
    EXPECT_EQ(page.Video_Memory_Label(), "000");
    EXPECT_EQ(page.Time_Label(), " 00:00:00 ");
    EXPECT_FALSE(page.Picture_Loaded());
    EXPECT_EQ(info.measurements, 0);
}

TEST(About_Page, ClockTicksRefreshTheDateOnlyAtAMidnightWithoutLeadingZero) {
    Fake_System_Info info;
    About_Page page;
    page.Page_Change(true, info);
    ASSERT_EQ(page.Date(), (Calendar_Date{2024, 5, 17}));
    info.today = {2024, 5, 18};
    struct Tick {
        const char* time;
        Calendar_Date date_after;
    };
    for (const Tick& t : {Tick{"23:59:59", {2024, 5, 17}}, Tick{"12:00:00 AM", {2024, 5, 17}},
                          Tick{"00:00:00", {2024, 5, 17}}, Tick{"0:00:00", {2024, 5, 18}}}) {
        SCOPED_TRACE(t.time);
        info.time_text = t.time;
        page.Clock_Tick(info);
        EXPECT_EQ(page.Time_Label(), std::string(" ") + t.time + " ");
        EXPECT_EQ(page.Date(), t.date_after);
    }
}

} // namespace
} // namespace dialog::testing
