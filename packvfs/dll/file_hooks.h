// Redirection of the host runtime's file-function slots (the redirection table, redirected_functions.h) to
// the virtual-file functions, and what they need from load to unload (kept in the library's state object,
// dll_state.h).
//
// Lifecycle: InstallFileHooks (at load) finds the host window and module, takes the real addresses, finds the
// slots (the five file functions by the data scan, the others in the import table) and points every slot it
// found at its replacement; RemoveFileHooks (at unload) writes the real addresses back into those same slots,
// each only while it still holds our replacement. A slot that was not found is never written.
#pragma once

#include "packvfs/vfs/virtual_files.h"

#include <cstdint>

namespace packvfs {

void InstallFileHooks();
void RemoveFileHooks();

// Unprotect, write the 32-bit value, put the previous protection back.
bool PatchImportSlot(std::uint32_t slot, std::uint32_t value);

// The mounted packs; null before InstallFileHooks and after RemoveFileHooks.
VirtualFileSystem* Vfs();

// The real function of a row of the redirection table (what its slot held before); 0 when the library is not
// loaded or the runtime does not import it.
std::uint32_t RealAddressOf(std::size_t row);
// The same, typed as the system function (null where the address is 0).
template <typename SystemFunction>
SystemFunction RealFunctionOf(std::size_t row) {
    return reinterpret_cast<SystemFunction>(static_cast<std::uintptr_t>(RealAddressOf(row)));
}

} // namespace packvfs
