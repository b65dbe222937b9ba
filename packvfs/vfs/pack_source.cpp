#include "pack_source.h"

#include "byte_source.h"
#include "pack_reader.h"

namespace packvfs {

MountStatus FilePackSource::ReadDirectory(const std::string& packPath,
                                          std::vector<DirectoryRecord>& records) {
    auto source = FileSource::Open(packPath);
    if (!source) {
        return MountStatus::CannotOpen;
    }
    PackDirectory directory;
    if (!packvfs::ReadDirectory(*source, directoryKey_, directory).ok()) {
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
    return ReadEntry(*source, record, data).ok();
}

} // namespace packvfs
