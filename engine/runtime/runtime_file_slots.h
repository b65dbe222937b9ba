// The slot table of the engine's runtime module: the addresses of the five KERNEL32 file functions through
// which the runtime does every file access. A user library finds the table at the start of the runtime's data
// section and may point its slots at its own functions. Shared by our runtime and the tests' stand-in.
#pragma once

#include <windows.h>

struct RuntimeFileSlots {
    HANDLE(WINAPI* createFileA)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    DWORD(WINAPI* getFileType)(HANDLE);
    BOOL(WINAPI* closeHandle)(HANDLE);
    BOOL(WINAPI* readFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
    DWORD(WINAPI* setFilePointer)(HANDLE, LONG, PLONG, DWORD);
};

// The runtime's own table, through which it does every file access.
RuntimeFileSlots& RuntimeSlots();

// KERNEL32's own functions, in slot order.
inline RuntimeFileSlots KernelFileSlots() {
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    auto take = [kernel]<typename F>(const char* name, F& slot) {
        slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
    };
    RuntimeFileSlots slots{};
    take("CreateFileA", slots.createFileA);
    take("GetFileType", slots.getFileType);
    take("CloseHandle", slots.closeHandle);
    take("ReadFile", slots.readFile);
    take("SetFilePointer", slots.setFilePointer);
    return slots;
}
