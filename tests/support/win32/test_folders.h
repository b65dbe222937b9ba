// Folders of the Windows tests: where the build put the programs, and temporary folders that clean up after
// themselves.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace test_support {

// The folder of the running test program (where the build puts the deliverables), with "\".
std::string ProgramFolder();

// True when both name the same path, letters compared without regard to case as Windows does.
bool SamePath(const std::string& a, const std::string& b);

// A fresh empty folder under the system's temporary folder, removed with everything in it at the end. `tag`
// names the folder after its user, so a leftover says who left it.
class TempFolder {
  public:
    explicit TempFolder(std::string_view tag);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; } // ends with "\"
    // The names of the files directly in the folder (subfolders left out).
    std::set<std::string> FileNames() const;

  private:
    std::string path_;
};

} // namespace test_support
