#include "engine_log.h"

#include <windows.h>

#include <cstdio>

namespace engine::win32 {

namespace {
std::string g_logPath;
}

std::string Environment(const char* name) {
    char buffer[1024];
    const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

void OpenLog() {
    g_logPath = Environment("FROSTVALE_ZERO_LOG");
}

bool Logging() {
    return !g_logPath.empty();
}

void Log(const std::string& line) {
    if (g_logPath.empty()) {
        return;
    }
    // Opened per line, so a test reads everything written so far while the engine runs.
    if (std::FILE* f = std::fopen(g_logPath.c_str(), "ab")) {
        std::fprintf(f, "%s\r\n", line.c_str());
        std::fclose(f);
    }
}

} // namespace engine::win32
