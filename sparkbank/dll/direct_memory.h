// Host memory as it is inside the engine's process: host addresses are plain pointers.
#pragma once

#include "sparkbank/host_memory.h"

namespace sparkbank {

class DirectMemory final : public HostMemory {
  public:
    std::uint32_t load32(HostAddress at) override;
    void store32(HostAddress at, std::uint32_t value) override;
    void storeQuad(const HostAddress (&vertex)[4], const QuadOutput& quad) override;
    void paintQuad(const HostAddress (&vertex)[4], std::uint32_t argb) override;
    bool plainAddresses(std::uintptr_t& origin) const override {
        origin = 0;
        return true;
    }
};

} // namespace sparkbank
