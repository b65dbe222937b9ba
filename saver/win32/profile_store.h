// The settings files through the system's private-profile functions. The settings dialog's window tests use
// it too, so it has a library of its own.
#pragma once

#include "settings_model.h"

namespace saver::win32 {

class Win32_Profile_Store : public Profile_Store {
  public:
    std::optional<std::string> Read_String(const std::string& file, const std::string& section,
                                           const std::string& key) override;
    bool Write_String(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override;
    bool Erase_Section(const std::string& file, const std::string& section) override;
    void Delete_File(const std::string& file) override;
};

} // namespace saver::win32
