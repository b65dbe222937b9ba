// Host memory as it is inside the engine's process: host addresses are plain pointers.
#pragma once

#include "sparkbank/host_memory.h"

namespace sparkbank {

class DirectMemory final : public HostMemory {
  public:
    std::uint32_t load32(HostAddress at) override;
    void store32(HostAddress at, std::uint32_t value) override;
    void storeVertex(HostAddress vertex, float x, float y, float z, std::uint32_t argb) override;
    void storeQuad(const HostAddress (&vertex)[4], const float (&corner)[4][3], std::uint32_t argb) override;
    void prefetchQuad(const HostAddress (&vertex)[4]) override;
};

} // namespace sparkbank
