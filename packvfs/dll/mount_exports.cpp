// The two mount exports: thin calls into the mounted-pack tables; nothing escapes as an exception.
#include "packvfs/dll/file_hooks.h"

#include <windows.h>

extern "C" DWORD WINAPI PACK_InsertPackFileToVFS(const char* packPath) {
    auto* vfs = packvfs::Vfs();
    if (!vfs) {
        return packvfs::kMountFailed;
    }
    try {
        return vfs->InsertPack(packPath);
    } catch (...) { // a directory too large for memory
        return packvfs::kMountFailed;
    }
}

extern "C" DWORD WINAPI PACK_RemovePackFileFromVFS(DWORD packIndex) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            vfs->RemovePack(packIndex);
        } catch (...) {
        }
    }
    return 0;
}
