// Host memory as one stretch of bytes in this process, host address a at byte a - base: for hosts that lay
// the engine's objects out themselves (the native engine, the particle designer's page, the benchmark). The
// library's writes go straight into the bytes, as the DLL's go into real memory; an address outside the
// stretch throws std::out_of_range.
#pragma once

#include "sparkbank/core/host_memory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sparkbank {

class FlatMemory : public HostMemory {
  public:
    FlatMemory(HostAddress base, std::size_t bytes) : base_(base), bytes_(bytes) {}

    // The stretch made bytes long again, every byte 0 (std::bad_alloc when that much cannot be had).
    void Reset(std::size_t bytes) { bytes_.assign(bytes, 0); }

    HostAddress Base() const { return base_; }
    std::size_t Size() const { return bytes_.size(); }
    std::uint8_t* Data() { return bytes_.data(); }
    const std::uint8_t* Data() const { return bytes_.data(); }
    // The bytes from host address at on, length of them inside the stretch.
    std::uint8_t* At(HostAddress at, std::size_t length);

    std::uint32_t Load32(HostAddress at) override;
    void Store32(HostAddress at, std::uint32_t value) override;
    void StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) override;
    void PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) override;
    bool PlainAddresses(std::uintptr_t& origin) const override;

  private:
    std::uintptr_t Origin() const { return reinterpret_cast<std::uintptr_t>(bytes_.data()) - base_; }

    HostAddress base_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace sparkbank
