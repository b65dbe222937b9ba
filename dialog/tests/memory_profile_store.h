// An in-memory stand-in for the private-profile functions: files of ordered sections and keys, with names
// matched without regard to case, and a switch that makes the system refuse writes to a file.
#pragma once

#include "settings_model.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dialog::testing {

class Memory_Profile_Store : public saver::Profile_Store {
  public:
    std::optional<std::string> Read_String(const std::string& file, const std::string& section,
                                           const std::string& key) override;
    bool Write_String(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override;
    bool Erase_Section(const std::string& file, const std::string& section) override;
    void Delete_File(const std::string& file) override;

    // The file as the system would write it; empty when it does not exist.
    std::string Text(const std::string& file) const;
    bool Exists(const std::string& file) const { return files_.count(file) != 0; }
    void Refuse_Writes(const std::string& file) { refused_.insert(file); }
    int Deletes() const { return deletes_; }

  private:
    using Keys = std::vector<std::pair<std::string, std::string>>;
    using Sections = std::vector<std::pair<std::string, Keys>>;
    std::map<std::string, Sections> files_;
    std::set<std::string> refused_;
    int deletes_ = 0;
};

} // namespace dialog::testing
