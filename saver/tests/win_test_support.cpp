#include "win_test_support.h"

#include <cstdio>

namespace saver::testing {

namespace {
struct Process_Windows {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect_Process_Window(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<Process_Windows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->pid) {
        s->found.push_back(window);
    }
    return TRUE;
}

constexpr char Install_Key[] = "SOFTWARE\\Quillon\\Frostvale 3D";

void Remove_Tree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string path = folder + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                Remove_Tree(path + "\\");
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}
} // namespace

std::string Program_Folder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

Temp_Folder::Temp_Folder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    path_ = std::string(base) + "frostvale-saver-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "\\";
    Remove_Tree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

Temp_Folder::~Temp_Folder() {
    Remove_Tree(path_);
}

std::optional<std::string> Read_File(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, n);
    }
    std::fclose(f);
    return bytes;
}

void Write_File(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

Install_Value_Override::Install_Value_Override(const std::optional<std::string>& value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Install_Key, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = 0;
        if (RegQueryValueExA(key, "Path", nullptr, &saved_type_, nullptr, &size) == ERROR_SUCCESS) {
            std::vector<BYTE> data(size);
            RegQueryValueExA(key, "Path", nullptr, &saved_type_, data.data(), &size);
            saved_ = data;
        }
        RegCloseKey(key);
    }
    Set(value);
}

Install_Value_Override::~Install_Value_Override() {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Install_Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        if (saved_) {
            RegSetValueExA(key, "Path", 0, saved_type_, saved_->data(), static_cast<DWORD>(saved_->size()));
        } else {
            RegDeleteValueA(key, "Path");
        }
        RegCloseKey(key);
    }
}

void Install_Value_Override::Set(const std::optional<std::string>& value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Install_Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    if (value) {
        RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>(value->size() + 1));
    } else {
        RegDeleteValueA(key, "Path");
    }
    RegCloseKey(key);
}

void Install_Value_Override::Set_Dword(DWORD value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Install_Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExA(key, "Path", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

Child_Process::Child_Process(const std::string& command_line, const std::string& environment_extra) {
    // The child inherits our environment plus the extra "NAME=value" entries (separated by '\n').
    std::vector<std::pair<std::string, std::string>> saved;
    std::size_t start = 0;
    while (start < environment_extra.size()) {
        std::size_t end = environment_extra.find('\n', start);
        if (end == std::string::npos) {
            end = environment_extra.size();
        }
        const std::string entry = environment_extra.substr(start, end - start);
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            const std::string name = entry.substr(0, eq);
            char old[1024];
            const DWORD n = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
            saved.emplace_back(name, n > 0 && n < sizeof old ? std::string(old, n) : std::string("\x01"));
            SetEnvironmentVariableA(name.c_str(), entry.substr(eq + 1).c_str());
        }
        start = end + 1;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::vector<char> line(command_line.begin(), command_line.end());
    line.push_back('\0');
    // The child goes into a job that ends it when this process ends, even by a crash: no saver outlives a
    // test.
    job_ = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                       &startup, &info_)) {
        AssignProcessToJobObject(job_, info_.hProcess);
        ResumeThread(info_.hThread);
    } else {
        info_ = {};
    }
    for (const auto& [name, value] : saved) {
        SetEnvironmentVariableA(name.c_str(), value == "\x01" ? nullptr : value.c_str());
    }
}

Child_Process::~Child_Process() {
    if (info_.hProcess) {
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

bool Child_Process::Wait(DWORD timeout_ms, const std::function<void()>& poll) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeout_ms) {
        if (MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) {
            return true;
        }
        Pump_Messages(0);
        if (poll) {
            poll();
        }
    }
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD Child_Process::Exit_Code() const {
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void Pump_Messages(DWORD ms) {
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

std::vector<HWND> Windows_Of_Process(DWORD pid) {
    Process_Windows search{pid, {}};
    EnumWindows(Collect_Process_Window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Window_Text(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string Class_Name(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<Picture> Expected_Previews() {
    std::vector<Picture> pictures;
    HMODULE module =
        LoadLibraryExA((Program_Folder() + "frostvale3d.scr").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return pictures;
    }
    for (int n = 0; n < Preview_Picture_Count; ++n) {
        HRSRC info = FindResourceA(module, Preview_Resource_Name(n).c_str(), "JPEG");
        if (info == nullptr) {
            continue;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, info)));
        if (auto picture = Decode_Jpeg(bytes, SizeofResource(module, info))) {
            Replace_Pure_Blue(*picture);
            pictures.push_back(std::move(*picture));
        }
    }
    FreeLibrary(module);
    return pictures;
}

std::vector<std::uint32_t> Grab_Screen(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + w * h);
    for (auto& p : pixels) {
        p &= 0xFFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int Shown_Picture(const std::vector<std::uint32_t>& pixels, const std::vector<Picture>& pictures) {
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        if (pictures[n].Pixels == pixels) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

} // namespace saver::testing
