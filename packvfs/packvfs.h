// packvfs.dll as its host sees it: the three exports and their results. The DLL's definitions, the demo
// engine's loader and the tests all include this header, so a change to an argument list or a result shows at
// compile time everywhere it is relied on.
//
// Calling convention: every export is __stdcall (the callee removes the arguments), exported undecorated
// (packvfs/dll/packvfs.def); every argument and result is one 32-bit word, texts the addresses of
// NUL-terminated single-byte strings.
//
// Loading the library redirects the host runtime's five file functions (CreateFileA, ReadFile,
// SetFilePointer, GetFileType, CloseHandle), and its folder, attribute, copy, write, font and .x-file
// functions where it imports them (packvfs/dll/redirected_functions.h), to the mounted packs; unloading it
// puts them back. There is no start-up or shut-down export.
//
// Ownership: the host owns its texts and its read buffers; the library copies what it keeps, and owns its
// tables and the files' loaded data, which it frees itself.
//
// Failures: no export validates its arguments or throws. A pack that cannot be opened is reported on the
// host's window (an error picture, held until Enter or Escape, after which the window is asked to close);
// pack creation reports nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#if defined(_WIN32)
#define PACKVFS_CALL __stdcall
#else
#define PACKVFS_CALL
#endif

namespace packvfs {

// PACK_InsertPackFileToVFS's result when the pack could not be mounted.
inline constexpr std::uint32_t kMountFailed = 0xFFFFFF;
// What PACK_CreatePackFile and PACK_RemovePackFileFromVFS always return.
inline constexpr std::uint32_t kPackDone = 0;

// The host runtime keeps the addresses of its five file functions in one table at the start of its data, in
// this order, one 32-bit slot each: that is where the library finds and redirects them.
inline constexpr std::array<std::string_view, 5> kRuntimeFileSlotOrder = {
    "CreateFileA", "GetFileType", "CloseHandle", "ReadFile", "SetFilePointer"};

} // namespace packvfs

extern "C" {

// Packs the folder tree at folderPath (with or without a trailing "\") into the file packPath, created or
// emptied. level 0 or less stores the files; 1 to 8 choose the compressor's window, from 2 KB to 64 KB; above
// 8 acts as 8. showProgress other than 0 draws the progress picture on the host's window. Returns kPackDone;
// a pack that could not be finished is deleted rather than left without its directory.
std::uint32_t PACKVFS_CALL PACK_CreatePackFile(const char* packPath, const char* folderPath,
                                               std::int32_t level, std::int32_t showProgress);
// Mounts the pack: the runtime then finds its files by the end of their paths. Returns the pack's index (from
// 0, never handed out again), or kMountFailed after the error display.
std::uint32_t PACKVFS_CALL PACK_InsertPackFileToVFS(const char* packPath);
// Takes the pack's files out of the lookup; unknown or already removed indices change nothing. Returns
// kPackDone.
std::uint32_t PACKVFS_CALL PACK_RemovePackFileFromVFS(std::uint32_t packIndex);

} // extern "C"

namespace packvfs {

// The exports as a host that looks them up by name holds them.
using CreatePackFileFunction = decltype(&PACK_CreatePackFile);
using InsertPackFileFunction = decltype(&PACK_InsertPackFileToVFS);
using RemovePackFileFunction = decltype(&PACK_RemovePackFileFromVFS);

inline constexpr const char* kCreatePackFileName = "PACK_CreatePackFile";
inline constexpr const char* kInsertPackFileName = "PACK_InsertPackFileToVFS";
inline constexpr const char* kRemovePackFileName = "PACK_RemovePackFileFromVFS";

} // namespace packvfs
