// A program started and watched by a test.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace test_support {

// A started child process, ended with the test: on leaving scope, and by the system should the test itself
// die. Programs it starts in turn go with it.
class ChildProcess {
  public:
    // `environmentExtra` holds "NAME=value" entries separated by '\n', added to the child's environment only;
    // an empty `workingFolder` keeps the test's own.
    explicit ChildProcess(const std::string& commandLine, const std::string& environmentExtra = "",
                          const std::string& workingFolder = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }
    // True when the process ended within timeoutMs. Waiting runs this thread's messages; `poll` runs about
    // every `pollMs` milliseconds meanwhile.
    bool Wait(DWORD timeoutMs, const std::function<void()>& poll = nullptr, DWORD pollMs = 20);
    DWORD ExitCode() const;
    // Ends the process with `exitCode` and waits a little for it to be gone.
    void End(DWORD exitCode);

  private:
    PROCESS_INFORMATION info_{};
    HANDLE job_ = nullptr;
};

} // namespace test_support
