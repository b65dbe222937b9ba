// What the engine did, line by line, for tests and the demo: written only when FROSTVALE_ZERO_LOG names a
// file; a user's run writes nothing.
#pragma once

#include <string>

namespace engine::win32 {

void OpenLog();
void Log(const std::string& line);
std::string Environment(const char* name);

} // namespace engine::win32
