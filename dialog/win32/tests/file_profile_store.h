// The system's private-profile functions as a profile store, for driving the real window against real files.
#pragma once

#include "settings_model.h"

namespace dialog::win32::testing {

class File_Profile_Store : public saver::Profile_Store {
  public:
    std::optional<std::string> Read_String(const std::string& file, const std::string& section,
                                           const std::string& key) override;
    bool Write_String(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override;
    bool Erase_Section(const std::string& file, const std::string& section) override;
    void Delete_File(const std::string& file) override;
};

} // namespace dialog::win32::testing
