// Host memory as it is inside the engine's process: host addresses are plain pointers.
#pragma once

#include "sparkbank/core/host_memory.h"

namespace sparkbank {

class DirectMemory final : public HostMemory {
  public:
    std::uint32_t Load32(HostAddress at) override;
    void Store32(HostAddress at, std::uint32_t value) override;
    void StoreQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) override;
    void PaintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) override;
    bool PlainAddresses(std::uintptr_t& origin) const override {
        origin = 0;
        return true;
    }
};

} // namespace sparkbank
