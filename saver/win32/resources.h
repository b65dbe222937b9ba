// The program's own string resources.
#pragma once

#include <string>

namespace saver::win32 {

// A string resource of the running program; empty when it is missing.
std::string LoadStringResource(unsigned id);

} // namespace saver::win32
