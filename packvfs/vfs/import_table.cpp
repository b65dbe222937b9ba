#include "packvfs/vfs/import_table.h"

namespace packvfs {

namespace {

constexpr std::uint32_t kNtHeadersOffsetField = 0x3C; // e_lfanew in the DOS header
// In a PE32 image's NT headers: the import directory's entry (RVA, size) among the data directories.
constexpr std::uint32_t kImportDirectoryField = 0x80;
constexpr std::uint32_t kDescriptorSize = 20;
constexpr std::uint32_t kDescriptorNameTable = 0;  // OriginalFirstThunk
constexpr std::uint32_t kDescriptorDllName = 12;   // Name
constexpr std::uint32_t kDescriptorSlotTable = 16; // FirstThunk
constexpr std::uint32_t kImportByOrdinal = 0x80000000;
constexpr std::uint32_t kHintSize = 2;
// More than any real module has; they only bound the walk over damaged memory.
constexpr std::uint32_t kMaxDescriptors = 4096;
constexpr std::uint32_t kMaxFunctions = 65536;
constexpr std::uint32_t kMaxNameLength = 512;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Whether the NUL-terminated text at address equals expected (letter case ignored when asked).
bool TextEquals(const ModuleMemory& memory, std::uint32_t address, std::string_view expected,
                bool ignoreCase) {
    for (std::uint32_t i = 0; i <= expected.size() && i < kMaxNameLength; ++i) {
        std::uint32_t word = 0;
        if (!memory.ReadU32(address + i, word)) {
            // The last bytes of readable memory: a name ending there is cut short, so not equal.
            return false;
        }
        const char c = static_cast<char>(word & 0xFF);
        if (i == expected.size()) {
            return c == '\0';
        }
        if (ignoreCase ? Lower(c) != Lower(expected[i]) : c != expected[i]) {
            return false;
        }
    }
    return false;
}

std::uint32_t SlotInDescriptor(const ModuleMemory& memory, std::uint32_t moduleBase, std::uint32_t descriptor,
                               std::string_view functionName) {
    std::uint32_t nameTable = 0, slotTable = 0;
    if (!memory.ReadU32(descriptor + kDescriptorNameTable, nameTable) ||
        !memory.ReadU32(descriptor + kDescriptorSlotTable, slotTable) || nameTable == 0 || slotTable == 0) {
        return 0;
    }
    for (std::uint32_t i = 0; i < kMaxFunctions; ++i) {
        std::uint32_t entry = 0;
        if (!memory.ReadU32(moduleBase + nameTable + 4 * i, entry) || entry == 0) {
            return 0;
        }
        if (!(entry & kImportByOrdinal) &&
            TextEquals(memory, moduleBase + entry + kHintSize, functionName, false)) {
            return moduleBase + slotTable + 4 * i;
        }
    }
    return 0;
}

} // namespace

std::uint32_t FindImportSlot(const ModuleMemory& memory, std::uint32_t moduleBase, std::string_view dllName,
                             std::string_view functionName) {
    std::uint32_t ntOffset = 0, imports = 0;
    if (!memory.ReadU32(moduleBase + kNtHeadersOffsetField, ntOffset) ||
        !memory.ReadU32(moduleBase + ntOffset + kImportDirectoryField, imports) || imports == 0) {
        return 0;
    }
    for (std::uint32_t d = 0; d < kMaxDescriptors; ++d) {
        const std::uint32_t descriptor = moduleBase + imports + d * kDescriptorSize;
        std::uint32_t name = 0, slotTable = 0;
        if (!memory.ReadU32(descriptor + kDescriptorDllName, name) ||
            !memory.ReadU32(descriptor + kDescriptorSlotTable, slotTable) || (name == 0 && slotTable == 0)) {
            return 0; // the directory's end (an empty descriptor), or memory that is not there
        }
        if (TextEquals(memory, moduleBase + name, dllName, true)) {
            if (const std::uint32_t slot = SlotInDescriptor(memory, moduleBase, descriptor, functionName)) {
                return slot;
            }
        }
    }
    return 0;
}

} // namespace packvfs
