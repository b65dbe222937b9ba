// The five file functions of the host runtime, as the virtual-file layer sees them.
//
// Handles are the 32-bit values the runtime passes around. The Windows binding forwards to KERNEL32; tests
// and benchmarks supply their own. Pointers are the caller's own memory, passed through untouched.
#pragma once

#include <cstdint>

namespace packvfs {

using FileHandle = std::uint32_t;

inline constexpr std::uint32_t kInvalidSetFilePointer = 0xFFFFFFFF;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorNegativeSeek = 131;
inline constexpr std::uint32_t kFileTypeUnknown = 0;
inline constexpr std::uint32_t kFileTypeDisk = 1;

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
};

} // namespace packvfs
