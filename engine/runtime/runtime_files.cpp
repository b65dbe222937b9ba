// The engine's runtime module, "runtime.dll". Every file the engine reads passes through five KERNEL32
// functions whose addresses the runtime keeps in its own slot table at the start of its data section, so that
// a user library loaded into the engine (the pack library) can find those slots and point them at its own
// file functions. The tests' stand-in runtime is built from this same source plus its test hooks.
#include "engine/runtime/runtime_file_slots.h"

#include <windows.h>

#include <cstdint>

namespace {

// In .data (not .bss), so it lies within the first bytes after the image's BaseOfData.
__attribute__((section(".data"), used)) RuntimeFileSlots fileSlots = {};

// Files larger than this are not engine assets.
constexpr DWORD kLargestFile = 64u << 20;

} // namespace

RuntimeFileSlots& RuntimeSlots() {
    return fileSlots;
}

extern "C" {

// Reads a whole file the way the runtime always does: open, ask its type, find its size by seeking to the
// end, go back to the start, read in chunks until a read returns nothing, close. Only a disk file has a size
// to seek to, and the pack library answers the type query with "unknown" when it cannot load a packed file,
// so any other type fails. Each read asks for no more than is left of the size, so a file that grew since
// the size query cannot overrun the buffer. On success *bytes holds a buffer of *size bytes for
// Runtime_FreeFile and the result is 1; otherwise 0 and nothing is held.
__declspec(dllexport) int Runtime_ReadFile(const char* path, unsigned char** bytes, unsigned* size) {
    *bytes = nullptr;
    *size = 0;
    HANDLE file = fileSlots.createFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int ok = 0;
    if (fileSlots.getFileType(file) == FILE_TYPE_DISK) {
        const DWORD length = fileSlots.setFilePointer(file, 0, nullptr, FILE_END);
        fileSlots.setFilePointer(file, 0, nullptr, FILE_BEGIN);
        auto* buffer = length <= kLargestFile
                           ? static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, length ? length : 1))
                           : nullptr;
        if (buffer) {
            DWORD total = 0, got = 0;
            do {
                const DWORD chunk = length - total < 4096 ? length - total : 4096;
                if (!fileSlots.readFile(file, buffer + total, chunk, &got, nullptr)) {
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
    fileSlots.closeHandle(file);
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
    return real.createFileA != fileSlots.createFileA || real.getFileType != fileSlots.getFileType ||
           real.closeHandle != fileSlots.closeHandle || real.readFile != fileSlots.readFile ||
           real.setFilePointer != fileSlots.setFilePointer;
}

} // extern "C"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        fileSlots = KernelFileSlots();
    }
    return TRUE;
}
