// The settings files through the system's private-profile functions.
#pragma once

#include "settings_model.h"
#include "startup.h"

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

// Install_Path followed by the two file names from the program's string resources.
Settings_Files Settings_Files_For(const Startup_State& state);

} // namespace saver::win32
