// The two mount exports: thin calls into the mounted-pack tables; nothing escapes as an exception.
#include "packvfs/dll/file_hooks.h"
#include "packvfs/packvfs.h"

#include <windows.h>

std::uint32_t PACKVFS_CALL PACK_InsertPackFileToVFS(const char* packPath) {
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

std::uint32_t PACKVFS_CALL PACK_RemovePackFileFromVFS(std::uint32_t packIndex) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            vfs->RemovePack(packIndex);
        } catch (...) {
        }
    }
    return packvfs::kPackDone;
}
