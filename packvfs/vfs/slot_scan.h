// Finding the runtime's five file-function slots in its loaded image.
//
// The runtime keeps the addresses of its KERNEL32 file functions in its data. We look for them byte by byte
// (a slot need not be 4-aligned) in three 0x501-byte windows: from the image's BaseOfData, then from base +
// 0x100000, then from base + 0x103000, moving on only while a slot is still missing. A later match for the
// same function replaces an earlier one. A slot never found stays 0 and is never redirected.
#pragma once

#include <array>
#include <cstdint>

namespace packvfs {

// The five functions in the order their real addresses are taken.
enum FileFunction : std::size_t {
    KernelCreateFileA,
    KernelGetFileType,
    KernelCloseHandle,
    KernelReadFile,
    KernelSetFilePointer,
    FileFunctionCount
};

// The order in which slots are redirected and put back.
inline constexpr std::array<FileFunction, FileFunctionCount> kPatchOrder = {
    KernelCreateFileA, KernelSetFilePointer, KernelReadFile, KernelCloseHandle, KernelGetFileType};

inline constexpr std::uint32_t kScanWindowLength = 0x500; // inclusive: 0x501 positions per window
inline constexpr std::uint32_t kSecondWindowOffset = 0x100000;
inline constexpr std::uint32_t kThirdWindowOffset = 0x103000;

// Reads the host image's memory. False where the 4 bytes at address are not readable.
class ModuleMemory {
  public:
    virtual ~ModuleMemory() = default;
    virtual bool ReadU32(std::uint32_t address, std::uint32_t& value) const = 0;
};

using SlotAddresses = std::array<std::uint32_t, FileFunctionCount>; // 0: not found

SlotAddresses FindImportSlots(const ModuleMemory& memory, std::uint32_t moduleBase,
                              const std::array<std::uint32_t, FileFunctionCount>& realAddresses);

} // namespace packvfs
