// Test doubles for the virtual-file core: real functions that record what reaches them, packs held in memory,
// and an error display that remembers its messages.
#pragma once

#include "packvfs/vfs/virtual_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace packvfs::testing {

struct RecordingRealFiles final : RealFileFunctions {
    std::vector<std::string> created;
    std::vector<FileHandle> read, seeked, typed, closed;
    std::uint32_t lastError = 0;
    FileHandle nextHandle = 0x1230;

    FileHandle CreateFileA(const char* name, std::uint32_t, std::uint32_t, void*, std::uint32_t,
                           std::uint32_t, FileHandle) override {
        created.emplace_back(name ? name : "<null>");
        return nextHandle;
    }
    std::uint32_t ReadFile(FileHandle h, void*, std::uint32_t, std::uint32_t* countRead, void*) override {
        read.push_back(h);
        if (countRead) {
            *countRead = 0;
        }
        return 1;
    }
    std::uint32_t SetFilePointer(FileHandle h, std::int32_t, std::int32_t*, std::uint32_t) override {
        seeked.push_back(h);
        return 42;
    }
    std::uint32_t GetFileType(FileHandle h) override {
        typed.push_back(h);
        return 3;
    }
    std::uint32_t CloseHandle(FileHandle h) override {
        closed.push_back(h);
        return 1;
    }
    void SetLastError(std::uint32_t code) override { lastError = code; }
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
        ++loads;
        if (std::find(unloadable.begin(), unloadable.end(), path) != unloadable.end()) {
            return false;
        }
        for (const auto& f : packs.at(path)) {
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

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace packvfs::testing
