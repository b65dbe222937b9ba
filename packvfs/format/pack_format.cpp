/*
 * Implements the helpers that the pack writer and readers share: name case folding and name
 * checks, the one-byte block scrambling derived from an MD5 digest, the plain directory's encoding
 * and parsing, the directory block and the trailer. The writer builds records, turns them into a
 * directory block with BuildDirectoryBlock and appends EncodeTrailer's bytes. A reader goes the
 * other way and hands the unscrambled, decoded directory to ParseDirectory. Failures are
 * PackResult values, whose Message joins the status text, the entry and the detail.
 */
#include "packvfs/format/pack_format.h"

#include "packvfs/codec/jcalg1.h"
#include "packvfs/codec/le_bytes.h"
#include "packvfs/format/md5.h"

#include <cstring>

#ifndef PACKVFS_DIRECTORY_KEY
#error "PACKVFS_DIRECTORY_KEY must be defined by the build"
#endif

namespace packvfs {

// sizeof a string literal counts its NUL, so 9 means exactly 8 characters.
static_assert(sizeof(PACKVFS_DIRECTORY_KEY) == 9, "the directory key is 8 characters");

std::string_view DirectoryKey() {
    return PACKVFS_DIRECTORY_KEY;
}

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        const auto byte = static_cast<unsigned char>(c);
        // Each byte is folded on its own, so the result always has the name's length.
        if ((byte >= 0x41 && byte <= 0x5A) || (byte >= 0xC0 && byte <= 0xDE)) {
            c = static_cast<char>(byte + 0x20);
        }
    }
    return lower;
}

std::uint8_t ScrambleByte(std::string_view keyText) {
    const Md5Digest digest = Md5({reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size()});
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::uint8_t k = 0;
    // The first 15 of the 32 digits: all 7 full bytes plus the high nibble of the 8th.
    for (int digit = 0; digit < 15; ++digit) {
        // Digit d is the high nibble of byte d/2 when d is even, and its low nibble otherwise:
        // digit 14 is the high nibble of digest[7].
        const std::uint8_t byte = digest[digit / 2];
        // Each digit is XORed in as its ASCII character, not its numeric value.
        k ^= static_cast<std::uint8_t>(kHex[digit % 2 == 0 ? byte >> 4 : byte & 0x0F]);
    }
    return k;
}

void ScrambleBlock(std::span<std::uint8_t> block, std::uint8_t scrambleByte) {
    // Position 0 is never changed, which keeps a compressed block's "J" readable on disk.
    for (std::size_t i = block.size(); i > 1; --i) {
        // Blocks of zero or one byte come back unchanged.
        block[i - 1] ^= scrambleByte;
    }
}

void ScrambleBlock(std::span<std::uint8_t> block, std::string_view keyText) {
    ScrambleBlock(block, ScrambleByte(keyText));
}

const char* PackStatusText(PackStatus status) {
    switch (status) {
    case PackStatus::Ok:
        return "ok";
    case PackStatus::ReadError:
        return "cannot read the pack";
    case PackStatus::TruncatedTrailer:
        return "too short for a pack trailer";
    case PackStatus::BadTrailer:
        return "the trailer's directory sizes do not fit the file";
    case PackStatus::BadDirectoryBlock:
        return "the directory block does not decode";
    case PackStatus::RecordOverrun:
        return "a directory record runs past the end of the directory";
    case PackStatus::MissingNul:
        return "a directory name has no terminating NUL";
    case PackStatus::EmptyName:
        return "a directory record has an empty name";
    case PackStatus::BadName:
        return "a directory name cannot name a file";
    case PackStatus::BlockOutsideData:
        return "a block lies outside the data area";
    case PackStatus::InconsistentSizes:
        return "the entry's sizes do not match its block";
    case PackStatus::BadBlock:
        return "the entry's block is damaged";
    case PackStatus::OutOfMemory:
        return "not enough memory for a length given in the pack";
    case PackStatus::FolderUnreadable:
        return "cannot list the folder";
    case PackStatus::WriteError:
        return "cannot write the pack";
    }
    // Reached only for a value outside the enumerators, since the switch returns for each of them.
    return "unknown error";
}

std::string PackResult::Message() const {
    std::string message = PackStatusText(status);
    if (!entry.empty()) {
        // Example: BadBlock with entry "a.x" and detail "bad" gives: the entry's block is damaged
        // (entry "a.x"): bad.
        message += " (entry \"" + entry + "\")";
    }
    if (!detail.empty()) {
        message += ": " + detail;
    }
    return message;
}

const char* NameFault(std::string_view name) {
    if (name.size() > kMaxMatchableNameLength) {
        return "longer than any path a request can give";
    }
    std::size_t partStart = 0;
    // Running one step past the end with a pretend separator closes the last part, so "a\" ends in
    // an empty part while "a\b" passes.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char c = i < name.size() ? name[i] : '\\';
        if (c == '\\' || c == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty()) {
                return "an empty part";
            }
            if (part == "." || part == "..") {
                return "a \".\" or \"..\" part";
            }
            if (part.back() == '.' || part.back() == ' ') {
                return "a part ending in a dot or a space"; // Windows drops those from every request
            }
            partStart = i + 1;
        } else if (c == ':') {
            return "a ':'";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return "a control character";
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> EncodeDirectory(std::span<const DirectoryRecord> records) {
    std::size_t total = 0;
    for (const DirectoryRecord& record : records) {
        // Each record takes its 12 header bytes, its name and a NUL: a five-character name costs
        // 18 bytes.
        total += kRecordHeaderSize + record.name.size() + 1;
    }
    std::vector<std::uint8_t> plain(total);
    std::uint8_t* p = plain.data();
    for (const DirectoryRecord& record : records) {
        jcalg1::StoreLe32(p, record.storedSize);
        jcalg1::StoreLe32(p + 4, record.size);
        jcalg1::StoreLe32(p + 8, record.offset);
        p += kRecordHeaderSize;
        // Copies nothing for an empty name, which leaves just the header and the NUL.
        if (!record.name.empty()) {
            std::memcpy(p, record.name.data(), record.name.size());
        }
        p += record.name.size();
        *p++ = 0;
    }
    return plain;
}

PackResult ParseDirectory(std::span<const std::uint8_t> plain, std::vector<DirectoryRecord>& records) {
    std::vector<DirectoryRecord> parsed;
    std::size_t pos = 0;
    // An empty directory yields no records and Ok.
    while (pos < plain.size()) {
        if (plain.size() - pos < kRecordHeaderSize) {
            return {PackStatus::RecordOverrun, {}, "record at directory byte " + std::to_string(pos)};
        }
        DirectoryRecord record;
        record.storedSize = jcalg1::LoadLe32(plain.data() + pos);
        record.size = jcalg1::LoadLe32(plain.data() + pos + 4);
        record.offset = jcalg1::LoadLe32(plain.data() + pos + 8);
        const std::size_t nameStart = pos + kRecordHeaderSize;
        // The search runs to the directory's end, so a name may be any length here; the next
        // record starts right after its NUL.
        const void* nul = std::memchr(plain.data() + nameStart, 0, plain.size() - nameStart);
        if (nul == nullptr) {
            return {PackStatus::MissingNul, {}, "record at directory byte " + std::to_string(pos)};
        }
        const std::size_t nameEnd = static_cast<const std::uint8_t*>(nul) - plain.data();
        record.name = LowerName(
            std::string_view(reinterpret_cast<const char*>(plain.data()) + nameStart, nameEnd - nameStart));
        parsed.push_back(std::move(record));
        pos = nameEnd + 1;
    }
    records.insert(records.end(), std::make_move_iterator(parsed.begin()),
                   std::make_move_iterator(parsed.end()));
    return {};
}

std::vector<std::uint8_t> BuildDirectoryBlock(std::span<const DirectoryRecord> records,
                                              std::string_view keyText, PackTrailer& trailer) {
    std::vector<std::uint8_t> block = EncodeDirectory(records);
    // dirSize is the plain length whatever form is kept, so dirStoredSize == dirSize marks a
    // stored directory, as IsStored does for file records.
    trailer.dirSize = static_cast<std::uint32_t>(block.size());
    if (!block.empty()) {
        std::vector<std::uint8_t> compressed = jcalg1::Encode(block, kDirectoryWindow);
        // An empty encoder result is never kept.
        if (!compressed.empty() && compressed.size() < block.size()) {
            block = std::move(compressed);
        }
    }
    trailer.dirStoredSize = static_cast<std::uint32_t>(block.size());
    // Scrambling comes after compression, so a reader unscrambles before decoding.
    ScrambleBlock(block, keyText);
    return block;
}

std::array<std::uint8_t, kTrailerSize> EncodeTrailer(const PackTrailer& trailer) {
    std::array<std::uint8_t, kTrailerSize> bytes{};
    // dirSize fills bytes 0-3 and dirStoredSize fills bytes 4-7, both little-endian.
    jcalg1::StoreLe32(bytes.data(), trailer.dirSize);
    jcalg1::StoreLe32(bytes.data() + 4, trailer.dirStoredSize);
    return bytes;
}

} // namespace packvfs
