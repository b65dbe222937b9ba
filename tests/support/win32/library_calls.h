// What a test needs to call a DLL as its host does: the exports looked up by name, and memory passed as the
// 32-bit addresses the exports take.
#pragma once

#include <windows.h>

#include <cstdint>

namespace test_support {

// The export `name` of a loaded module as the function type F, or null when the module lacks it.
template <class F>
F ExportOf(HMODULE module, const char* name) {
    // Through void*: FARPROC is a catch-all function type that each export is cast back from.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The address of memory of this (32-bit) process as the word the exports take.
inline std::uint32_t Address(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace test_support
