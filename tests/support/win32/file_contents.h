// Whole files read and written in one call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// The file's bytes, or nothing when it cannot be opened. Files another program is still writing are read too.
std::optional<std::string> ReadFile(const std::string& path);

// Replaces the file's contents with `bytes`, creating it when needed.
void WriteFile(const std::string& path, std::string_view bytes);

} // namespace test_support
