// Turning a pack entry name into a path below the extraction folder, refusing anything that could leave it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace packtool {

// The name's components ("\" or "/" separated). Empty with reason set when the name is refused: empty
// names or components, "." / ".." (and any component of only dots and spaces, which Windows trims to one),
// leading separators (absolute paths) and ":" (drive paths, alternate streams).
std::vector<std::string> SafeRelativeComponents(std::string_view name, std::string& reason);

} // namespace packtool
