/*
 * Loads a string resource into a fixed buffer.
 */
#include "saver/win32/resources.h"

#include <windows.h>

namespace saver::win32 {

std::string LoadStringResource(unsigned id) {
    char buffer[1024];
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    // Text longer than the buffer is truncated; zero length gives empty.
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace saver::win32
