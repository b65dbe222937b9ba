// Turning a pack entry name into a path below the extraction folder, refusing anything that could leave it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace packtool {

#ifdef _WIN32
inline constexpr bool kRefuseDeviceNames = true;
#else
inline constexpr bool kRefuseDeviceNames = false;
#endif

// The name's components ("\" or "/" separated). Empty with reason set when the name is refused: empty
// names or components, "." / ".." (and any component of only dots and spaces, which Windows trims to one),
// leading separators (absolute paths), ":" (drive paths, alternate streams) and, where Windows opens them as
// devices, device names (see IsDeviceName).
std::vector<std::string> SafeRelativeComponents(std::string_view name, std::string& reason,
                                                bool refuseDeviceNames = kRefuseDeviceNames);

// True for a component that Windows opens as a device in any folder: CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// CONIN$ and CONOUT$, in any letter case, alone or followed by an extension or trailing spaces.
bool IsDeviceName(std::string_view component);

// The first of root/c1, root/c1/c2, ... that exists as a symbolic link (as text), or "" when none does.
std::string FirstLinkBelow(const std::filesystem::path& root, const std::vector<std::string>& components);

} // namespace packtool
