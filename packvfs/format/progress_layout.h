// The arithmetic of the pack-creation progress picture (300 x 47): bar extents, percentage texts and the
// status line. The Windows binding measures the texts and draws; everything else is decided here.
#pragma once

#include <cstdint>
#include <string>

namespace packvfs {

inline constexpr int kProgressWidth = 300;
inline constexpr int kProgressHeight = 47;
inline constexpr int kBarScale = 294; // pixels standing for the whole file
inline constexpr int kBarTop = 29;
inline constexpr int kBarHeight = 15;

struct ProgressLayout {
    std::string sourceText; // "<percent> %" of input read
    std::string destText;   // "<percent> %" of output written
    int xs = 0;             // end of the input bar, 0..294
    int xd = 0;             // end of the output bar, -1..293 (one less than xs when they meet)
    // Input bar: x = xd + 3, width xs - xd. Output bar: x = 3, width xd (drawn only when positive).
    int InputBarX() const { return xd + 3; }
    int InputBarWidth() const { return xs - xd; }
    int OutputBarWidth() const { return xd; }
    // Where a percentage text of the given pixel width goes; false when it does not fit its bar.
    bool SourceTextX(int textWidth, int& x) const;
    bool DestTextX(int textWidth, int& x) const;
};

// sourcePos and destPos are clamped to fileLength (> 0), so bars stay within 0..294 and texts within 0..100
// %.
ProgressLayout LayOutProgress(std::uint32_t sourcePos, std::uint32_t destPos, std::uint32_t fileLength);

// "Compress... ( <level> lvl ) time to hh:mm:ss", hours taken modulo 24.
std::string ProgressStatusLine(int level, std::int64_t elapsedSeconds);

} // namespace packvfs
