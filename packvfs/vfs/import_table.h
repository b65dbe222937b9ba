// Finding one import slot of a loaded 32-bit module by name: the import directory names each DLL the module
// imports from, and for each of its functions an entry of the name table beside the slot (import address
// table) the module calls through. Functions imported by ordinal, DLLs without a name table, and anything
// that lies outside readable memory are passed over; the walk is bounded, so a damaged image cannot keep it
// going.
#pragma once

#include "packvfs/vfs/slot_scan.h"

#include <cstdint>
#include <string_view>

namespace packvfs {

// The address of the slot through which the module at moduleBase calls dllName!functionName (the DLL's name
// in any letter case), or 0 when it does not import it by name.
std::uint32_t FindImportSlot(const ModuleMemory& memory, std::uint32_t moduleBase, std::string_view dllName,
                             std::string_view functionName);

} // namespace packvfs
