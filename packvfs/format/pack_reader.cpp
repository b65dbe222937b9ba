/*
 * Reads a pack from its end: the trailer in the last kTrailerSize bytes gives the directory
 * block's two lengths, and that block sits just before the trailer. The directory block is
 * unscrambled with the directory key, decompressed when its two lengths differ, and parsed. Every
 * record is then checked against the data area in front of the directory, and optionally against
 * its block's JCALG1 header, before the caller gets it. Later, ReadEntry or DecodeEntryBlock
 * unscrambles one entry's block with the entry's name and decodes it. Allocation failures become
 * OutOfMemory results rather than exceptions.
 */
#include "packvfs/format/pack_reader.h"

#include "packvfs/codec/jcalg1.h"
#include "packvfs/codec/le_bytes.h"

#include <new>

namespace packvfs {
namespace {

// Copies the entry name and moves the detail; both are empty when not given.
PackResult Fail(PackStatus status, const std::string& entry = {}, std::string detail = {}) {
    return {status, entry, std::move(detail)};
}

// Every size and offset in a pack is a signed 32-bit value: anything with the top bit set is damage.
bool FitsField(std::uint32_t value) {
    return value <= kMaxFieldValue;
}

// Sizes of a record against the block form and the data area; reads nothing.
PackResult CheckRecord(const DirectoryRecord& record, std::uint64_t dataSize) {
    // Every request ends with the empty name, so such a record would capture every file the host opens.
    if (record.name.empty()) {
        return Fail(PackStatus::EmptyName);
    }
    if (const char* fault = NameFault(record.name)) {
        // A refused name may be kilobytes long: the message shows its start.
        constexpr std::size_t kShownLength = 80;
        // For a 200-byte refused name the message carries its first 80 bytes plus "...", 83
        // characters in all.
        std::string shown = record.name.substr(0, kShownLength);
        if (record.name.size() > kShownLength) {
            shown += "...";
        }
        return Fail(PackStatus::BadName, shown, fault);
    }
    if (!FitsField(record.storedSize) || !FitsField(record.size) || !FitsField(record.offset)) {
        return Fail(PackStatus::InconsistentSizes, record.name, "a length or offset is negative");
    }
    // Both values are at most kMaxFieldValue after the check above, so their 64-bit sum cannot
    // wrap. For example, offset 100 and storedSize 50 against a 140-byte data area fails.
    if (std::uint64_t(record.offset) + record.storedSize > dataSize) {
        return Fail(PackStatus::BlockOutsideData, record.name,
                    "block " + std::to_string(record.offset) + "+" + std::to_string(record.storedSize) +
                        " in a data area of " + std::to_string(dataSize) + " bytes");
    }
    // This guarantees that CheckBlockHeader's fixed-size read stays inside the record's own block,
    // which the check above keeps inside the data area.
    if (!record.IsStored() && record.storedSize < jcalg1::kHeaderSize) {
        return Fail(PackStatus::InconsistentSizes, record.name, "compressed block shorter than its header");
    }
    return {};
}

// The compressed block's header, unscrambled: signature and decompressed length.
PackResult CheckBlockHeader(ByteSource& source, const DirectoryRecord& record) {
    std::uint8_t head[jcalg1::kHeaderSize];
    if (!source.ReadAt(record.offset, head)) {
        return Fail(PackStatus::ReadError, record.name);
    }
    // The key is the record's name, the same key DecodeEntryBlock uses on the whole block.
    ScrambleBlock(head, record.name);
    jcalg1::Header header;
    if (!jcalg1::ReadHeader(head, header)) {
        return Fail(PackStatus::BadBlock, record.name, "no JCALG1 signature");
    }
    if (header.size != record.size) {
        return Fail(PackStatus::InconsistentSizes, record.name,
                    "block holds " + std::to_string(header.size) + " bytes, record says " +
                        std::to_string(record.size));
    }
    return {};
}

PackResult ReadDirectoryUnchecked(ByteSource& source, std::string_view directoryKey, PackDirectory& out,
                                  const ReadOptions& options) {
    const std::uint64_t length = source.Size();
    if (length < kTrailerSize) {
        return Fail(PackStatus::TruncatedTrailer);
    }
    std::uint8_t trailerBytes[kTrailerSize];
    if (!source.ReadAt(length - kTrailerSize, trailerBytes)) {
        return Fail(PackStatus::ReadError);
    }
    // The trailer is two little-endian 32-bit words.
    PackTrailer trailer{jcalg1::LoadLe32(trailerBytes), jcalg1::LoadLe32(trailerBytes + 4)};
    // Bounding dirStoredSize by the bytes in front of the trailer keeps the subtraction below from
    // underflowing. It also keeps the allocation of the block within the file's length.
    if (!FitsField(trailer.dirSize) || !FitsField(trailer.dirStoredSize) ||
        trailer.dirStoredSize > length - kTrailerSize) {
        return Fail(PackStatus::BadTrailer, {},
                    "dirSize " + std::to_string(trailer.dirSize) + ", dirStoredSize " +
                        std::to_string(trailer.dirStoredSize) + ", file length " + std::to_string(length));
    }
    // The data area runs from the start of the file to the directory block, so it is also where
    // the directory is read.
    const std::uint64_t dataSize = length - kTrailerSize - trailer.dirStoredSize;

    std::vector<std::uint8_t> block(trailer.dirStoredSize);
    if (!source.ReadAt(dataSize, block)) {
        return Fail(PackStatus::ReadError);
    }
    // With a wrong key the unscrambled bytes carry no signature, which the compressed branch
    // reports.
    ScrambleBlock(block, directoryKey);

    std::vector<std::uint8_t> plain;
    // Equal lengths mean the directory was kept uncompressed and is parsed as it stands.
    if (trailer.dirStoredSize == trailer.dirSize) {
        plain = std::move(block);
    } else {
        // Check the header before allocating dirSize bytes on its word.
        jcalg1::Header header;
        if (!jcalg1::ReadHeader(block, header)) {
            return Fail(PackStatus::BadDirectoryBlock, {}, "no JCALG1 signature (wrong directory key?)");
        }
        if (header.size != trailer.dirSize) {
            return Fail(PackStatus::BadDirectoryBlock, {}, "its header disagrees with dirSize");
        }
        // The decoder fills exactly dirSize bytes; a stream that ends early or runs over comes
        // back as a non-Ok status.
        plain.resize(trailer.dirSize);
        const jcalg1::DecodeStatus status = jcalg1::Decode(block, plain);
        if (status != jcalg1::DecodeStatus::Ok) {
            return Fail(PackStatus::BadDirectoryBlock, {}, jcalg1::DecodeStatusText(status));
        }
    }

    std::vector<DirectoryRecord> records;
    PackResult parsed = ParseDirectory(plain, records);
    if (!parsed.Ok()) {
        return parsed;
    }
    // The original writer keeps a record with no block for an empty or unreadable file, named by its full
    // walked path ("C:\\Game\\data\\empty.txt"): packs made by it hold such names. A record with no bytes
    // serves nothing a disk file would not, so one whose name could not name a file is left out rather than
    // refusing the whole pack.
    std::erase_if(records, [](const DirectoryRecord& record) {
        // Records with an empty name are kept here, so CheckRecord still refuses them with
        // EmptyName.
        return record.size == 0 && record.storedSize == 0 && !record.name.empty() &&
               NameFault(record.name) != nullptr;
    });
    // The first record that fails decides the result for the whole pack, and out is not filled.
    for (const DirectoryRecord& record : records) {
        PackResult checked = CheckRecord(record, dataSize);
        // The header read only happens once the block is known to lie in the data area. Stored
        // blocks have no header to check.
        if (checked.Ok() && options.checkBlockHeaders && !record.IsStored()) {
            checked = CheckBlockHeader(source, record);
        }
        if (!checked.Ok()) {
            return checked;
        }
    }
    // Out is filled only after every record has passed.
    out.trailer = trailer;
    out.dataSize = dataSize;
    out.records = std::move(records);
    return {};
}

} // namespace

PackResult ReadDirectory(ByteSource& source, std::string_view directoryKey, PackDirectory& out,
                         const ReadOptions& options) {
    // Out is reset first, so a failing call never leaves an earlier directory behind.
    out = PackDirectory{};
    try {
        return ReadDirectoryUnchecked(source, directoryKey, out, options);
    } catch (const std::bad_alloc&) {
        // Cleared again so that whatever was assigned before the throw is dropped.
        out = PackDirectory{};
        return Fail(PackStatus::OutOfMemory);
    }
}

const DirectoryRecord* FindEntry(const PackDirectory& directory, std::string_view name) {
    // Stored names are compared as they are, so a record whose name has capital letters never
    // matches. With duplicate names, the earliest record wins.
    const std::string lower = LowerName(name);
    for (const DirectoryRecord& record : directory.records) {
        if (record.name == lower) {
            return &record;
        }
    }
    return nullptr;
}

PackResult DecodeEntryBlock(const DirectoryRecord& record, std::span<std::uint8_t> block,
                            std::vector<std::uint8_t>& out, bool verifyChecksum) {
    out.clear();
    // A block of the wrong length is refused before it is modified.
    if (block.size() != record.storedSize) {
        return Fail(PackStatus::InconsistentSizes, record.name, "block length differs from storedSize");
    }
    // Returning here leaves the block as it was, since unscrambling happens only below.
    if (record.size == 0 && record.storedSize == 0) {
        return {};
    }
    ScrambleBlock(block, record.name);
    try {
        if (record.IsStored()) {
            out.assign(block.begin(), block.end());
            return {};
        }
        jcalg1::Header header;
        if (!jcalg1::ReadHeader(block, header)) {
            return Fail(PackStatus::BadBlock, record.name, "no JCALG1 signature");
        }
        if (header.size != record.size) {
            return Fail(PackStatus::InconsistentSizes, record.name, "JCALG1 header disagrees with size");
        }
        // Sized only after the header's length matched the record, so a damaged header cannot
        // request a large buffer.
        out.resize(record.size);
    } catch (const std::bad_alloc&) {
        out.clear();
        return Fail(PackStatus::OutOfMemory, record.name);
    }
    const jcalg1::DecodeStatus status = jcalg1::Decode(block, out, verifyChecksum);
    if (status != jcalg1::DecodeStatus::Ok) {
        out.clear();
        // A SizeMismatch is reported as InconsistentSizes; every other decode failure is reported
        // as BadBlock.
        return Fail(status == jcalg1::DecodeStatus::SizeMismatch ? PackStatus::InconsistentSizes
                                                                 : PackStatus::BadBlock,
                    record.name, jcalg1::DecodeStatusText(status));
    }
    return {};
}

PackResult ReadEntry(ByteSource& source, const DirectoryRecord& record, std::vector<std::uint8_t>& out,
                     bool verifyChecksum) {
    out.clear();
    // Without the directory's dataSize, the bound here is the whole source. The sum is taken in 64
    // bits.
    if (std::uint64_t(record.offset) + record.storedSize > source.Size()) {
        return Fail(PackStatus::BlockOutsideData, record.name);
    }
    std::vector<std::uint8_t> block;
    try {
        block.resize(record.storedSize);
    } catch (const std::bad_alloc&) {
        return Fail(PackStatus::OutOfMemory, record.name);
    }
    if (!source.ReadAt(record.offset, block)) {
        return Fail(PackStatus::ReadError, record.name);
    }
    // The block is local, so being unscrambled in place does not affect the caller.
    return DecodeEntryBlock(record, block, out, verifyChecksum);
}

} // namespace packvfs
