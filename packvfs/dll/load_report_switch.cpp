#include "packvfs/dll/load_report_switch.h"

#include "packvfs/dll/redirected_functions.h"

#include <windows.h>

#include <memory>
#include <string>

namespace packvfs {

namespace {

// Written through the system's own functions, never through the runtime's slots: the report's own file never
// shows in the report.
class FileHandleSink final : public ReportSink {
  public:
    explicit FileHandleSink(HANDLE file) : file_(file) {}
    void Write(std::string_view text) override {
        DWORD written = 0;
        WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

  private:
    HANDLE file_; // open until the process ends
};

// Made once and never destroyed: its thread may already be gone when the process ends, and a destructor
// would wait for it.
LoadReportWriter* activeReport = nullptr;

} // namespace

void StartLoadReport() {
    if (activeReport) {
        return;
    }
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(kLoadReportVariable, path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        return;
    }
    // Pinned, so no FreeLibrary unmaps the writer's thread while it runs.
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCSTR>(&StartLoadReport), &self)) {
        return;
    }
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    try {
        activeReport = new LoadReportWriter(std::make_unique<FileHandleSink>(file));
    } catch (...) { // no memory or no thread: the program runs without a report
        CloseHandle(file);
    }
}

LoadReportWriter* ActiveLoadReport() {
    return activeReport;
}

void EndLoadReport() {
    if (activeReport) {
        activeReport->WritePendingNow();
    }
}

std::uint32_t InstalledReplacement(std::size_t row) {
    return activeReport ? kRedirectedFunctions[row].reporting() : kRedirectedFunctions[row].replacement();
}

} // namespace packvfs
