/*
 * Helpers for the Windows tests that run a child process, pump messages, find a process's windows
 * and compare preview pictures. ChildProcess starts a command line with extra environment entries
 * inside a kill-on-close job. Its Wait keeps this thread's messages flowing while polling, so the
 * test's own windows stay responsive while the child runs. ExpectedPreviews loads the program's
 * pictures through its own loader, and ShownPicture matches a screen grab from GrabScreen against
 * them by exact pixel equality.
 */
#include "win_test_support.h"

#include "preview_mode.h"
#include "screen_bmp.h"

namespace saver::testing {

using testSupport::ProgramFolder;

namespace {
// Search state carried through EnumWindows' LPARAM: the wanted process id and the top-level
// windows found so far.
struct ProcessWindows {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->pid) {
        s->found.push_back(window);
    }
    // Returning TRUE keeps the enumeration going over every top-level window.
    return TRUE;
}

} // namespace

// Extra entries are set in this process before CreateProcessA so the child inherits them, and
// restored afterwards.
ChildProcess::ChildProcess(const std::string& commandLine, const std::string& environmentExtra) {
    // The child inherits our environment plus the extra "NAME=value" entries (separated by '\n').
    std::vector<std::pair<std::string, std::string>> saved;
    std::size_t start = 0;
    // For example, "A=1\nB=2" sets A to 1 and B to 2; an entry without '=' is skipped.
    while (start < environmentExtra.size()) {
        std::size_t end = environmentExtra.find('\n', start);
        if (end == std::string::npos) {
            end = environmentExtra.size();
        }
        const std::string entry = environmentExtra.substr(start, end - start);
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            const std::string name = entry.substr(0, eq);
            char old[1024];
            const DWORD n = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
            // An unset variable is saved as a one-byte marker so the restore loop deletes it
            // instead of setting it.
            saved.emplace_back(name, n > 0 && n < sizeof old ? std::string(old, n) : std::string("\x01"));
            SetEnvironmentVariableA(name.c_str(), entry.substr(eq + 1).c_str());
        }
        start = end + 1;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may write into its command line, so it gets a writable, terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // The child goes into a job that ends it when this process ends, even by a crash: no saver outlives a
    // test.
    job_ = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    // The child starts suspended, so it is inside the job before it runs any code.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                       &startup, &info_)) {
        AssignProcessToJobObject(job_, info_.hProcess);
        ResumeThread(info_.hThread);
    } else {
        // A failed start leaves hProcess null, which the destructor checks.
        info_ = {};
    }
    // The environment is restored whether or not the child started.
    for (const auto& [name, value] : saved) {
        SetEnvironmentVariableA(name.c_str(), value == "\x01" ? nullptr : value.c_str());
    }
}

ChildProcess::~ChildProcess() {
    if (info_.hProcess) {
        // A child that is still running is ended with exit code 99 before its handles are closed.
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

// Returns true once the process ends. Between waits of up to 20 ms it pumps messages and calls
// poll, so a test can watch or answer the child's windows.
bool ChildProcess::Wait(DWORD timeoutMs, const std::function<void()>& poll) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
    while (GetTickCount() - start < timeoutMs) {
        if (MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) {
            return true;
        }
        PumpMessages(0);
        if (poll) {
            poll();
        }
    }
    // A last check catches an end right at the deadline.
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

// With ms 0 the queue is drained once. Otherwise draining repeats, sleeping up to 10 ms for new
// input each time, until ms have passed.
void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (ms > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    } while (GetTickCount() - start < ms);
}

std::vector<HWND> WindowsOfProcess(DWORD pid) {
    ProcessWindows search{pid, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Pictures whose loading throws runtime_error are skipped, so fewer than kPreviewPictureCount may
// come back, and none if the program file cannot be loaded.
std::vector<Picture> ExpectedPreviews() {
    std::vector<Picture> pictures;
    HMODULE module =
        LoadLibraryExA((ProgramFolder() + "frostvale3d.scr").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return pictures;
    }
    // The program's own loading path, pure blue painted white included.
    for (int n = 0; n < kPreviewPictureCount; ++n) {
        try {
            pictures.push_back(win32::LoadPreviewPicture(n, module));
        } catch (const std::runtime_error&) {
        }
    }
    FreeLibrary(module);
    return pictures;
}

// Width and height come from the rectangle, right and bottom being exclusive.
std::vector<std::uint32_t> GrabScreen(const RECT& area) {
    return screenCapture::ScreenAreaPixels(area.left, area.top, area.right - area.left,
                                           area.bottom - area.top);
}

// Sizes and every pixel must match; the first equal picture wins.
int ShownPicture(const std::vector<std::uint32_t>& pixels, const std::vector<Picture>& pictures) {
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        if (pictures[n].pixels == pixels) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

} // namespace saver::testing
