// What a test asks about the windows on the desktop: which there are, whose they are, what they say.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace test_support {

// Every top-level window, of every process.
std::vector<HWND> TopLevelWindows();

// The top-level windows that belong to process `pid`.
std::vector<HWND> WindowsOfProcess(DWORD pid);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

} // namespace test_support
