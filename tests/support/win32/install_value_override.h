// The per-user registry value that names the install folder, set for a test's length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Sets (or, given nothing, deletes) the install-folder value, and puts back what was there before, with its
// type, at the end.
class InstallValueOverride {
  public:
    explicit InstallValueOverride(const std::optional<std::string>& value);
    ~InstallValueOverride();
    InstallValueOverride(const InstallValueOverride&) = delete;
    InstallValueOverride& operator=(const InstallValueOverride&) = delete;
    void Set(const std::optional<std::string>& value);
    // A number where a folder name belongs.
    void SetDword(std::uint32_t value);

  private:
    std::optional<std::vector<std::uint8_t>> saved_;
    unsigned long savedType_ = 0;
};

} // namespace test_support
