// Reading packs: the directory (validated before anything in it is trusted) and one entry's data.
//
// A damaged pack is refused with a reason; a record with no bytes whose name could not name a file (the
// original writer's empty and unreadable files, named by their full walked path) is left out. A directory
// that was read successfully guarantees for every record: its name can name a file (NameFault), the block
// lies inside the data area, storedSize == size exactly for stored blocks, and (when block headers are
// checked) every compressed block carries a JCALG1 header whose length equals size.
#pragma once

#include "packvfs/format/byte_source.h"
#include "packvfs/format/pack_format.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace packvfs {

struct PackDirectory {
    PackTrailer trailer;
    std::uint64_t dataSize = 0; // length of the data area (the directory block starts here)
    std::vector<DirectoryRecord> records;
};

struct ReadOptions {
    // Also read each compressed block's 6 leading bytes and check the "JC" signature and length. Costs one
    // small read per compressed entry; `verify` turns it off to name damaged entries one by one instead.
    bool checkBlockHeaders = true;
};

// Reads and validates the trailer and directory with the given directory key. On failure out is empty.
PackResult ReadDirectory(ByteSource& source, std::string_view directoryKey, PackDirectory& out,
                         const ReadOptions& options = {});

// First record whose name equals LowerName(name), or null.
const DirectoryRecord* FindEntry(const PackDirectory& directory, std::string_view name);

// Unscrambles (in place) and decodes one entry's block as read from the pack into out (resized to
// record.size). A zero-length entry gives an empty out and never touches the block.
PackResult DecodeEntryBlock(const DirectoryRecord& record, std::span<std::uint8_t> block,
                            std::vector<std::uint8_t>& out, bool verifyChecksum = false);

// Reads storedSize bytes at offset from source and decodes them with DecodeEntryBlock.
PackResult ReadEntry(ByteSource& source, const DirectoryRecord& record, std::vector<std::uint8_t>& out,
                     bool verifyChecksum = false);

} // namespace packvfs
