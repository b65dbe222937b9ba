// The log of what a run of zero.exe did, written alike by the demo engine and the stand-in engine so that
// the tests read one format: lines of "name=value" fields and bare marker lines, each ended by CR LF,
// appended to the file that FROSTVALE_ZERO_LOG names. The file is opened for every write, so a test reads
// everything written so far while the engine still runs.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace zero_log {

// The environment variable that names the log file.
inline constexpr char kPathVariable[] = "FROSTVALE_ZERO_LOG";

class ZeroLog {
  public:
    // Writes to path; an empty path writes nothing.
    explicit ZeroLog(std::string path = {}) : path_(std::move(path)) {}

    // The file FROSTVALE_ZERO_LOG names, else fallback (empty: no log).
    static ZeroLog FromEnvironment(std::string fallback);

    bool Active() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    void Line(std::string_view line) const;
    void Field(std::string_view name, std::string_view value) const;
    // Bytes as they are, without a line end: a copied file between two marker lines.
    void Raw(std::string_view bytes) const;

  private:
    std::string path_;
};

} // namespace zero_log
