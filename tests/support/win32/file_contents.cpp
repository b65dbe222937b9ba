/*
 * Whole-file reads and writes through the Win32 file API, each opening, transferring and closing
 * the file in one call.
 */
#include "tests/support/win32/file_contents.h"

#include <windows.h>

namespace test_support {

std::optional<std::string> ReadFile(const std::string& path) {
    // Sharing write access lets the open succeed while another program holds the file open for
    // writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    // Reading ends on a failed read or at end of file, where ReadFile succeeds with 0 bytes.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    return bytes;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // When the file cannot be created, nothing is written and no error is reported.
        return;
    }
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace test_support
