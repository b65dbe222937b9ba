/*
 * The constructor sets the caller's extra variables in this process's own environment, starts the
 * child suspended so it inherits them, puts it in a job that kills its processes on close, resumes
 * it, and then restores the variables. Wait keeps this thread's messages flowing while the child
 * runs. The destructor terminates a child still running and closes the handles, and closing the
 * job ends whatever still runs in it.
 */
#include "tests/support/win32/child_process.h"

#include "tests/support/win32/message_pump.h"

#include <optional>
#include <utility>
#include <vector>

namespace test_support {

namespace {
// Sets the "NAME=value" entries in this process's environment, for a child to inherit, and returns what to
// put back afterwards (nothing for a name that was not set).
std::vector<std::pair<std::string, std::optional<std::string>>> SetEnvironment(const std::string& entries) {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::size_t start = 0;
    while (start < entries.size()) {
        std::size_t end = entries.find('\n', start);
        if (end == std::string::npos) {
            end = entries.size();
        }
        const std::string entry = entries.substr(start, end - start);
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            const std::string name = entry.substr(0, eq);
            // Empty values and values of 1024 bytes or more are saved as unset, so restoring
            // deletes them.
            char old[1024];
            const DWORD n = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
            saved.emplace_back(name, n > 0 && n < sizeof old ? std::optional<std::string>(std::string(old, n))
                                                             : std::nullopt);
            SetEnvironmentVariableA(name.c_str(), entry.substr(eq + 1).c_str());
        }
        // Entries without '=' are skipped; a trailing '\n' ends the loop because start then equals
        // the size.
        start = end + 1;
    }
    return saved;
}
} // namespace

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& environmentExtra,
                           const std::string& workingFolder) {
    const auto saved = SetEnvironment(environmentExtra);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may write into its command line, so it gets a writable copy ending in NUL.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // The child goes into a job that ends it when this process ends, even by a crash: no program outlives a
    // test.
    job_ = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // BREAKAWAY_OK lets a process in the job start children outside it when it asks to.
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    // Starting suspended lets the child join the job before any of its code runs, so processes it
    // starts join the job too.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info_)) {
        AssignProcessToJobObject(job_, info_.hProcess);
        ResumeThread(info_.hThread);
    } else {
        // On failure info_ is cleared so Started() reports false and the destructor skips the
        // handles.
        info_ = {};
    }
    // The environment is restored whether or not the start succeeded.
    for (const auto& [name, value] : saved) {
        SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    }
}

ChildProcess::~ChildProcess() {
    if (info_.hProcess) {
        // Only a child still running is terminated, with exit code 99.
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 99);
        }
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
    if (job_) {
        CloseHandle(job_);
    }
}

bool ChildProcess::Wait(DWORD timeoutMs, const std::function<void()>& poll, DWORD pollMs) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps around.
    while (GetTickCount() - start < timeoutMs) {
        // Returns at once when the process ends; otherwise wakes on input for this thread or after
        // pollMs.
        if (MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, pollMs, QS_ALLINPUT) == WAIT_OBJECT_0) {
            return true;
        }
        PumpMessages(0);
        if (poll) {
            poll();
        }
    }
    // A last check catches a process that ended just as the time ran out.
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void ChildProcess::End(DWORD exitCode) {
    TerminateProcess(info_.hProcess, exitCode);
    // Waits at most 5 seconds, since TerminateProcess returns before the process is gone.
    WaitForSingleObject(info_.hProcess, 5000);
}

} // namespace test_support
