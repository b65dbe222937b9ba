/*
 * Reads the install path, querying the value once for its size and once for its data.
 */
#include "saver/win32/registry.h"

#include <windows.h>

#include <vector>

namespace saver::win32 {

std::optional<std::string> ReadInstallPathValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kInstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<std::string> result;
    DWORD type = 0;
    DWORD size = 0;
    // A first query without a buffer only reports the type and the size in bytes.
    if (RegQueryValueExA(key, kInstallValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One extra zero byte ends the text even when the stored data has no terminator.
        std::vector<char> data(size + 1, '\0');
        if (RegQueryValueExA(key, kInstallValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                             &size) == ERROR_SUCCESS) {
            // An expandable string is returned as stored, without expanding its variables.
            result = std::string(data.data()); // up to the first NUL, stored or not
        }
    }
    RegCloseKey(key);
    return result;
}

} // namespace saver::win32
