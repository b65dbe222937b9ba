/*
 * The constructor reads the current value under the current user's key, with its type, then writes
 * the new one; the destructor writes back what was read, or deletes the value if there was none.
 * Set and SetDword change the value in between; every write goes through StoreValue, which creates
 * the key when needed.
 */
#include "tests/support/win32/install_value_override.h"

#include <windows.h>

namespace test_support {

namespace {
constexpr char kInstallKey[] = "SOFTWARE\\Quillon\\Frostvale 3D";
constexpr char kValueName[] = "Path";

// Writes the value with its type, or deletes it given no data; the key is created when missing.
void StoreValue(DWORD type, const std::optional<std::vector<std::uint8_t>>& data) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kInstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    if (data) {
        RegSetValueExA(key, kValueName, 0, type, data->data(), static_cast<DWORD>(data->size()));
    } else {
        RegDeleteValueA(key, kValueName);
    }
    RegCloseKey(key);
}
} // namespace

InstallValueOverride::InstallValueOverride(const std::optional<std::string>& value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kInstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and gets only the type and size; the second reads the
        // bytes into a buffer of that size.
        if (RegQueryValueExA(key, kValueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::vector<std::uint8_t> data(size);
            RegQueryValueExA(key, kValueName, nullptr, &type, data.data(), &size);
            // When the value did not exist, saved_ stays empty and the destructor deletes the
            // value.
            saved_ = data;
            savedType_ = type;
        }
        RegCloseKey(key);
    }
    Set(value);
}

InstallValueOverride::~InstallValueOverride() {
    StoreValue(savedType_, saved_);
}

void InstallValueOverride::Set(const std::optional<std::string>& value) {
    if (!value) {
        StoreValue(REG_SZ, std::nullopt);
        return;
    }
    // The terminating NUL is part of a string value.
    StoreValue(REG_SZ, std::vector<std::uint8_t>(value->c_str(), value->c_str() + value->size() + 1));
}

void InstallValueOverride::SetDword(std::uint32_t value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    // The value's four bytes in this machine's order, which on Windows is the little-endian order
    // REG_DWORD uses.
    StoreValue(REG_DWORD, std::vector<std::uint8_t>(bytes, bytes + sizeof value));
}

} // namespace test_support
