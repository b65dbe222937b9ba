/*
 * Turns a file's input and output progress into two bar ends on a kBarScale-wide track, with
 * percentage labels and where to draw them. It also builds the status line with the level and the
 * elapsed time.
 */
#include "packvfs/format/progress_layout.h"

#include <algorithm>
#include <cstdio>

namespace packvfs {

bool ProgressLayout::SourceTextX(int textWidth, int& x) const {
    // A label is centred between the two bar ends only when the gap is wider than its width plus
    // 3. For xd 10, xs 60 and width 20, x = 4 + 10 + 15 = 29.
    if (xs - xd <= textWidth + 3) {
        return false;
    }
    x = 4 + xd + (xs - xd - textWidth) / 2;
    return true;
}

bool ProgressLayout::DestTextX(int textWidth, int& x) const {
    if (xd <= textWidth + 3) {
        return false;
    }
    x = 4 + (xd - textWidth) / 2;
    return true;
}

ProgressLayout LayOutProgress(std::uint32_t sourcePos, std::uint32_t destPos, std::uint32_t fileLength) {
    // A floor of 1 avoids dividing by zero for an empty file. 64-bit values keep position *
    // kBarScale from overflowing.
    const std::uint64_t length = std::max<std::uint32_t>(fileLength, 1);
    // The encoder may report more output than input on data that does not compress; the bars stay inside.
    const std::uint64_t source = std::min<std::uint64_t>(sourcePos, length);
    const std::uint64_t dest = std::min<std::uint64_t>(destPos, length);
    ProgressLayout layout;
    layout.sourceText = std::to_string(source * 100 / length) + " %";
    layout.destText = std::to_string(dest * 100 / length) + " %";
    layout.xs = static_cast<int>(source * kBarScale / length);
    layout.xd = static_cast<int>(dest * kBarScale / length);
    // The bar ends never coincide; at 0 and 0, xd becomes -1.
    if (layout.xs == layout.xd) {
        --layout.xd;
    }
    return layout;
}

std::string ProgressStatusLine(int level, std::int64_t elapsedSeconds) {
    const std::int64_t s = std::max<std::int64_t>(elapsedSeconds, 0);
    char clock[16];
    // Hours wrap at 24, so 90061 seconds shows as 01:01:01.
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", static_cast<int>(s / 3600 % 24),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return "Compress... ( " + std::to_string(level) + " lvl ) time to " + clock;
}

} // namespace packvfs
