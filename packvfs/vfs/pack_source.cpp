#include "packvfs/vfs/pack_source.h"

#include "packvfs/format/byte_source.h"
#include "packvfs/format/pack_reader.h"

namespace packvfs {

MountStatus FilePackSource::ReadDirectory(const std::string& packPath,
                                          std::vector<DirectoryRecord>& records) {
    auto source = FileSource::Open(packPath);
    if (!source) {
        return MountStatus::CannotOpen;
    }
    // The trailer and the directory only: a block's own header is checked when that file is loaded, so a
    // mount costs no read per entry and one damaged block does not take the rest of the pack with it.
    ReadOptions options;
    options.checkBlockHeaders = false;
    PackDirectory directory;
    if (!packvfs::ReadDirectory(*source, directoryKey_, directory, options).Ok()) {
        return MountStatus::Damaged;
    }
    records = std::move(directory.records);
    return MountStatus::Ok;
}

bool FilePackSource::LoadEntry(const std::string& packPath, const DirectoryRecord& record,
                               std::vector<std::uint8_t>& data) {
    auto source = FileSource::Open(packPath);
    if (!source) {
        return false;
    }
    return ReadEntry(*source, record, data).Ok();
}

} // namespace packvfs
