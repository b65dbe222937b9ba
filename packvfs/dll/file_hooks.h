// Redirection of the host runtime's five KERNEL32 file-function slots to the virtual-file functions, and what
// they need from load to unload (kept in the library's state object, dll_state.h).
//
// Lifecycle: InstallFileHooks (at load) finds the host window and module, takes the real addresses, scans
// for the slots and points every slot it found at its replacement; RemoveFileHooks (at unload) writes the
// real addresses back into those same slots. A slot that was not found is never written.
#pragma once

#include "packvfs/vfs/slot_scan.h"
#include "packvfs/vfs/virtual_files.h"

#include <cstdint>
#include <windows.h>

namespace packvfs {

void InstallFileHooks();
void RemoveFileHooks();

// Unprotect, write the 32-bit value, put the previous protection back.
bool PatchImportSlot(std::uint32_t slot, std::uint32_t value);

// The mounted packs; null before InstallFileHooks and after RemoveFileHooks.
VirtualFileSystem* Vfs();

} // namespace packvfs

extern "C" {
HANDLE WINAPI VfsCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WINAPI VfsReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD countRead,
                        LPOVERLAPPED overlapped);
DWORD WINAPI VfsSetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method);
DWORD WINAPI VfsGetFileType(HANDLE handle);
BOOL WINAPI VfsCloseHandle(HANDLE handle);
}
