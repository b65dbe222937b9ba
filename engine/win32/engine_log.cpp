#include "engine/win32/engine_log.h"

#include "engine/zero_log/zero_log.h"

#include <windows.h>

namespace engine::win32 {

namespace {
// Without FROSTVALE_ZERO_LOG there is no log file at all.
zero_log::ZeroLog engineLog;
} // namespace

std::string Environment(const char* name) {
    char buffer[1024];
    const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

void OpenLog() {
    engineLog = zero_log::ZeroLog(Environment(zero_log::kPathVariable));
}

void Log(const std::string& line) {
    engineLog.Line(line);
}

} // namespace engine::win32
