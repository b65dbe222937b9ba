/*
 * Implements the profile store over the Windows private-profile functions, so tests read and write
 * real INI files: a missing key reads as nullopt, writes and section erasure return whether the
 * system call succeeded, and deleting a file ignores any failure.
 */
#include "file_profile_store.h"

#include <windows.h>

namespace dialog::win32::testing {

std::optional<std::string>
File_Profile_Store::Read_String(const std::string& file, const std::string& section, const std::string& key) {
    // A default that no stored value can be tells a missing key apart from an empty one.
    static const char missing[] = "\x01missing";
    char value[256];
    // The API truncates a stored value longer than 255 characters to fit the buffer and always
    // null-terminates what it copies.
    GetPrivateProfileStringA(section.c_str(), key.c_str(), missing, value, sizeof value, file.c_str());
    if (std::string(value) == missing) {
        return std::nullopt;
    }
    return std::string(value);
}

bool File_Profile_Store::Write_String(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

bool File_Profile_Store::Erase_Section(const std::string& file, const std::string& section) {
    // A null key and a null value ask the system to remove the whole section.
    return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str()) != FALSE;
}

void File_Profile_Store::Delete_File(const std::string& file) {
    DeleteFileA(file.c_str());
}

} // namespace dialog::win32::testing
