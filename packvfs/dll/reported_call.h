// One call on its way into the load report: started before the call, stopped after it, then filled in and
// sent. The thread's last-error code at the stop is the one the caller sees after the send.
#pragma once

#include "packvfs/dll/load_report_switch.h"
#include "packvfs/vfs/virtual_files.h"

#include <windows.h>

#include <utility>

namespace packvfs {

class ReportedCall {
  public:
    // Only while a report is on (ActiveLoadReport is not null).
    explicit ReportedCall(LoadCall call) : writer_(*ActiveLoadReport()), start_(writer_.Now()) {
        record_.call = call;
    }
    LoadRecord& Stop() {
        record_.tookNs = writer_.Now() - start_;
        record_.startNs = start_;
        lastError_ = GetLastError();
        return record_;
    }
    void Send() {
        try {
            writer_.Add(std::move(record_));
        } catch (...) { // no memory for the record: the call goes unreported
        }
        SetLastError(lastError_);
    }

  private:
    LoadReportWriter& writer_;
    std::uint64_t start_;
    LoadRecord record_;
    DWORD lastError_ = 0;
};

// Fills in which pack served the record, from the tables' answer (disk when no pack did).
inline void SetServedBy(LoadRecord& record, const PackServing& serving) {
    record.servedBy = serving.pack >= 0                 ? serving.pack
                      : serving.pack == kServingListing ? kServedByPacks
                                                        : kServedByDisk;
}

} // namespace packvfs
