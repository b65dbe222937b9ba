// Everything packvfs.dll keeps from load to unload, in one object.
#pragma once

#include <windows.h>

#include <memory>

namespace packvfs {

struct FileHookState; // the real file functions, the patched slots and the mounted packs (file_hooks.cpp)

struct DllState {
    DllState();
    ~DllState();
    DllState(const DllState&) = delete;
    DllState& operator=(const DllState&) = delete;

    HINSTANCE module = nullptr; // the library's own module, for its bitmaps
    HWND hostWindow = nullptr;  // the engine's main window, looked up once at load; null when there was none
    std::unique_ptr<FileHookState> files; // from InstallFileHooks to RemoveFileHooks
};

// The library's one state object.
DllState& Dll();

} // namespace packvfs
