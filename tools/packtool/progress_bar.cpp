/*
 * Draws a one-line terminal progress bar for the file being packed. FileStarted records the shown
 * name and length and draws 0%. Advance redraws only when the whole percentage changes, which
 * keeps output to at most 101 draws per file. The destructor erases the line, but only if
 * something was drawn. Every draw starts with "\r\033[K", which returns to column 0 and clears the
 * line, so each draw replaces the last.
 */
#include "tools/packtool/progress_bar.h"

namespace packtool {

namespace {
constexpr int kBarWidth = 30;
constexpr std::size_t kShownNameLength = 40;
} // namespace

ProgressBar::~ProgressBar() {
    if (drawn_) {
        stream_ << "\r\033[K" << std::flush; // leave a clean line for what follows
    }
}

void ProgressBar::FileStarted(const std::string& walkedPath, std::uint32_t length) {
    // A name longer than 40 characters is cut to its last 37 characters after a leading "...", so
    // the shown name is exactly 40 characters wide.
    file_ = walkedPath.size() > kShownNameLength
                ? "..." + walkedPath.substr(walkedPath.size() - kShownNameLength + 3)
                : walkedPath;
    length_ = length;
    drawnPercent_ = -1;
    Draw(0);
}

void ProgressBar::Advance(std::uint32_t inputRead, std::uint32_t /*outputWritten*/) {
    if (length_ == 0) {
        return;
    }
    // inputRead is clamped to length, so the result stays in 0..100. It is widened to 64 bits
    // first, so inputRead * 100 cannot overflow.
    const auto percent =
        static_cast<int>(std::uint64_t(inputRead > length_ ? length_ : inputRead) * 100 / length_);
    if (percent != drawnPercent_) {
        Draw(percent);
    }
}

void ProgressBar::Draw(int percent) {
    drawnPercent_ = percent;
    drawn_ = true;
    const int filled = percent * kBarWidth / 100;
    stream_ << "\r\033[K[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] ";
    stream_.width(3);
    stream_ << percent << "% " << file_ << std::flush;
}

} // namespace packtool
