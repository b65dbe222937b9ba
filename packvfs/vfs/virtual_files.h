// Mounted packs, the five file operations that serve their files from memory, and the folder, attribute,
// copy, write and font calls that answer for them.
//
// Tables: packs are only ever appended (an index, once returned, always names the same pack); entries are
// appended per mount in directory order and removed per unmount.
//
// Requests: every call tidies its path once, as Windows does before it looks (request_path.h), and looks the
// tidied path up: it matches the earliest entry whose name the first 255 characters of the tidied path end
// with, case-folded, '/' taken as '\\'. The real function always gets the caller's own arguments.
//
// Loose and packed: a loose file at the tidied path whose last write is later than its pack file's wins over
// the packed one, for every call (open, attributes, listing, copy, font, .x); otherwise the pack wins. So
// what a program writes over a packed name is what it reads back, in this run and the next, while packs made
// after their loose copies still replace them.
//
// Writes: nothing is ever written into a pack. An open that writes (write access, or a disposition that
// truncates) of a name the packs serve first puts the packed bytes on disk at that path (an empty file where
// the open truncates anyway), then opens that real file; a create-new open of it fails as for an existing
// file. Any open that may create a file, and a copy, first makes on disk the packed folders its path needs
// that the disk lacks, so a folder the packs show exists for a write too.
//
// Streams: every open of a packed name is a stream of its own, with its own position, as two handles of a
// real file are. The entry's plain bytes are loaded once, by the first stream that needs them, shared by
// every stream of that entry and freed when the last of them is closed; a stream that holds them keeps them
// even if the pack becomes unreadable meanwhile. A stream stays bound to the pack it was opened from:
// removing a pack first loads the bytes of its open streams that have none yet (while the path still names
// that pack), and they keep reading them until closed; nothing of a removed pack is read from its path again,
// since by then it may name another pack (a load still running meanwhile takes the bytes loaded by the
// removal, or fails without an error display). Two loads of one stream at once end with one outcome: a
// failure never undoes a load that finished.
//
// Handles: a stream's handle is 65536 + 4n + 1 for the n-th open (n counted from 0, starting again only after
// about 2^29 opens, never on a handle still open). Real kernel handles are multiples of 4, so no real handle
// ever equals one of ours: a value counts as virtual only while this library has it handed out and not yet
// closed, and every other value (real handles of 65536 and above included) goes to the real function. A
// handle of ours used after it was closed, or of the wrong kind (a listing's in a read, a file's in a listing
// call), fails as Windows fails a handle it does not know (ERROR_INVALID_HANDLE) and never reaches the real
// function. A stream is read-only: a write to it fails (ERROR_ACCESS_DENIED), as to a file opened for
// reading.
//
// Folders: a packed name's leading folders are folders too (FolderIndex). The attribute query answers for
// packed files and folders whatever the disk says; a listing of a packed folder gives "." and "..", then its
// packed files and sub-folders and the real entries there, each name once (a packed name the first-mounted
// pack's), all in the order Windows lists a folder in (by the names' upper-case forms). Its packed names come
// from the tables alone: a pack that became unreadable still lists its names and shows no error. Nothing
// ever writes into a pack: a copy from a packed file writes only its target, and a packed font reaches the
// system from memory.
//
// Threads: every call may come from any thread. One lock guards the tables; it is never held while a real
// function, a pack read, the error display or a copy into the caller's buffer runs (a bad buffer then faults
// in the caller's thread and leaves the library usable), and a handle below 65536 (which can never be
// virtual) goes to the real function without taking it. Mounts and removals are serialised among themselves
// and build their new tables aside, so readers wait only for the final swap, and a mount that fails part-way
// (out of memory) leaves the tables exactly as they were.
#pragma once

#include "packvfs/packvfs.h"
#include "packvfs/vfs/entry_index.h"
#include "packvfs/vfs/file_functions.h"
#include "packvfs/vfs/folder_index.h"
#include "packvfs/vfs/pack_source.h"
#include "packvfs/vfs/request_path.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace packvfs {

inline constexpr std::uint32_t kVirtualHandleBase = 65536;
// The low two bits of every virtual handle: never those of a real kernel handle.
inline constexpr std::uint32_t kVirtualHandleTag = 1;
inline constexpr FileHandle kFirstVirtualHandle = kVirtualHandleBase + kVirtualHandleTag;
// The largest virtual handle: read as a signed 32-bit value, every virtual handle is positive.
inline constexpr FileHandle kLastVirtualHandle = 0x7FFFFFFF;

// The attributes a packed file reports: those the disk reports for a file written there.
inline constexpr std::uint32_t kPackedFileAttributes = kFileAttributeArchive;

// Only values of this form need a look at the tables; anything else is real.
inline bool HasVirtualForm(FileHandle handle) {
    return handle >= kVirtualHandleBase && handle <= kLastVirtualHandle && (handle & 3) == kVirtualHandleTag;
}

// Where the library shows its error messages (the host window display).
class ErrorDisplay {
  public:
    virtual ~ErrorDisplay() = default;
    virtual void ShowPackError(const std::string& message) = 0;
};

using FileBytes = std::vector<std::uint8_t>;

// Which pack answers a handle or a name (for the load report): a pack's index, kServingListing for a listing
// of a packed folder, or kServingNone when no pack does; size is the packed file's length.
inline constexpr std::int32_t kServingNone = -1;
inline constexpr std::int32_t kServingListing = -2;
struct PackServing {
    std::int32_t pack = kServingNone;
    std::uint32_t size = 0;
};

struct VfsEntry {
    std::string name; // LowerName of the record's name
    std::uint32_t pack = 0;
    std::uint32_t storedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::weak_ptr<const FileBytes> data; // the plain bytes while any stream holds them
    // Cleared when its pack is removed: the pack's path may name another pack by the time a stream of the
    // entry would load, so from then on only bytes already loaded are served.
    bool mounted = true;
    // Cleared when its pack's removal takes it out of the tables (guarded by the table lock): a lookup that
    // found it before then opens no stream on it, since the removal's loading of open streams may be past.
    bool inTables = true;
};

class VirtualFileSystem {
  public:
    VirtualFileSystem(RealFileFunctions& real, PackSource& packs, ErrorDisplay& display)
        : real_(real), packs_(packs), display_(display) {}

    // The pack's index, or kMountFailed (after the error display) when it cannot be opened, is damaged or
    // holds a name no request can match safely (NameFault); nothing of a refused pack is mounted.
    std::uint32_t InsertPack(const char* packPath);
    // Takes the pack's entries out of the lookup. Unknown or already removed indices change nothing.
    void RemovePack(std::uint32_t packIndex);

    // Opens a stream on the entry the tidied request is served from and returns its virtual handle, or 0 when
    // no packed name is served there.
    FileHandle FindEntry(const char* requestedPath);
    // Gives the stream its entry's plain bytes, loading them unless another stream holds them already: 1, or
    // 0 after the error display.
    std::uint32_t LoadEntryData(FileHandle handle);

    FileHandle CreateFileA(const char* name, std::uint32_t access, std::uint32_t share, void* security,
                           std::uint32_t disposition, std::uint32_t flags, FileHandle templateFile);
    std::uint32_t ReadFile(FileHandle handle, void* buffer, std::uint32_t count, std::uint32_t* countRead,
                           void* overlapped);
    std::uint32_t SetFilePointer(FileHandle handle, std::int32_t distance, std::int32_t* distanceHigh,
                                 std::uint32_t method);
    std::uint32_t GetFileType(FileHandle handle);
    std::uint32_t CloseHandle(FileHandle handle);
    std::uint32_t WriteFile(FileHandle handle, const void* buffer, std::uint32_t count,
                            std::uint32_t* countWritten);

    std::uint32_t GetFileAttributesA(const char* name);
    FileHandle FindFirstFileA(const char* pattern, FindData* found);
    std::uint32_t FindNextFileA(FileHandle handle, FindData* found);
    std::uint32_t FindClose(FileHandle handle);
    std::uint32_t CopyFileA(const char* source, const char* target, std::uint32_t failIfExists);
    // A packed font is handed to the system from memory and taken back by the matching removal, one
    // removal per addition, as with a font file.
    std::uint32_t AddFontResourceA(const char* name);
    std::uint32_t RemoveFontResourceA(const char* name);

    // The whole plain bytes of the packed file a path names, shared with its open streams, for a caller that
    // needs them at once. Null when no packed name matches (matched false) or the load failed (matched
    // true, after the error display).
    std::shared_ptr<const FileBytes> LoadPackedFile(const char* path, bool& matched);

    std::size_t PackCount() const;
    std::size_t EntryCount() const;
    // A copy of the entry at that position of the table.
    VfsEntry EntryAt(std::size_t position) const;
    bool IsVirtual(FileHandle handle) const;
    // The pack behind an open handle of ours, and the pack holding the file or folder a path names.
    PackServing ServingHandle(FileHandle handle) const;
    PackServing ServingName(const char* path);

  private:
    struct Stream {
        enum class Load { None, Loaded, Failed };
        std::shared_ptr<VfsEntry> entry;
        std::shared_ptr<const FileBytes> data; // set once loaded
        Load load = Load::None;
        std::int64_t position = 0; // may lie beyond size after a seek; never below 0
    };

    // One name of a listing: a real one (an index into Listing::real) or a packed one.
    struct Listed {
        std::uint32_t real = EntryIndex::kNone;
        std::string name;
        std::uint32_t attributes = 0;
        std::uint32_t size = 0;
        std::uint64_t packTime = 0; // a packed file's: its pack's write time
    };
    struct Listing {
        std::vector<Listed> names;
        std::vector<FindData> real;
        std::size_t next = 0;
    };

    // The entry's bytes: those another stream holds, else loaded from its pack; null after the error display,
    // or without it when the entry's pack was removed.
    std::shared_ptr<const FileBytes> SharedBytes(const std::shared_ptr<VfsEntry>& entry);
    // Bytes for every open stream of the pack that has none yet, read while its path still names it; the
    // mount lock is held, the table lock is not.
    struct Preloaded {
        std::shared_ptr<Stream> stream;
        std::shared_ptr<const FileBytes> data;
    };
    std::vector<Preloaded> PreloadOpenStreams(std::uint32_t packIndex);
    // The packed names a wildcard pattern lists in a tidied folder, or false when the packs hold no such
    // folder; the lock is held.
    bool PackedNames(std::string_view folder, std::string_view leaf, std::vector<Listed>& names) const;
    static void Fill(const Listing& listing, const Listed& listed, FindData& found);
    // The open listing of a handle, or null when the handle is not one of ours.
    std::shared_ptr<Listing> OpenListing(FileHandle handle) const;
    bool HandleInUse(FileHandle handle) const;
    // The open stream of a handle, or null when the handle is not one of ours.
    std::shared_ptr<Stream> OpenStream(FileHandle handle) const;
    // The next virtual handle not in use; the lock is held.
    FileHandle NextHandle();
    // Whether this library ever handed the handle out (it may be closed since, or of the other kind).
    bool HandedOut(FileHandle handle) const;
    // The failure of a call on a handle of ours that is closed or of the wrong kind: false for any other.
    bool FailsAsInvalid(FileHandle handle);
    // Loads the stream when nothing was loaded since it was opened; true when its data is loaded.
    bool EnsureLoaded(FileHandle handle, const std::shared_ptr<Stream>& stream);

    // The request tidied as Windows tidies it; every call looks its name up through this.
    std::string Tidied(const char* request);
    // The entry the packs serve for a tidied path: the earliest that matches, unless a loose file there was
    // written after its pack. Null when none.
    std::shared_ptr<VfsEntry> ServedEntry(const std::string& tidied);
    // A new stream on the entry and its handle; 0 for no entry, or for one that a removal took out of the
    // tables since it was looked up (the caller looks again).
    FileHandle OpenStreamOn(std::shared_ptr<VfsEntry> entry);
    // Writes all the bytes to a real file, a piece at a time; false when a write fails or falls short.
    bool WriteAll(FileHandle file, const FileBytes& bytes);
    // Puts the served entry's bytes (or none) on disk at the tidied path, for an open that writes to it.
    void PutOnDisk(const std::string& tidied, const std::shared_ptr<VfsEntry>& entry, bool withBytes);
    // Makes on disk the folders of a tidied folder path that only the packs hold.
    void MakePackedFolders(std::string_view folder);
    bool IsPackedFolder(std::string_view tidied) const;
    // After a real call on a tidied path failed: the error the disk would give if the packed folders were
    // there (a missing name inside a packed folder is not found, not a missing path; a packed folder
    // opened as a file is refused).
    void ErrorAsOnDisk(const std::string& tidied);

    RealFileFunctions& real_;
    PackSource& packs_;
    ErrorDisplay& display_;
    std::mutex mountMutex_;                          // held by InsertPack and RemovePack from start to end
    mutable std::mutex mutex_;                       // guards everything below
    std::vector<std::string> packPaths_;             // PackTable: paths exactly as passed
    std::vector<std::uint64_t> packTimes_;           // each pack file's last write time when it was mounted
    std::vector<std::shared_ptr<VfsEntry>> entries_; // EntryTable
    std::unordered_map<FileHandle, std::shared_ptr<Stream>> open_;
    std::unordered_map<FileHandle, std::shared_ptr<Listing>> listings_;
    // The font registrations of a path made while any of them was a memory font, by the whole folded path
    // (a removal finds its addition however the path is spelled, even after the pack was unmounted), latest
    // last: a memory font's token, or kDiskFont for one the real function registered from the disk.
    static constexpr std::uint32_t kDiskFont = 0;
    std::unordered_map<std::string, std::vector<std::uint32_t>> fonts_;
    EntryIndex index_;
    FolderIndex folders_;
    std::uint32_t nextOpen_ = 0;  // n of the next handle 65536 + 4n + 1
    bool handlesWrapped_ = false; // every handle of the virtual form has been handed out once
};

} // namespace packvfs
