// Where mounted packs come from: their directories at mount time and one entry's plain bytes at load time.
// The file-backed source opens the pack by its stored path on every call (a relative path is resolved
// against the current folder each time) and keeps nothing open.
#pragma once

#include "packvfs/format/byte_source.h"
#include "packvfs/format/pack_format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace packvfs {

enum class MountStatus {
    Ok,
    CannotOpen, // the pack file cannot be opened
    Damaged,    // it opened but its trailer or directory does not hold together
};

class PackSource {
  public:
    virtual ~PackSource() = default;
    // The validated directory records, in directory order (their blocks are not looked at). records is
    // untouched unless Ok.
    virtual MountStatus ReadDirectory(const std::string& packPath, std::vector<DirectoryRecord>& records) = 0;
    // The entry's plain bytes (unscrambled, decompressed). False when the pack cannot be opened or the block
    // cannot be read or decoded (a damaged block header included).
    virtual bool LoadEntry(const std::string& packPath, const DirectoryRecord& record,
                           std::vector<std::uint8_t>& data) = 0;
};

// How a mount reads a pack's directory and a load one entry, from any byte source: the trailer and directory
// only (a block's own header is checked when that file is loaded, so a mount costs no read per entry and one
// damaged block does not take the rest of the pack with it).
MountStatus ReadMountDirectory(ByteSource& source, std::string_view directoryKey,
                               std::vector<DirectoryRecord>& records);
bool LoadMountedEntry(ByteSource& source, const DirectoryRecord& record, std::vector<std::uint8_t>& data);

// Reads packs from files through the C library with the given directory key.
class FilePackSource final : public PackSource {
  public:
    explicit FilePackSource(std::string directoryKey) : directoryKey_(std::move(directoryKey)) {}
    MountStatus ReadDirectory(const std::string& packPath, std::vector<DirectoryRecord>& records) override;
    bool LoadEntry(const std::string& packPath, const DirectoryRecord& record,
                   std::vector<std::uint8_t>& data) override;

  private:
    std::string directoryKey_;
};

} // namespace packvfs
