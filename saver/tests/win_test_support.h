// Helpers for the Windows tests: temporary folders, files, registry values, and child processes of the real
// program started and watched from the test.
#pragma once

#include "picture.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saver::testing {

// The folder of the running test program (where the build puts frostvale3d.scr and zero.exe), with "\".
std::string Program_Folder();

// A fresh empty folder under the system's temporary folder, removed with its files at the end.
class Temp_Folder {
  public:
    Temp_Folder();
    ~Temp_Folder();
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    const std::string& Path() const { return path_; } // ends with "\"

  private:
    std::string path_;
};

std::optional<std::string> Read_File(const std::string& path);
void Write_File(const std::string& path, const std::string& bytes);

// Sets (or, given nothing, deletes) the install-folder registry value, and puts back what was there before.
class Install_Value_Override {
  public:
    explicit Install_Value_Override(const std::optional<std::string>& value);
    ~Install_Value_Override();
    void Set(const std::optional<std::string>& value);
    void Set_Dword(DWORD value);

  private:
    std::optional<std::vector<BYTE>> saved_;
    DWORD saved_type_ = 0;
};

// A started child process. Waiting pumps this thread's messages, so windows of the test stay responsive.
class Child_Process {
  public:
    Child_Process(const std::string& command_line, const std::string& environment_extra = "");
    ~Child_Process();
    bool Started() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }
    // True when the process ended within timeout_ms; `poll` runs about every 20 ms meanwhile.
    bool Wait(DWORD timeout_ms, const std::function<void()>& poll = nullptr);
    DWORD Exit_Code() const;

  private:
    PROCESS_INFORMATION info_{};
    HANDLE job_ = nullptr;
};

// Runs this thread's pending messages for about `ms` milliseconds.
void Pump_Messages(DWORD ms);

// Top-level windows that belong to process `pid`.
std::vector<HWND> Windows_Of_Process(DWORD pid);

// The five preview pictures decoded from frostvale3d.scr's resources, pure blue painted white.
std::vector<Picture> Expected_Previews();

// What the screen shows in a rectangle, as 0x00RRGGBB pixels, top row first.
std::vector<std::uint32_t> Grab_Screen(const RECT& area);

// Index of the picture equal to the pixels, or -1.
int Shown_Picture(const std::vector<std::uint32_t>& pixels, const std::vector<Picture>& pictures);

std::string Window_Text(HWND window);
std::string Class_Name(HWND window);

} // namespace saver::testing
