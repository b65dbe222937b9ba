// The one registry value the saver reads: the install folder the installer recorded.
#pragma once

#include <optional>
#include <string>

namespace saver::win32 {

inline constexpr char Install_Key[] = "SOFTWARE\\Quillon\\Frostvale 3D"; // under HKEY_CURRENT_USER
inline constexpr char Install_Value[] = "Path";

// The string value "Path", opened read-only; nothing when the key or value is missing, is not a string, or
// cannot be read. The key is never created.
std::optional<std::string> Read_Install_Path_Value();

} // namespace saver::win32
