/*
 * Runs a producer–consumer report log. Add queues each record under mutex_, and Run, on the worker
 * thread, swaps the whole queue out and passes it to WriteBatch under writeMutex_. WriteBatch
 * fills each record's missing name from the handle map and appends the formatted text to the sink.
 * Close and WritePendingNow both set closing_, so later Adds are dropped.
 */
#include "packvfs/vfs/load_report_writer.h"

namespace packvfs {

namespace {

constexpr auto kFlushInterval = std::chrono::milliseconds(200);

// Only a successful call of these kinds stores its record's name under its handle.
bool GivesHandle(LoadCall call) {
    return call == LoadCall::CreateFileA || call == LoadCall::FindFirstFileA;
}

bool EndsHandle(LoadCall call) {
    return call == LoadCall::CloseHandle || call == LoadCall::FindClose;
}

// CloseHandle and FindClose also appear here, so a close line is named before its handle is
// forgotten.
bool TakesHandle(LoadCall call) {
    switch (call) {
    case LoadCall::ReadFile:
    case LoadCall::SetFilePointer:
    case LoadCall::GetFileType:
    case LoadCall::CloseHandle:
    case LoadCall::WriteFile:
    case LoadCall::FindNextFileA:
    case LoadCall::FindClose:
        return true;
    default:
        return false;
    }
}

} // namespace

LoadReportWriter::LoadReportWriter(std::unique_ptr<ReportSink> sink) : sink_(std::move(sink)) {
    // The header goes out on the constructing thread, before the worker exists, so it precedes
    // every batch.
    sink_->Write(kLoadReportHeader);
    worker_ = std::thread([this] { Run(); });
}

LoadReportWriter::~LoadReportWriter() {
    Close();
}

void LoadReportWriter::Add(LoadRecord&& record) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        if (closing_) {
            return;
        }
        pending_.push_back(std::move(record));
        // Notifies only on reaching exactly kBatch, so there is one wake per batch. Records beyond
        // that are caught by the wait's >= predicate or by the timer.
        wake = pending_.size() == kBatch;
    }
    if (wake) {
        wake_.notify_one();
    }
}

void LoadReportWriter::Close() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    // After one join the thread is no longer joinable, so the destructor's Close after an explicit
    // Close does not join twice.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void LoadReportWriter::Run() {
    std::vector<LoadRecord> batch;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            // A timeout also falls through, so a partial or empty batch is taken every interval.
            // WriteBatch returns at once when the batch is empty.
            wake_.wait_for(lock, kFlushInterval, [this] { return closing_ || pending_.size() >= kBatch; });
            batch.swap(pending_);
            // Read under the same lock as the swap. Add checks closing_ under this lock, so no
            // record can arrive after this final batch.
            last = closing_;
        }
        {
            const std::lock_guard lock(writeMutex_);
            WriteBatch(batch);
        }
        // clear keeps the capacity, and the swap hands it back to pending_ next round.
        batch.clear();
        if (last) {
            return;
        }
    }
}

void LoadReportWriter::WritePendingNow() {
    // The thread that held a lock may have been ended while holding it: then nothing more is written.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    closing_ = true;
    std::vector<LoadRecord> batch;
    batch.swap(pending_);
    lock.unlock();
    // If the writer is held elsewhere, this batch is dropped rather than waited for.
    const std::unique_lock writeLock(writeMutex_, std::try_to_lock);
    if (writeLock.owns_lock()) {
        WriteBatch(batch);
    }
}

void LoadReportWriter::WriteBatch(std::vector<LoadRecord>& batch) {
    if (batch.empty()) {
        return;
    }
    text_.clear();
    for (LoadRecord& record : batch) {
        // The lookup comes before the map update below, so a CloseHandle still finds its name
        // before the erase.
        if (TakesHandle(record.call) && record.name.empty()) {
            if (const auto it = handleNames_.find(record.handle); it != handleNames_.end()) {
                record.name = it->second;
            }
        }
        if (GivesHandle(record.call) && record.ok) {
            // A reused handle value overwrites the older name.
            handleNames_[record.handle] = record.name;
        } else if (EndsHandle(record.call)) {
            handleNames_.erase(record.handle);
        }
        AppendLoadRecord(record, text_);
    }
    sink_->Write(text_);
}

} // namespace packvfs
