// The program's own resources: strings and raw data.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saver::win32 {

// A string resource of the running program; empty when it is missing.
std::string LoadStringResource(unsigned id);

// The bytes of a named resource of a module (by default the running program); nothing when it is missing.
std::optional<std::vector<std::uint8_t>> LoadDataResource(const std::string& name, const std::string& type,
                                                          HMODULE module = nullptr);

} // namespace saver::win32
