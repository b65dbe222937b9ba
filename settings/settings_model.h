// The settings-file module: "Controls.cfg" (the engine's terms) and "ControlsAdj.cfg" (the dialog's terms),
// both private-profile (INI) files in the install folder, read into and written from AdjustmentControls.
//
// Contract for the dialog:
//  - LoadConfig never fails: missing files, sections, keys and malformed values read as defaults.
//  - SaveConfig, EraseConfig and ApplySettings throw ConfigWriteError ("Unable to write to <full path>")
//    when the system refuses a write; keys written before stay, nothing further is written.
//  - Every write goes straight to the file through the ProfileStore; no file object outlives an operation.
#pragma once

#include "settings/controls.h"
#include "settings/settings_table.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace settings {

// The system's private-profile functions (and file deletion) for one process.
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;
    // The value of key in section of file, or nothing when the file, section or key is missing.
    virtual std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                                  const std::string& key) = 0;
    // False when the system refuses the write.
    virtual bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Removes the whole section; false when the system refuses.
    virtual bool EraseSection(const std::string& file, const std::string& section) = 0;
    // Deletes the file; a missing file or a refused delete is ignored by every caller.
    virtual void RemoveFile(const std::string& file) = 0;
};

class ConfigWriteError : public std::runtime_error {
  public:
    explicit ConfigWriteError(const std::string& fullPath);
};

// Where the two files live: installPath + the names from the program's string resources.
struct SettingsFiles {
    std::string controlsPath;   // e.g. installPath + "Controls.cfg"
    std::string adjustmentPath; // e.g. installPath + "ControlsAdj.cfg"
};

class SaveLoadConfig {
  public:
    SaveLoadConfig(ProfileStore& store, SettingsFiles files, AdjustmentControls& controls)
        : store_(store), files_(std::move(files)), controls_(controls) {}

    // Reads "ControlsAdj.cfg" into the controls' values (the readouts follow the loaded positions).
    void LoadConfig();
    // Writes "Controls.cfg" then "ControlsAdj.cfg" from the controls as they stand.
    void SaveConfig();
    // Removes the one section of each file, "Controls.cfg" first.
    void EraseConfig();
    // Deletes both files (failures ignored), then SaveConfig: each file holds exactly its keys.
    void ApplySettings();

    const SettingsFiles& Files() const { return files_; }

  private:
    int Read(const SettingKey& key);
    void Write(const std::string& file, const char* section, const SettingKey& key, int value);

    ProfileStore& store_;
    SettingsFiles files_;
    AdjustmentControls& controls_;
};

} // namespace settings
