// Owners for the GDI objects our windows and displays make (fonts, brushes, bitmaps, regions, memory device
// contexts): each deletes its object once, whatever path leaves the scope. Shared by every Windows binding
// that draws.
#pragma once

#include <windows.h>

#include <utility>

namespace win32_gdi {

template <typename Handle>
class GdiHandle {
  public:
    GdiHandle() = default;
    explicit GdiHandle(Handle handle) : handle_(handle) {}
    ~GdiHandle() { Reset(); }
    GdiHandle(GdiHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiHandle& operator=(GdiHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.handle_, nullptr));
        }
        return *this;
    }
    GdiHandle(const GdiHandle&) = delete;
    GdiHandle& operator=(const GdiHandle&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Deletes the object held and takes the new one.
    void Reset(Handle handle = nullptr) {
        if (handle_ != nullptr) {
            DeleteObject(handle_);
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = nullptr;
};

using FontHandle = GdiHandle<HFONT>;
using BrushHandle = GdiHandle<HBRUSH>;
using BitmapHandle = GdiHandle<HBITMAP>;
using RegionHandle = GdiHandle<HRGN>;

// A memory device context, deleted on destruction, with the selections made through Select put back first.
class MemoryDc {
  public:
    explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDc(HDC compatibleWith, HGDIOBJ selected) : MemoryDc(compatibleWith) { Select(selected); }
    ~MemoryDc() {
        if (dc_ != nullptr) {
            if (firstSelected_ != nullptr) {
                SelectObject(dc_, firstSelected_);
            }
            DeleteDC(dc_);
        }
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC Get() const { return dc_; }
    void Select(HGDIOBJ object) {
        if (dc_ == nullptr || object == nullptr) {
            return;
        }
        HGDIOBJ previous = SelectObject(dc_, object);
        if (firstSelected_ == nullptr) {
            firstSelected_ = previous;
        }
    }

  private:
    HDC dc_;
    HGDIOBJ firstSelected_ = nullptr;
};

} // namespace win32_gdi
