// The settings files through the system's private-profile functions. The settings dialog's window tests use
// it too, so it has a library of its own.
#pragma once

#include "settings/settings_model.h"

namespace settings::win32 {

class Win32ProfileStore : public ProfileStore {
  public:
    std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                          const std::string& key) override;
    bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override;
    bool EraseSection(const std::string& file, const std::string& section) override;
    void RemoveFile(const std::string& file) override;
};

} // namespace settings::win32
