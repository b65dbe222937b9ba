// Under Wine, DirectDraw needs OpenGL, which 32-bit programs do not have here (a crash inside the system).
// This switches the running program's Direct3D renderer to Wine's no-3D mode, which still answers the
// capability query; on Windows it does nothing.
#pragma once

#include <windows.h>

#include <string>

namespace dialog::win32::testing {

inline void UseWineDirect3DWithoutOpenGl() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
        return;
    }
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string name = program;
    name = name.substr(name.find_last_of("\\/") + 1);
    const std::string key = "Software\\Wine\\AppDefaults\\" + name + "\\Direct3D";
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(handle, "renderer", 0, REG_SZ, reinterpret_cast<const BYTE*>("no3d"), 5);
        RegCloseKey(handle);
    }
}

} // namespace dialog::win32::testing
