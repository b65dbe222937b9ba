// The bytes of a module's resource, as the system keeps them mapped for the module's lifetime.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace win32_gdi {

// Resource name of type in module (nullptr: the program); nothing when it is missing or cannot be loaded.
inline std::optional<std::span<const std::uint8_t>> ResourceBytes(HMODULE module, const char* name,
                                                                  const char* type) {
    HRSRC found = FindResourceA(module, name, type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>{static_cast<const std::uint8_t*>(data),
                                         static_cast<std::size_t>(SizeofResource(module, found))};
}

} // namespace win32_gdi
