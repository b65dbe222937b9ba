/*
 * Reads pack directories and entries through ReadDirectory and ReadEntry. FilePackSource opens the
 * pack file anew on each call and passes it to the two shared helpers.
 */
#include "packvfs/vfs/pack_source.h"

#include "packvfs/format/pack_reader.h"

namespace packvfs {

MountStatus ReadMountDirectory(ByteSource& source, std::string_view directoryKey,
                               std::vector<DirectoryRecord>& records) {
    ReadOptions options;
    // Per-entry block headers are left to ReadEntry at load time.
    options.checkBlockHeaders = false;
    PackDirectory directory;
    if (!packvfs::ReadDirectory(source, directoryKey, directory, options).Ok()) {
        return MountStatus::Damaged;
    }
    // Assigned only on success, so on Damaged the caller's vector keeps its contents.
    records = std::move(directory.records);
    return MountStatus::Ok;
}

bool LoadMountedEntry(ByteSource& source, const DirectoryRecord& record, std::vector<std::uint8_t>& data) {
    return ReadEntry(source, record, data).Ok();
}

MountStatus FilePackSource::ReadDirectory(const std::string& packPath,
                                          std::vector<DirectoryRecord>& records) {
    auto source = FileSource::Open(packPath);
    if (!source) {
        return MountStatus::CannotOpen;
    }
    return ReadMountDirectory(*source, directoryKey_, records);
}

bool FilePackSource::LoadEntry(const std::string& packPath, const DirectoryRecord& record,
                               std::vector<std::uint8_t>& data) {
    // A failed open yields false without any read.
    auto source = FileSource::Open(packPath);
    return source && LoadMountedEntry(*source, record, data);
}

} // namespace packvfs
