/*
 * Finds the running program's folder, compares paths without regard to case, and manages per-test
 * temporary folders. The constructor builds a unique name from the tag, the process id and a
 * per-process counter. It then clears any leftover of that name and creates the folder, and the
 * destructor deletes the tree again. RemoveTree walks a folder depth-first with the ANSI find
 * functions, so every path passed to it must end with a backslash.
 */
#include "tests/support/win32/test_folders.h"

#include <windows.h>

namespace test_support {

namespace {
// Expects folder to end with "\", since the search pattern and child paths are built by plain
// concatenation. Failures are ignored throughout; a missing folder falls through to a
// RemoveDirectoryA that fails.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string path = folder + name;
            // Clears attributes such as read-only first, so the delete and remove calls below can
            // succeed.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The recursion empties the subfolder and removes it before this search moves on.
                RemoveTree(path + "\\");
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}
} // namespace

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    // Keeps everything up to and including the last separator, e.g. "C:\build\tests.exe" gives
    // "C:\build\".
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

bool SamePath(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

TempFolder::TempFolder(std::string_view tag) {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // Keeps two folders with the same tag in one process apart.
    static int counter = 0;
    path_ = std::string(base) + "frostvale-" + std::string(tag) + "-" +
            std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + "\\";
    // A folder of the same name left by an earlier process with this id would hold stale files.
    RemoveTree(path_);
    // Created only after the removal, so the folder starts empty.
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

std::set<std::string> TempFolder::FileNames() const {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Skips "." and ".." along with real subfolders, since both carry the directory
            // attribute.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                names.insert(found.cFileName);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return names;
}

} // namespace test_support
