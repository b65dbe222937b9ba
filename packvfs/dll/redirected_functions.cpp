// Compile-time ties of the redirection table: the runtime's slot table has the table's order and types, and
// the found-file record of the virtual-file layer is laid out as Windows' own.
#include "packvfs/dll/redirected_functions.h"

#include "engine/runtime/runtime_file_slots.h"
#include "packvfs/vfs/file_functions.h"

#include <cstddef>

namespace packvfs {

namespace {

static_assert(sizeof(RuntimeFileSlots) == sizeof(std::uint32_t) * kScannedCount,
              "the runtime's slot table holds exactly the scanned functions");
static_assert(offsetof(RuntimeFileSlots, createFileA) == 4 * SlotOf("CreateFileA"));
static_assert(offsetof(RuntimeFileSlots, getFileType) == 4 * SlotOf("GetFileType"));
static_assert(offsetof(RuntimeFileSlots, closeHandle) == 4 * SlotOf("CloseHandle"));
static_assert(offsetof(RuntimeFileSlots, readFile) == 4 * SlotOf("ReadFile"));
static_assert(offsetof(RuntimeFileSlots, setFilePointer) == 4 * SlotOf("SetFilePointer"));
static_assert(std::is_same_v<decltype(RuntimeFileSlots::createFileA), decltype(&::CreateFileA)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::getFileType), decltype(&::GetFileType)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::closeHandle), decltype(&::CloseHandle)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::readFile), decltype(&::ReadFile)>);
static_assert(std::is_same_v<decltype(RuntimeFileSlots::setFilePointer), decltype(&::SetFilePointer)>);

static_assert(sizeof(FindData) == sizeof(WIN32_FIND_DATAA));
static_assert(offsetof(FindData, attributes) == offsetof(WIN32_FIND_DATAA, dwFileAttributes));
static_assert(offsetof(FindData, lastWriteTime) == offsetof(WIN32_FIND_DATAA, ftLastWriteTime));
static_assert(offsetof(FindData, sizeHigh) == offsetof(WIN32_FIND_DATAA, nFileSizeHigh));
static_assert(offsetof(FindData, sizeLow) == offsetof(WIN32_FIND_DATAA, nFileSizeLow));
static_assert(offsetof(FindData, name) == offsetof(WIN32_FIND_DATAA, cFileName));
static_assert(offsetof(FindData, alternateName) == offsetof(WIN32_FIND_DATAA, cAlternateFileName));

} // namespace

} // namespace packvfs
