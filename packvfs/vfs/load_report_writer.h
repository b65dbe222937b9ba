// Writes a load report without holding up the program: a call hands its record over under a short lock, and a
// thread of the writer's own names the handle calls after the opens that gave their handles, formats the
// lines and writes them in batches. Records are written in the order they were added.
//
// The writer wakes for a full batch or a few times a second, so the report on disk is never far behind a
// program that is killed. Close writes everything added before it and ends the thread. A process that is
// ending (its other threads already gone, the writer's among them) calls WritePendingNow instead, which
// writes what is still waiting on the calling thread and never waits for a lock.
#pragma once

#include "packvfs/vfs/load_report.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace packvfs {

// Where the report's text goes.
class ReportSink {
  public:
    virtual ~ReportSink() = default;
    virtual void Write(std::string_view text) = 0;
};

class LoadReportWriter {
  public:
    static constexpr std::size_t kBatch = 512; // records that wake the thread at once

    explicit LoadReportWriter(std::unique_ptr<ReportSink> sink);
    ~LoadReportWriter();
    LoadReportWriter(const LoadReportWriter&) = delete;
    LoadReportWriter& operator=(const LoadReportWriter&) = delete;

    // Nanoseconds since the writer was made: the clock of startNs and tookNs.
    std::uint64_t Now() const {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count());
    }
    // Safe from any thread. Records added after Close are dropped.
    void Add(LoadRecord&& record);
    void Close();
    void WritePendingNow();

  private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // Names, formats and writes a batch; writeMutex_ is held.
    void WriteBatch(std::vector<LoadRecord>& batch);

    const Clock::time_point start_ = Clock::now();
    std::mutex mutex_; // guards pending_ and closing_
    std::condition_variable wake_;
    std::vector<LoadRecord> pending_;
    bool closing_ = false;

    std::mutex writeMutex_; // guards everything below
    std::unique_ptr<ReportSink> sink_;
    // The name each open handle was opened with: reads, seeks and closes carry only the handle.
    std::unordered_map<std::uint32_t, std::string> handleNames_;
    std::string text_;

    std::thread worker_;
};

} // namespace packvfs
