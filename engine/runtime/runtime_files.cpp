// The engine's runtime module, "runtime.dll". Every file the engine reads passes through five KERNEL32
// functions whose addresses the runtime keeps in its own slot table at the start of its data section, so that
// a user library loaded into the engine (the pack library) can find those slots and point them at its own
// file functions.
#include "runtime_file_slots.h"

#include <windows.h>

#include <cstdint>

namespace {

// In .data (not .bss), so it lies within the first bytes after the image's BaseOfData.
__attribute__((section(".data"), used)) RuntimeFileSlots g_fileSlots = {};

// Files larger than this are not engine assets.
constexpr DWORD kLargestFile = 64u << 20;

} // namespace

extern "C" {

// Reads a whole file the way the runtime always does: open, ask its type, find its size by seeking to the
// end, go back to the start, read in chunks until a read returns nothing, close. On success *bytes holds a
// buffer of *size bytes for Runtime_FreeFile and the result is 1; otherwise 0 and nothing is held.
__declspec(dllexport) int Runtime_ReadFile(const char* path, unsigned char** bytes, unsigned* size) {
    *bytes = nullptr;
    *size = 0;
    HANDLE file = g_fileSlots.createFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int ok = 0;
    if (g_fileSlots.getFileType(file) == FILE_TYPE_DISK) {
        const DWORD length = g_fileSlots.setFilePointer(file, 0, nullptr, FILE_END);
        g_fileSlots.setFilePointer(file, 0, nullptr, FILE_BEGIN);
        auto* buffer = length <= kLargestFile
                           ? static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, length ? length : 1))
                           : nullptr;
        if (buffer) {
            DWORD total = 0, got = 0;
            do {
                const DWORD chunk = length - total < 4096 ? length - total : 4096;
                if (!g_fileSlots.readFile(file, buffer + total, chunk, &got, nullptr)) {
                    break;
                }
                total += got;
            } while (got != 0 && total < length);
            if (total == length) {
                *bytes = buffer;
                *size = length;
                ok = 1;
            } else {
                HeapFree(GetProcessHeap(), 0, buffer);
            }
        }
    }
    g_fileSlots.closeHandle(file);
    return ok;
}

__declspec(dllexport) void Runtime_FreeFile(unsigned char* bytes) {
    if (bytes) {
        HeapFree(GetProcessHeap(), 0, bytes);
    }
}

// 1 when any slot no longer holds KERNEL32's own function: a library has redirected the runtime's files.
__declspec(dllexport) int Runtime_FilesRedirected() {
    const RuntimeFileSlots real = KernelFileSlots();
    return real.createFileA != g_fileSlots.createFileA || real.getFileType != g_fileSlots.getFileType ||
           real.closeHandle != g_fileSlots.closeHandle || real.readFile != g_fileSlots.readFile ||
           real.setFilePointer != g_fileSlots.setFilePointer;
}

} // extern "C"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_fileSlots = KernelFileSlots();
    }
    return TRUE;
}
