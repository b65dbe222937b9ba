// Finding the runtime's five file-function slots in its loaded image (the functions and their order are the
// redirection table's, packvfs/dll/redirected_functions.h).
//
// The runtime keeps the addresses of its KERNEL32 file functions in its data. We look for them byte by byte
// (a slot need not be 4-aligned) in three 0x501-byte windows: from the image's BaseOfData, then from base +
// 0x100000, then from base + 0x103000, moving on only while a slot is still missing. A later match for the
// same function replaces an earlier one. A slot never found stays 0 and is never redirected.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace packvfs {

inline constexpr std::uint32_t kScanWindowLength = 0x500; // inclusive: 0x501 positions per window
inline constexpr std::uint32_t kSecondWindowOffset = 0x100000;
inline constexpr std::uint32_t kThirdWindowOffset = 0x103000;

// Reads the host image's memory. False where the 4 bytes at address are not readable.
class ModuleMemory {
  public:
    virtual ~ModuleMemory() = default;
    virtual bool ReadU32(std::uint32_t address, std::uint32_t& value) const = 0;
};

// One slot address per real address, in the same order; 0 where that function's slot was not found.
using SlotAddresses = std::vector<std::uint32_t>;

SlotAddresses FindImportSlots(const ModuleMemory& memory, std::uint32_t moduleBase,
                              std::span<const std::uint32_t> realAddresses);

} // namespace packvfs
