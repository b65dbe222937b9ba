// Writing packs: walks a folder tree depth-first, then compresses the files (several at once if asked) and
// writes their blocks in the walk's order, then the directory block and the trailer. The file system, the
// pack output and the progress display are interfaces, so the same walk serves the DLL (Windows calls, the
// file system's own listing order) and the tool (sorted names).
#pragma once

#include "packvfs/format/pack_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace packvfs {

struct FolderEntry {
    std::string name; // the entry's own name, no separator
    bool isFolder = false;
};

// What the writer needs of a file system. Paths are the system's own; folder paths end with Separator().
class PackFileSystem {
  public:
    virtual ~PackFileSystem() = default;
    // Appended to folder paths while walking ('\\' on Windows, '/' elsewhere). A trailing '\\' or '/' of the
    // folder to pack is accepted either way.
    virtual char Separator() const = 0;
    // Every entry of the folder, in the order they are to be packed; "." and ".." may be included (they are
    // skipped). False when the folder cannot be listed.
    virtual bool ListFolder(const std::string& folderPath, std::vector<FolderEntry>& entries) = 0;
    // The whole file; false when it cannot be opened or read.
    virtual bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) = 0;
};

// Where the pack's bytes go, in order.
class PackOutput {
  public:
    virtual ~PackOutput() = default;
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    // True when path names the pack being written, which is then left out of the pack.
    virtual bool IsOutputFile(const std::string& path) = 0;
};

// Progress of one pack creation (the DLL draws its picture from it).
class PackProgress {
  public:
    virtual ~PackProgress() = default;
    // A non-empty file is about to be packed: its full walked path and length.
    virtual void FileStarted(const std::string& walkedPath, std::uint32_t length) = 0;
    // The codec's progress on the current file (input bytes read, output bytes written), both capped at the
    // file's length. A stored file reports (length, length) once after any codec progress.
    virtual void Advance(std::uint32_t inputRead, std::uint32_t outputWritten) = 0;
};

// The compressor window of each level from 1 on, growing to the codec's largest; higher levels use the last.
inline constexpr std::array<std::uint32_t, 8> kLevelWindows = {2 * 1024,  4 * 1024,  8 * 1024,  16 * 1024,
                                                               32 * 1024, 40 * 1024, 56 * 1024, 64 * 1024};
static_assert(kLevelWindows.front() >= jcalg1::kMinWindow && kLevelWindows.back() == jcalg1::kMaxWindow,
              "the levels run up to the codec's largest window");
static_assert(std::ranges::is_sorted(kLevelWindows));
static_assert(kDirectoryWindow <= kLevelWindows.back(), "the directory window is one of the codec's");

// Compressor window of a level: 0 (stored) for level <= 0, else its entry of kLevelWindows.
std::uint32_t WindowForLevel(int level);

struct PackWriterOptions {
    int level = 9;
    std::string_view directoryKey = DirectoryKey();
    PackProgress* progress = nullptr;
    // Files compressed at once, each on its own thread; the pack's bytes do not depend on it. With 1
    // everything runs on the calling thread and progress follows the codec within each file; with more,
    // progress is reported once per file as it is written.
    unsigned jobs = 1;
};

enum class SkipReason {
    Unreadable,  // could not be opened or read
    NameTooLong, // its name would be longer than 255 bytes
    BadName,     // its name has a part readers refuse (NameFault): ':', a control character, "." or ".."
    PackItself,  // it is the pack being written
    TooLarge,    // its length or the data area would pass 2^31 - 1, or it does not fit in memory
};

struct SkippedFile {
    std::string walkedPath;
    SkipReason reason;
};

struct PackSummary {
    std::vector<DirectoryRecord> records; // the directory as written
    std::vector<SkippedFile> skipped;
    PackTrailer trailer;
};

// Packs folderPath into output. A file of length 0 gets a record (sizes 0, offset at the current data
// offset) and no block. Files that cannot be read, names over 255 bytes or that readers refuse, and the pack
// itself are left out.
// When the top folder cannot be listed a valid empty pack is still written and FolderUnreadable returned;
// WriteError when output refuses bytes (the output is then incomplete).
PackResult WritePack(PackFileSystem& fileSystem, std::string_view folderPath, PackOutput& output,
                     const PackWriterOptions& options, PackSummary* summary = nullptr);

} // namespace packvfs
