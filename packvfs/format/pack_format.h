// Pack file format: the shared helpers of writer and readers.
//
// A pack is the data area (one block per file, back to back from position 0), then the directory block, then
// an 8-byte trailer: dirSize (plain directory length) followed by dirStoredSize (directory block length).
// Every block is either stored (its length equals the plain length) or one JCALG1 block, and is scrambled
// with a one-byte XOR that leaves its first byte alone. File blocks use the entry's name as key text, the
// directory block uses the directory key. All integers are 32-bit little-endian, sizes and offsets below
// 2^31.
#pragma once

#include "packvfs/codec/jcalg1.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace packvfs {

inline constexpr std::size_t kTrailerSize = 8;
inline constexpr std::size_t kRecordHeaderSize = 12; // storedSize, size, offset; then the name and its NUL
inline constexpr std::size_t kMaxNameLength = 255;   // the writer budgets 268 bytes per record
// The longest name a reader accepts. The engine asks for files with ANSI paths, which Windows limits to
// MAX_PATH (260) characters including the terminating NUL, and a request matches a name only by ending with
// all of it: a longer name could never be opened, only cost memory and time in the indexes.
inline constexpr std::size_t kMaxMatchableNameLength = 260 - 1;
// The directory block's compressor window, whatever the level: the codec's largest.
inline constexpr std::uint32_t kDirectoryWindow = 64 * 1024;
static_assert(kDirectoryWindow >= jcalg1::kMinWindow && kDirectoryWindow <= jcalg1::kMaxWindow,
              "the directory window must be one the codec has");
inline constexpr std::uint32_t kMaxFieldValue = 0x7FFFFFFF; // sizes and offsets are signed 32-bit
static_assert(kRecordHeaderSize + kMaxNameLength + 1 == 268);

// The compiled-in directory key (the PACKVFS_DIRECTORY_KEY build option): 8 ASCII characters.
std::string_view DirectoryKey();

// Fixed single-byte case folding of names: 0x41-0x5A and 0xC0-0xDE get 0x20 added, nothing else changes.
std::string LowerName(std::string_view name);

// The XOR byte a key text yields: XOR of the first 15 upper-case hex digits of the key's MD5 digest.
std::uint8_t ScrambleByte(std::string_view keyText);

// XORs every byte but the first with ScrambleByte(keyText). Applying it twice restores the block.
void ScrambleBlock(std::span<std::uint8_t> block, std::string_view keyText);
void ScrambleBlock(std::span<std::uint8_t> block, std::uint8_t scrambleByte);

struct DirectoryRecord {
    std::uint32_t storedSize = 0; // length of the block in the data area
    std::uint32_t size = 0;       // length of the plain file
    std::uint32_t offset = 0;     // position of the block from the start of the pack
    std::string name;             // relative, lower-cased, "\" separated, without the NUL

    bool IsStored() const { return storedSize == size; }
    bool operator==(const DirectoryRecord&) const = default;
};

struct PackTrailer {
    std::uint32_t dirSize = 0;       // plain directory length
    std::uint32_t dirStoredSize = 0; // directory block length as stored
};

// Failures are values. Every refusal names its reason; Message() gives one readable line.
enum class PackStatus {
    Ok,
    ReadError,         // the byte source could not deliver bytes it claims to have
    TruncatedTrailer,  // shorter than the 8-byte trailer
    BadTrailer,        // the trailer's sizes do not fit the file
    BadDirectoryBlock, // the compressed directory does not decode to dirSize bytes
    RecordOverrun,     // a record's fixed fields run past dirSize
    MissingNul,        // a record's name has no NUL before dirSize
    EmptyName,         // a record's name is empty (it would match every file name)
    BadName,           // a record's name no request can match, or one that would list "" or ".." as a name
    BlockOutsideData,  // a record's block does not lie inside the data area
    InconsistentSizes, // size / storedSize disagree with the block form (or its JCALG1 header)
    BadBlock,          // a file block does not decode (or its checksum is wrong when checked)
    OutOfMemory,       // a length in the pack asks for more memory than there is
    FolderUnreadable,  // the writer could not list the folder to pack
    WriteError,        // the pack output refused bytes
};

struct PackResult {
    PackStatus status = PackStatus::Ok;
    std::string entry;  // the entry concerned, when there is one
    std::string detail; // extra words (e.g. the codec's reason), may be empty

    bool Ok() const { return status == PackStatus::Ok; }
    std::string Message() const;
};

const char* PackStatusText(PackStatus status);

// Why a name cannot be served from a pack, or null when it can: longer than kMaxMatchableNameLength, an
// empty, "." or ".." part between separators ('\\' or '/'; so no leading, doubled or trailing separator), a
// part ending in a dot or a space (Windows tidies those off a request, and no Windows folder holds such a
// name), a ':' or a control character (0x01-0x1F, which no Windows file name holds). Such names could never
// be matched, would put "" (which the engine's listing takes as its end) or ".." into listings, or would make
// the folder index as deep as the name is long.
const char* NameFault(std::string_view name);

// The plain directory of the given records: 12 bytes of fields, the name, a NUL, per record.
std::vector<std::uint8_t> EncodeDirectory(std::span<const DirectoryRecord> records);

// Walks a plain directory. Records must end exactly at plain.size() and every name needs its NUL inside.
// Names are lower-cased again with LowerName. Nothing is appended to records on failure.
PackResult ParseDirectory(std::span<const std::uint8_t> plain, std::vector<DirectoryRecord>& records);

// Compressed with the 64 KB window when that is strictly shorter, else the plain bytes; then scrambled with
// keyText. Returns the directory block; sets the trailer.
std::vector<std::uint8_t> BuildDirectoryBlock(std::span<const DirectoryRecord> records,
                                              std::string_view keyText, PackTrailer& trailer);

// The 8 trailer bytes.
std::array<std::uint8_t, kTrailerSize> EncodeTrailer(const PackTrailer& trailer);

} // namespace packvfs
