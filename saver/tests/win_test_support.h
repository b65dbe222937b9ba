// Helpers for the Windows tests: temporary folders, files, registry values, and child processes of the real
// program started and watched from the test.
#pragma once

#include "file_contents.h"
#include "install_value_override.h"
#include "picture.h"
#include "test_folders.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saver::testing {

// A started child process. Waiting pumps this thread's messages, so windows of the test stay responsive.
class ChildProcess {
  public:
    ChildProcess(const std::string& commandLine, const std::string& environmentExtra = "");
    ~ChildProcess();
    bool Started() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }
    // True when the process ended within timeoutMs; `poll` runs about every 20 ms meanwhile.
    bool Wait(DWORD timeoutMs, const std::function<void()>& poll = nullptr);
    DWORD ExitCode() const;

  private:
    PROCESS_INFORMATION info_{};
    HANDLE job_ = nullptr;
};

// Runs this thread's pending messages for about `ms` milliseconds.
void PumpMessages(DWORD ms);

// Top-level windows that belong to process `pid`.
std::vector<HWND> WindowsOfProcess(DWORD pid);

// The five preview pictures decoded from frostvale3d.scr's resources, pure blue painted white.
std::vector<Picture> ExpectedPreviews();

// What the screen shows in a rectangle, as 0x00RRGGBB pixels, top row first.
std::vector<std::uint32_t> GrabScreen(const RECT& area);

// Index of the picture equal to the pixels, or -1.
int ShownPicture(const std::vector<std::uint32_t>& pixels, const std::vector<Picture>& pictures);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

} // namespace saver::testing
