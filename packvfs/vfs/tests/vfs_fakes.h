// Test doubles for the virtual-file core: real functions that record what reaches them, packs held in memory,
// and an error display that remembers its messages.
#pragma once

#include "packvfs/vfs/virtual_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace packvfs::testing {

// Builds a listing entry from zeroed storage. At most sizeof name - 1 characters are copied, so
// the name always ends in a zero and longer names are cut short.
inline FindData Found(const std::string& name, std::uint32_t attributes, std::uint32_t size = 0) {
    FindData found{};
    found.attributes = attributes;
    found.sizeLow = size;
    name.copy(found.name, sizeof found.name - 1);
    return found;
}

// A real folder tree in memory: listings by pattern, attributes by name; writes and fonts recorded.
struct RecordingRealFiles final : RealFileFunctions {
    // The per-call records below are appended in call order. A null name is recorded as "<null>".
    std::vector<std::string> created;
    std::vector<std::uint32_t> accesses, dispositions;
    std::vector<FileHandle> read, seeked, typed, closed;
    std::uint32_t lastError = 0;
    // Every CreateFileA returns this value. Setting it to kInvalidHandleValue makes each open fail
    // with openError.
    FileHandle nextHandle = 0x1230;
    std::map<std::string, std::vector<FindData>> listings; // by the exact pattern
    std::map<std::string, std::uint32_t> attributes;       // by the exact name
    std::vector<std::string> copied, fontFiles, removedFontFiles;
    std::string written;
    // AddFontMemory returns the list's size after appending, so token n sits at index n - 1.
    // Removal clears the string instead of erasing it, so later tokens keep their places; an
    // unknown token throws from at().
    std::vector<std::string> memoryFonts; // by token - 1; emptied when removed
    static constexpr FileHandle kFindHandle = 0x5550;
    // Only one search is live at a time. listing points at a map value, which stays valid while
    // that key is not erased. listed is the index of the next entry FindNextFileA hands out.
    const std::vector<FindData>* listing = nullptr;
    std::size_t listed = 0;

    std::string currentFolder = "C:\\Game";
    std::map<std::string, std::uint64_t>
        writeTimes; // files on disk by the exact name, with their write times
    std::vector<std::string> madeFolders, removedFiles;
    std::uint32_t openError = 0; // the error of a failed open (nextHandle kInvalidHandleValue)
    bool failWrites = false;

    FileHandle CreateFileA(const char* name, std::uint32_t access, std::uint32_t, void*,
                           std::uint32_t disposition, std::uint32_t, FileHandle) override {
        created.emplace_back(name ? name : "<null>");
        accesses.push_back(access);
        dispositions.push_back(disposition);
        if (nextHandle == kInvalidHandleValue) {
            lastError = openError;
        }
        return nextHandle;
    }
    // Always succeeds with 0 bytes read. Tests learn which handles fell through to the real
    // function from the read list, not from the data.
    std::uint32_t ReadFile(FileHandle h, void*, std::uint32_t, std::uint32_t* countRead, void*) override {
        read.push_back(h);
        if (countRead) {
            *countRead = 0;
        }
        return 1;
    }
    std::uint32_t SetFilePointer(FileHandle h, std::int32_t, std::int32_t*, std::uint32_t) override {
        seeked.push_back(h);
        // A fixed 42 lets a test tell a seek that reached the real function from a virtual one.
        return 42;
    }
    std::uint32_t GetFileType(FileHandle h) override {
        typed.push_back(h);
        // A fixed 3, which tests compare against to see a type query fall through.
        return 3;
    }
    std::uint32_t CloseHandle(FileHandle h) override {
        closed.push_back(h);
        return 1;
    }
    void SetLastError(std::uint32_t code) override { lastError = code; }
    std::uint32_t LastError() override { return lastError; }
    std::string CurrentFolder() override { return currentFolder; }
    std::uint64_t FileWriteTime(const char* name) override {
        auto it = writeTimes.find(name);
        // Names without a recorded time give 0. A test sets 1 to make the loose file count as
        // written later than its pack.
        return it == writeTimes.end() ? 0 : it->second;
    }
    bool CreateFolder(const char* name) override {
        madeFolders.emplace_back(name);
        // The new folder is recorded as a directory, so later attribute queries find it. Tests
        // erase it again to start the next case afresh.
        attributes[name] = kFileAttributeDirectory;
        return true;
    }
    bool RemoveFile(const char* name) override {
        removedFiles.emplace_back(name);
        return true;
    }

    std::uint32_t GetFileAttributesA(const char* name) override {
        auto it = attributes.find(name ? name : "");
        return it == attributes.end() ? kInvalidFileAttributes : it->second;
    }
    FileHandle FindFirstFileA(const char* pattern, FindData* found) override {
        auto it = listings.find(pattern ? pattern : "");
        if (it == listings.end() || it->second.empty()) {
            lastError = kErrorFileNotFound;
            return kInvalidHandleValue;
        }
        listing = &it->second;
        // The first entry is returned here, so the next FindNextFileA starts at index 1.
        listed = 1;
        *found = it->second.front();
        return kFindHandle;
    }
    std::uint32_t FindNextFileA(FileHandle h, FindData* found) override {
        if (h != kFindHandle || !listing || listed >= listing->size()) {
            // A handle other than kFindHandle reports an invalid handle. Running past the last
            // entry reports that there are no more files.
            lastError = h == kFindHandle ? kErrorNoMoreFiles : kErrorInvalidHandle;
            return 0;
        }
        *found = (*listing)[listed++];
        return 1;
    }
    std::uint32_t FindClose(FileHandle h) override {
        // Shares the closed list with CloseHandle, so tests see any close that reached the real
        // side.
        closed.push_back(h);
        listing = nullptr;
        return 1;
    }
    std::uint32_t CopyFileA(const char* source, const char*, std::uint32_t) override {
        copied.emplace_back(source);
        return 1;
    }
    std::uint32_t WriteFile(FileHandle, const void* buffer, std::uint32_t count,
                            std::uint32_t* countWritten) override {
        // countWritten is written without a null check in both branches, so callers must pass it.
        if (failWrites) {
            *countWritten = 0;
            lastError = 112; // the disk is full
            return 0;
        }
        written.append(static_cast<const char*>(buffer), count);
        *countWritten = count;
        return 1;
    }
    std::uint32_t AddFontResourceA(const char* name) override {
        fontFiles.emplace_back(name);
        return 1;
    }
    std::uint32_t RemoveFontResourceA(const char* name) override {
        removedFontFiles.emplace_back(name);
        return 1;
    }
    std::uint32_t AddFontMemory(const void* bytes, std::uint32_t size, std::uint32_t* fontsAdded) override {
        memoryFonts.emplace_back(static_cast<const char*>(bytes), size);
        *fontsAdded = 1;
        return static_cast<std::uint32_t>(memoryFonts.size());
    }
    std::uint32_t RemoveFontMemory(std::uint32_t token) override {
        memoryFonts.at(token - 1).clear();
        return 1;
    }
};

struct MemoryFile {
    std::string name; // as recorded in the directory
    std::vector<std::uint8_t> bytes;
};

// Packs by path. Entry data is served by (path, name); a pack can be marked damaged or its blocks unloadable.
struct MemoryPacks final : PackSource {
    std::map<std::string, std::vector<MemoryFile>> packs;
    std::map<std::string, MountStatus> broken;
    std::vector<std::string> unloadable;
    int loads = 0;

    // A broken entry takes precedence over a stored pack. Records are laid end to end: for
    // one.pak, a.txt gets offset 0 with size 5, Pic.BMP offset 5 with size 100, and empty.txt
    // offset 105 with size 0.
    MountStatus ReadDirectory(const std::string& path, std::vector<DirectoryRecord>& records) override {
        if (auto it = broken.find(path); it != broken.end()) {
            return it->second;
        }
        auto it = packs.find(path);
        if (it == packs.end()) {
            return MountStatus::CannotOpen;
        }
        std::uint32_t offset = 0;
        for (const auto& f : it->second) {
            const auto n = static_cast<std::uint32_t>(f.bytes.size());
            records.push_back({n, n, offset, f.name});
            offset += n;
        }
        return MountStatus::Ok;
    }
    bool LoadEntry(const std::string& path, const DirectoryRecord& record,
                   std::vector<std::uint8_t>& data) override {
        // Counts every call, including those that fail, so tests can check that bytes are loaded
        // once.
        ++loads;
        if (std::find(unloadable.begin(), unloadable.end(), path) != unloadable.end()) {
            return false;
        }
        for (const auto& f : packs.at(path)) {
            // Only the stored name is lowered before comparing, so this finds an entry only when
            // record.name is already in lower case. packs.at throws for a path never stored.
            if (LowerName(f.name) == record.name) {
                data = f.bytes;
                return true;
            }
        }
        return false;
    }
};

struct RecordingDisplay final : ErrorDisplay {
    std::vector<std::string> messages;
    void ShowPackError(const std::string& message) override { messages.push_back(message); }
};

// Copies the text's characters without a terminating zero.
inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace packvfs::testing
