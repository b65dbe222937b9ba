/*
 * Checks LayOutProgress and ProgressStatusLine against fixed numbers. The cases cover a stored
 * file, half-done compression, a file large enough that the products overflow 32 bits, more output
 * than input, and an empty start. Each case checks the bar edges xs and xd, the bar widths, the
 * percentage texts and where a text of a given width may be centred.
 */
#include "packvfs/format/progress_layout.h"

#include <gtest/gtest.h>

namespace packvfs {
namespace {

TEST(ProgressLayout, StoredFileFillsTheOutputBar) {
    const ProgressLayout p = LayOutProgress(5000, 5000, 5000);
    EXPECT_EQ(p.OutputBarWidth(), 293);
    EXPECT_EQ(p.InputBarX(), 296);
    EXPECT_EQ(p.InputBarWidth(), 1);
    EXPECT_EQ(p.destText, "100 %");
    int x = 0;
    EXPECT_FALSE(p.SourceTextX(20, x)); // no white percentage in a 1-pixel bar
    ASSERT_TRUE(p.DestTextX(20, x));
    // The percentage is centred in the 293-pixel output bar after the 4-pixel left edge: 4 + (293
    // - 20) / 2 = 140.
    EXPECT_EQ(x, 4 + (293 - 20) / 2);
}

TEST(ProgressLayout, HalfwayCompression) {
    const ProgressLayout p = LayOutProgress(600, 150, 1000);
    EXPECT_EQ(p.sourceText, "60 %");
    EXPECT_EQ(p.destText, "15 %");
    EXPECT_EQ(p.xs, 176);
    EXPECT_EQ(p.xd, 44);
    int x = 0;
    ASSERT_TRUE(p.SourceTextX(30, x));
    // The source text is centred in the part of the bar between xd and xs: 4 + 44 + (176 - 44 -
    // 30) / 2 = 99.
    EXPECT_EQ(x, 4 + 44 + (176 - 44 - 30) / 2);
    EXPECT_FALSE(p.DestTextX(41, x)); // 44 is not more than 41 + 3
    EXPECT_TRUE(p.DestTextX(40, x));
}

TEST(ProgressLayout, StaysInsideForHugeFilesAndOverlongOutput) {
    const std::uint32_t big = 700u * 1024 * 1024;
    ProgressLayout p = LayOutProgress(big - 1, big / 3, big); // products overflow 32 bits
    EXPECT_EQ(p.xs, 293);
    EXPECT_EQ(p.xd, 97);
    EXPECT_EQ(p.sourceText, "99 %");
    // With 180 out of 120, xd still lands at 294 and the input bar's width drops below zero.
    p = LayOutProgress(100, 180, 120); // more output than the file's length
    EXPECT_EQ(p.xs, 245);
    EXPECT_EQ(p.xd, 294);
    EXPECT_LT(p.InputBarWidth(), 0); // nothing to draw for the input bar
    EXPECT_EQ(p.destText, "100 %");
    p = LayOutProgress(0, 0, 10);
    EXPECT_EQ(p.xs, 0);
    // With nothing written yet, xd is -1 and the input bar is 1 pixel wide.
    EXPECT_EQ(p.xd, -1);
    EXPECT_EQ(p.InputBarWidth(), 1);
}

TEST(ProgressLayout, StatusLine) {
    EXPECT_EQ(ProgressStatusLine(9, 75), "Compress... ( 9 lvl ) time to 00:01:15");
    // 25 hours and 61 seconds shows as 01:01:01, so the hour field drops whole days.
    EXPECT_EQ(ProgressStatusLine(0, 25 * 3600 + 61), "Compress... ( 0 lvl ) time to 01:01:01");
    EXPECT_EQ(ProgressStatusLine(-3, 0), "Compress... ( -3 lvl ) time to 00:00:00");
}

} // namespace
} // namespace packvfs
