/*
 * Implements ProfileStore on top of GetPrivateProfileStringA, WritePrivateProfileStringA and
 * DeleteFileA. Reads return nothing for a missing key, and writes report whether the system
 * accepted them.
 */
#include "settings/win32/profile_store.h"

#include <windows.h>

namespace settings::win32 {

namespace {
// The profile functions cannot tell a missing key from its default: ask with a default no file holds.
constexpr char kMissing[] = "\x01\x02missing\x02\x01";
} // namespace

std::optional<std::string> Win32ProfileStore::ReadString(const std::string& file, const std::string& section,
                                                         const std::string& key) {
    // Values longer than the buffer come back truncated by the system call.
    char buffer[2048];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer, sizeof buffer, file.c_str());
    if (std::string(buffer) == kMissing) {
        return std::nullopt;
    }
    return std::string(buffer);
}

bool Win32ProfileStore::WriteString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

bool Win32ProfileStore::EraseSection(const std::string& file, const std::string& section) {
    // A null key and a null value make the system delete the whole section.
    return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str()) != FALSE;
}

void Win32ProfileStore::RemoveFile(const std::string& file) {
    DeleteFileA(file.c_str());
}

} // namespace settings::win32
