#include "saver/win32/resources.h"

#include <windows.h>

namespace saver::win32 {

std::string LoadStringResource(unsigned id) {
    char buffer[1024];
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::optional<std::vector<std::uint8_t>> LoadDataResource(const std::string& name, const std::string& type,
                                                          HMODULE module) {
    if (module == nullptr) {
        module = GetModuleHandleA(nullptr);
    }
    HRSRC info = FindResourceA(module, name.c_str(), type.c_str());
    if (info == nullptr) {
        return std::nullopt;
    }
    HGLOBAL handle = LoadResource(module, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, info));
}

} // namespace saver::win32
