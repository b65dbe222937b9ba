// The stand-in's test hooks: each of the runtime's five file operations on its own, through the runtime's
// slot table, and the table's address, so tests can drive the pack library one call at a time.
#include "engine/runtime/runtime_file_slots.h"

#include <windows.h>

#include <cstdint>

extern "C" {

// The slot table: five 32-bit addresses in the order CreateFileA, GetFileType, CloseHandle, ReadFile,
// SetFilePointer.
__declspec(dllexport) const std::uint32_t* Runtime_FileSlots() {
    return reinterpret_cast<const std::uint32_t*>(&RuntimeSlots());
}

__declspec(dllexport) HANDLE Runtime_Open(const char* path) {
    return RuntimeSlots().createFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

__declspec(dllexport) DWORD Runtime_Type(HANDLE file) {
    return RuntimeSlots().getFileType(file);
}

__declspec(dllexport) BOOL Runtime_Read(HANDLE file, void* buffer, DWORD count, DWORD* countRead) {
    return RuntimeSlots().readFile(file, buffer, count, countRead, nullptr);
}

__declspec(dllexport) DWORD Runtime_Seek(HANDLE file, LONG distance, DWORD method) {
    return RuntimeSlots().setFilePointer(file, distance, nullptr, method);
}

__declspec(dllexport) BOOL Runtime_Close(HANDLE file) {
    return RuntimeSlots().closeHandle(file);
}

} // extern "C"
