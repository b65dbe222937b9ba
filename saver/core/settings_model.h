// The settings-file module: "Controls.cfg" (the engine's terms) and "ControlsAdj.cfg" (the dialog's terms),
// both private-profile (INI) files in the install folder, read into and written from Adjustment_Controls.
//
// Contract for the dialog:
//  - Load_Config never fails: missing files, sections, keys and malformed values read as defaults.
//  - Save_Config, Erase_Config and Apply_Settings throw Config_Write_Error ("Unable to write to <full path>")
//    when the system refuses a write; keys written before stay, nothing further is written.
//  - Every write goes straight to the file through the Profile_Store; no file object outlives an operation.
#pragma once

#include "controls.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace saver {

// The system's private-profile functions (and file deletion) for one process.
class Profile_Store {
  public:
    virtual ~Profile_Store() = default;
    // The value of key in section of file, or nothing when the file, section or key is missing.
    virtual std::optional<std::string> Read_String(const std::string& file, const std::string& section,
                                                   const std::string& key) = 0;
    // False when the system refuses the write.
    virtual bool Write_String(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value) = 0;
    // Removes the whole section; false when the system refuses.
    virtual bool Erase_Section(const std::string& file, const std::string& section) = 0;
    // Deletes the file; a missing file or a refused delete is ignored by every caller.
    virtual void Delete_File(const std::string& file) = 0;
};

class Config_Write_Error : public std::runtime_error {
  public:
    explicit Config_Write_Error(const std::string& full_path);
};

inline const std::string Controls_Section = "FullScreen behaviour Control";
inline const std::string Adjustment_Section = "Adjustment Form Control Panel Settings";

// Where the two files live: Install_Path + the names from the program's string resources.
struct Settings_Files {
    std::string Controls_Path;   // e.g. Install_Path + "Controls.cfg"
    std::string Adjustment_Path; // e.g. Install_Path + "ControlsAdj.cfg"
};

// A profile value as a signed 32-bit whole number: decimal, or hexadecimal after "0x"/"0X" when longer than
// two characters. Nothing when it is not a whole number.
std::optional<std::int32_t> Parse_Profile_Integer(const std::string& text);

class Save_Load_Config {
  public:
    Save_Load_Config(Profile_Store& store, Settings_Files files, Adjustment_Controls& controls)
        : store_(store), files_(std::move(files)), controls_(controls) {}

    // Reads "ControlsAdj.cfg" into the controls; setters run the dialog's change handling.
    void Load_Config();
    // Writes "Controls.cfg" then "ControlsAdj.cfg" from the controls as they stand.
    void Save_Config();
    // Removes the one section of each file, "Controls.cfg" first.
    void Erase_Config();
    // Deletes both files (failures ignored), then Save_Config: each file holds exactly its keys.
    void Apply_Settings();

    const Settings_Files& Files() const { return files_; }

  private:
    int Read_Integer(const std::string& key, int default_value);
    void Write_Integer(const std::string& file, const std::string& section, const std::string& key,
                       int value);

    Profile_Store& store_;
    Settings_Files files_;
    Adjustment_Controls& controls_;
};

} // namespace saver
