// Small owners for the GDI objects the displays create, so every exit path releases them.
#pragma once

#include <windows.h>

namespace packvfs {

class GdiObject {
  public:
    explicit GdiObject(HGDIOBJ object = nullptr) : object_(object) {}
    ~GdiObject() {
        if (object_) {
            DeleteObject(object_);
        }
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    HGDIOBJ object_;
};

// A memory context with one object selected into it; the previous selection is put back on destruction.
class MemoryDc {
  public:
    MemoryDc(HDC compatibleWith, HGDIOBJ selected) : dc_(CreateCompatibleDC(compatibleWith)) {
        previous_ = dc_ && selected ? SelectObject(dc_, selected) : nullptr;
    }
    ~MemoryDc() {
        if (dc_) {
            if (previous_) {
                SelectObject(dc_, previous_);
            }
            DeleteDC(dc_);
        }
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Get() const { return dc_; }

  private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

} // namespace packvfs
