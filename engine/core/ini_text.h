// A small reader for the INI text the engine uses: "Controls.cfg" and the scene description in its pack.
// Sections and keys match without regard to letter case; blanks around keys and values are ignored; lines
// starting with ';' or '#' are comments. Whole numbers follow the settings files' rule
// (settings/whole_number.h); anything else (or a missing key) reads as the default.
#pragma once

#include "settings/whole_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IniText {
  public:
    explicit IniText(std::string_view text);
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::int32_t Int(std::string_view section, std::string_view key, std::int32_t fallback) const;
    double Number(std::string_view section, std::string_view key, double fallback) const;

  private:
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
