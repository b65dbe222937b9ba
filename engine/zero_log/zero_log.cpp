/*
 * Appends log text to one file, reopening it for each write: Field builds "name=value", Line adds
 * CR LF, and Raw does the only write.
 */
#include "engine/zero_log/zero_log.h"

#include <cstdio>
#include <cstdlib>

namespace zero_log {

ZeroLog ZeroLog::FromEnvironment(std::string fallback) {
    const char* named = std::getenv(kPathVariable);
    return ZeroLog(named && *named ? std::string(named) : std::move(fallback));
}

void ZeroLog::Line(std::string_view line) const {
    std::string withEnd(line);
    withEnd += "\r\n";
    Raw(withEnd);
}

void ZeroLog::Field(std::string_view name, std::string_view value) const {
    std::string line(name);
    line += '=';
    line += value;
    Line(line);
}

void ZeroLog::Raw(std::string_view bytes) const {
    // An empty path is the inactive log, and a file that cannot be opened drops the bytes without
    // a report.
    if (path_.empty()) {
        return;
    }
    if (std::FILE* file = std::fopen(path_.c_str(), "ab")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

} // namespace zero_log
