/*
 * Collects the top-level windows through EnumWindows, filters them by owning process, and reads a
 * window's title and class name as std::string.
 */
#include "tests/support/win32/window_queries.h"

namespace test_support {

namespace {
// EnumWindows callback: the LPARAM carries the vector to fill, and returning TRUE keeps the
// enumeration going to the last window.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}
} // namespace

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> WindowsOfProcess(DWORD pid) {
    std::vector<HWND> found;
    for (HWND window : TopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == pid) {
            found.push_back(window);
        }
    }
    return found;
}

std::string WindowText(HWND window) {
    char text[512] = {};
    // Longer titles are cut to 511 characters; a failed call leaves the zeroed buffer, giving an
    // empty string.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

} // namespace test_support
