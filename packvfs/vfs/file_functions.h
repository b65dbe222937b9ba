// The host runtime's file functions, as the virtual-file layer sees them: the five every file access uses,
// the folder, attribute and copy functions, and the font functions that take a file name.
//
// Handles are the 32-bit values the runtime passes around. The Windows binding forwards to the system; tests
// and benchmarks supply their own. Pointers are the caller's own memory, passed through untouched.
#pragma once

#include <cstdint>
#include <string>

namespace packvfs {

using FileHandle = std::uint32_t;

inline constexpr FileHandle kInvalidHandleValue = 0xFFFFFFFF;
inline constexpr std::uint32_t kInvalidSetFilePointer = 0xFFFFFFFF;
inline constexpr std::uint32_t kInvalidFileAttributes = 0xFFFFFFFF;
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;
inline constexpr std::uint32_t kFileAttributeArchive = 0x20;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorInvalidName = 123;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorNegativeSeek = 131;
inline constexpr std::uint32_t kFileTypeUnknown = 0;
inline constexpr std::uint32_t kFileTypeDisk = 1;
inline constexpr std::uint32_t kGenericRead = 0x80000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
inline constexpr std::uint32_t kGenericAll = 0x10000000;
inline constexpr std::uint32_t kFileWriteData = 0x2;
inline constexpr std::uint32_t kFileAppendData = 0x4;
inline constexpr std::uint32_t kCreateNew = 1;
inline constexpr std::uint32_t kCreateAlways = 2;
inline constexpr std::uint32_t kOpenExisting = 3;
inline constexpr std::uint32_t kOpenAlways = 4;
inline constexpr std::uint32_t kTruncateExisting = 5;

// A found file as the folder functions report it, laid out as Windows' WIN32_FIND_DATAA (the binding checks
// that at compile time), so the caller's own record is filled in place.
struct FindData {
    std::uint32_t attributes;
    std::uint32_t creationTime[2];
    std::uint32_t lastAccessTime[2];
    std::uint32_t lastWriteTime[2];
    std::uint32_t sizeHigh;
    std::uint32_t sizeLow;
    std::uint32_t reserved0;
    std::uint32_t reserved1;
    char name[260];
    char alternateName[14];
};

class RealFileFunctions {
  public:
    virtual ~RealFileFunctions() = default;
    virtual FileHandle CreateFileA(const char* name, std::uint32_t access, std::uint32_t share,
                                   void* security, std::uint32_t disposition, std::uint32_t flags,
                                   FileHandle templateFile) = 0;
    virtual std::uint32_t ReadFile(FileHandle handle, void* buffer, std::uint32_t count,
                                   std::uint32_t* countRead, void* overlapped) = 0;
    virtual std::uint32_t SetFilePointer(FileHandle handle, std::int32_t distance, std::int32_t* distanceHigh,
                                         std::uint32_t method) = 0;
    virtual std::uint32_t GetFileType(FileHandle handle) = 0;
    virtual std::uint32_t CloseHandle(FileHandle handle) = 0;
    // The thread's last-error code, set where a virtual call fails the way the real one would.
    virtual void SetLastError(std::uint32_t code) = 0;
    virtual std::uint32_t LastError() = 0;

    // What requests are resolved and ordered by: the process's current folder (a full path), a file's last
    // write time on disk (100 ns ticks since 1601; 0 when the name is no file there), and the folders a write
    // into a packed folder needs on disk. These are the system's own functions, never redirected ones.
    virtual std::string CurrentFolder() = 0;
    virtual std::uint64_t FileWriteTime(const char* name) = 0;
    virtual bool CreateFolder(const char* name) = 0;
    virtual bool RemoveFile(const char* name) = 0;

    // Folders, attributes and copies. The binding's versions of these are the runtime's own (its import
    // slots' values from before they were redirected), so the real answer is the one the runtime would have
    // had.
    virtual std::uint32_t GetFileAttributesA(const char* name) = 0;
    virtual FileHandle FindFirstFileA(const char* pattern, FindData* found) = 0;
    virtual std::uint32_t FindNextFileA(FileHandle handle, FindData* found) = 0;
    virtual std::uint32_t FindClose(FileHandle handle) = 0;
    virtual std::uint32_t CopyFileA(const char* source, const char* target, std::uint32_t failIfExists) = 0;
    // Writes to a real file.
    virtual std::uint32_t WriteFile(FileHandle handle, const void* buffer, std::uint32_t count,
                                    std::uint32_t* countWritten) = 0;

    // Fonts: the runtime's own file-name functions, and the system's fonts from memory (private to the
    // process). AddFontMemory gives a token for RemoveFontMemory, or 0 when the bytes are no font.
    virtual std::uint32_t AddFontResourceA(const char* name) = 0;
    virtual std::uint32_t RemoveFontResourceA(const char* name) = 0;
    virtual std::uint32_t AddFontMemory(const void* bytes, std::uint32_t size, std::uint32_t* fontsAdded) = 0;
    virtual std::uint32_t RemoveFontMemory(std::uint32_t token) = 0;
};

} // namespace packvfs
