// Compile-time ties of the redirection table: its scanned rows are the host runtime's slot table, in the
// order the library's contract gives it, and the found-file record of the virtual-file layer is laid out as
// Windows' own.
#include "packvfs/dll/redirected_functions.h"

#include "packvfs/packvfs.h"
#include "packvfs/vfs/file_functions.h"

#include <cstddef>

namespace packvfs {

namespace {

consteval bool ScannedRowsInSlotOrder() {
    if (kScannedCount != kRuntimeFileSlotOrder.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScannedCount; ++i) {
        if (kRedirectedFunctions[i].name != kRuntimeFileSlotOrder[i]) {
            return false;
        }
    }
    return true;
}
static_assert(ScannedRowsInSlotOrder(), "the scanned rows are the runtime's slot table, in its order");

static_assert(sizeof(FindData) == sizeof(WIN32_FIND_DATAA));
static_assert(offsetof(FindData, attributes) == offsetof(WIN32_FIND_DATAA, dwFileAttributes));
static_assert(offsetof(FindData, lastWriteTime) == offsetof(WIN32_FIND_DATAA, ftLastWriteTime));
static_assert(offsetof(FindData, sizeHigh) == offsetof(WIN32_FIND_DATAA, nFileSizeHigh));
static_assert(offsetof(FindData, sizeLow) == offsetof(WIN32_FIND_DATAA, nFileSizeLow));
static_assert(offsetof(FindData, name) == offsetof(WIN32_FIND_DATAA, cFileName));
static_assert(offsetof(FindData, alternateName) == offsetof(WIN32_FIND_DATAA, cAlternateFileName));

} // namespace

} // namespace packvfs
