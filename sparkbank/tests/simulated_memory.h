// A 32-bit address space for native tests: mapped regions at fixed addresses, spaced apart by unmapped gaps.
// Any access that is not wholly inside a mapped region is counted as a fault instead of touching anything,
// and addresses of unmapped regions are never reused, so a write through a stale address is caught too.
#pragma once

#include "sparkbank/core/host_memory.h"

#include <cstdint>
#include <map>
#include <vector>

namespace sparkbank::testing {

class SimulatedMemory final : public HostMemory {
  public:
    HostAddress Map(std::uint32_t size, std::uint8_t fill = 0);
    void Unmap(HostAddress base);
    // Test access to mapped bytes; nullptr when [at, at + length) is not mapped.
    std::uint8_t* Bytes(HostAddress at, std::uint32_t length);

    std::uint32_t Load32(HostAddress at) override;
    void Store32(HostAddress at, std::uint32_t value) override;

    std::size_t Faults() const { return faults_; }
    std::size_t Stores() const { return stores_; }
    std::size_t Loads() const { return loads_; }

  private:
    std::map<HostAddress, std::vector<std::uint8_t>> regions_;
    HostAddress next_ = 0x00100000;
    std::size_t faults_ = 0;
    std::size_t stores_ = 0;
    std::size_t loads_ = 0;
};

} // namespace sparkbank::testing
