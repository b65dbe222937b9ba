/*
 * Defines the library's single state object and the accessor that returns it.
 */
#include "packvfs/dll/dll_state.h"

namespace packvfs {

namespace {
DllState dllState;
}

DllState& Dll() {
    return dllState;
}

} // namespace packvfs
