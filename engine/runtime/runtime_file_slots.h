// The slot table of the engine's runtime module: the addresses of the five KERNEL32 file functions through
// which the runtime does every file access. A user library finds the table at the start of the runtime's data
// section and may point its slots at its own functions (packvfs.dll does, in the order its contract gives).
// Shared by our runtime and the tests' stand-in.
#pragma once

#include "packvfs/packvfs.h"

#include <windows.h>

#include <cstddef>
#include <string_view>
#include <type_traits>

struct RuntimeFileSlots {
    HANDLE(WINAPI* createFileA)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    DWORD(WINAPI* getFileType)(HANDLE);
    BOOL(WINAPI* closeHandle)(HANDLE);
    BOOL(WINAPI* readFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
    DWORD(WINAPI* setFilePointer)(HANDLE, LONG, PLONG, DWORD);
};

// Where packvfs.dll looks for a function's slot: its place in the library's slot order, in 32-bit words.
consteval std::size_t PackvfsSlotOffset(std::string_view function) {
    for (std::size_t i = 0; i < packvfs::kRuntimeFileSlotOrder.size(); ++i) {
        if (packvfs::kRuntimeFileSlotOrder[i] == function) {
            return 4 * i;
        }
    }
    throw "not one of the runtime's file functions";
}
static_assert(sizeof(RuntimeFileSlots) == 4 * packvfs::kRuntimeFileSlotOrder.size());
static_assert(offsetof(RuntimeFileSlots, createFileA) == PackvfsSlotOffset("CreateFileA"));
static_assert(offsetof(RuntimeFileSlots, getFileType) == PackvfsSlotOffset("GetFileType"));
static_assert(offsetof(RuntimeFileSlots, closeHandle) == PackvfsSlotOffset("CloseHandle"));
static_assert(offsetof(RuntimeFileSlots, readFile) == PackvfsSlotOffset("ReadFile"));
static_assert(offsetof(RuntimeFileSlots, setFilePointer) == PackvfsSlotOffset("SetFilePointer"));
static_assert(std::is_same_v<decltype(RuntimeFileSlots::createFileA), decltype(&::CreateFileA)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::getFileType), decltype(&::GetFileType)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::closeHandle), decltype(&::CloseHandle)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::readFile), decltype(&::ReadFile)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::setFilePointer), decltype(&::SetFilePointer)>);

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
