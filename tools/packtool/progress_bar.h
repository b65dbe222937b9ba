// A one-line progress bar for a terminal: the file being packed and how much of it the codec has read.
#pragma once

#include "packvfs/format/pack_writer.h"

#include <ostream>
#include <string>

namespace packtool {

class ProgressBar final : public packvfs::PackProgress {
  public:
    explicit ProgressBar(std::ostream& stream) : stream_(stream) {}
    ~ProgressBar() override;
    void FileStarted(const std::string& walkedPath, std::uint32_t length) override;
    void Advance(std::uint32_t inputRead, std::uint32_t outputWritten) override;

  private:
    void Draw(int percent);
    std::ostream& stream_;
    std::string file_;
    std::uint32_t length_ = 0;
    int drawnPercent_ = -1;
    bool drawn_ = false;
};

} // namespace packtool
