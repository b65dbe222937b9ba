// The one registry value the saver reads: the install folder the installer recorded.
#pragma once

#include <optional>
#include <string>

namespace saver::win32 {

inline constexpr char kInstallKey[] = "SOFTWARE\\Quillon\\Frostvale 3D"; // under HKEY_CURRENT_USER
inline constexpr char kInstallValue[] = "Path";

// The string value "Path", opened read-only; nothing when the key or value is missing, is not a string, or
// cannot be read. The key is never created.
std::optional<std::string> ReadInstallPathValue();

} // namespace saver::win32
