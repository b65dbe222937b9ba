// Bytes that end right where an unreadable page begins, so a decoder reading even one byte past them stops
// the test with an access fault instead of reading whatever the heap holds there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace jcalg1::testing {

class PageGuardedBytes {
  public:
    explicit PageGuardedBytes(std::span<const std::uint8_t> bytes) {
#if defined(_WIN32)
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
#else
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
        span_ = (bytes.size() + page_ - 1) / page_ * page_ + page_;
#if defined(_WIN32)
        base_ = static_cast<std::uint8_t*>(
            VirtualAlloc(nullptr, span_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + span_ - page_, page_, PAGE_NOACCESS, &old);
#else
        base_ = static_cast<std::uint8_t*>(
            mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + span_ - page_, page_, PROT_NONE);
#endif
        data_ = base_ + span_ - page_ - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    ~PageGuardedBytes() {
#if defined(_WIN32)
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, span_);
#endif
    }
    PageGuardedBytes(const PageGuardedBytes&) = delete;
    PageGuardedBytes& operator=(const PageGuardedBytes&) = delete;

    std::span<const std::uint8_t> Span() const { return {data_, size_}; }

  private:
    std::size_t page_ = 0;
    std::size_t span_ = 0;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace jcalg1::testing
