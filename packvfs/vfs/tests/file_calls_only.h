// Real file functions for test doubles and benchmarks that serve only the five file calls: every folder,
// attribute, copy, write and font call finds nothing or fails, as on a system that has no such file.
#pragma once

#include "packvfs/vfs/file_functions.h"

namespace packvfs::testing {

struct FileCallsOnly : RealFileFunctions {
    void SetLastError(std::uint32_t) override {}
    std::uint32_t LastError() override { return 0; }
    std::string CurrentFolder() override { return "C:\\"; }
    std::uint64_t FileWriteTime(const char*) override { return 0; }
    bool CreateFolder(const char*) override { return false; }
    bool RemoveFile(const char*) override { return false; }
    std::uint32_t GetFileAttributesA(const char*) override { return kInvalidFileAttributes; }
    FileHandle FindFirstFileA(const char*, FindData*) override { return kInvalidHandleValue; }
    std::uint32_t FindNextFileA(FileHandle, FindData*) override { return 0; }
    std::uint32_t FindClose(FileHandle) override { return 0; }
    std::uint32_t CopyFileA(const char*, const char*, std::uint32_t) override { return 0; }
    std::uint32_t WriteFile(FileHandle, const void*, std::uint32_t, std::uint32_t*) override { return 0; }
    std::uint32_t AddFontResourceA(const char*) override { return 0; }
    std::uint32_t RemoveFontResourceA(const char*) override { return 0; }
    std::uint32_t AddFontMemory(const void*, std::uint32_t, std::uint32_t*) override { return 0; }
    std::uint32_t RemoveFontMemory(std::uint32_t) override { return 0; }
};

} // namespace packvfs::testing
