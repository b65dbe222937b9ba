// The load report: one record per redirected file call of a program, as text with one line per call, so that
// a programmer can read it and the pack tool and the replay benchmark can take it apart again.
//
// A report is a header line, a line naming the columns, then one line per call, tab separated:
//
//   start_ns  took_ns  call  served  result  detail  asked  bytes  handle  name
//
// start_ns: when the call began, in nanoseconds since the report began; took_ns: how long it spent in the
// library (the real function included). served: "pack N" (N the pack's index), "packs" (a listing made from
// the packs), or "disk". result: "ok" or "failed". detail: "r" or "w" for an open (read only, or for writing
// or creating), the move method 0, 1 or 2 of a seek, else "-". asked: the bytes a read or write asked for, or
// a seek's distance. bytes: the bytes read, written or copied, the bytes a packed file holds for an open or a
// type query of one, the new position of a seek. handle: the handle given or taken. name: the name as asked,
// or the name its handle was opened with; always last, so it may hold blanks.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace packvfs {

// Named as the system functions they stand for (the "A" forms: the plain names are macros of <windows.h>).
enum class LoadCall : std::uint8_t {
    CreateFileA,
    ReadFile,
    SetFilePointer,
    GetFileType,
    CloseHandle,
    WriteFile,
    GetFileAttributesA,
    FindFirstFileA,
    FindNextFileA,
    FindClose,
    CopyFileA,
    AddFontResourceA,
    RemoveFontResourceA,
    XFileLoad, // a .x mesh opened by name through the DirectX file library
};

// The calls' names in the report, in the order of LoadCall.
inline constexpr std::array<std::string_view, 14> kLoadCallNames = {
    "CreateFileA", "ReadFile",           "SetFilePointer",      "GetFileType",   "CloseHandle",
    "WriteFile",   "GetFileAttributesA", "FindFirstFileA",      "FindNextFileA", "FindClose",
    "CopyFileA",   "AddFontResourceA",   "RemoveFontResourceA", "XFileLoad"};

std::string_view LoadCallName(LoadCall call);
std::optional<LoadCall> LoadCallByName(std::string_view name);

// Who answered a call: a pack's index (0 and above) or one of these.
inline constexpr std::int32_t kServedByDisk = -1;
inline constexpr std::int32_t kServedByPacks = -2; // a listing of a packed folder

struct LoadRecord {
    std::uint64_t startNs = 0;
    std::uint64_t tookNs = 0;
    LoadCall call = LoadCall::CreateFileA;
    std::int32_t servedBy = kServedByDisk;
    bool ok = true;
    char detail = '-';
    std::int64_t asked = 0;
    std::uint64_t bytes = 0;
    std::uint32_t handle = 0;
    std::string name;

    bool operator==(const LoadRecord&) const = default;
};

inline constexpr std::string_view kLoadReportHeader = "# packvfs load report 1\n"
                                                      "# start_ns\ttook_ns\tcall\tserved\tresult\tdetail\t"
                                                      "asked\tbytes\thandle\tname\n";

// Appends the record's line, newline included. Tabs and line breaks inside a name become blanks, so a line
// always reads back as one record.
void AppendLoadRecord(const LoadRecord& record, std::string& out);
// One line (without its newline) back into a record; false for a line that is no record.
bool ParseLoadRecord(std::string_view line, LoadRecord& record);

struct LoadReport {
    std::vector<LoadRecord> records;
};
// Reads a whole report: comment lines ('#') and empty lines are skipped. False, with the line's number in
// error, at the first line that is no record.
bool ReadLoadReport(std::istream& in, LoadReport& report, std::string& error);

// An open, or a call that reads a whole file by its name (a .x mesh, a font, a copy's source).
bool OpensByName(const LoadRecord& record);
// The file each name the report opens stands for, as a case-folded name ('/' taken as '\\'). The runtime
// opens some files both by the name the program gave and by that name made absolute against the current
// folder: an absolute name stands for the longest relative name opened in the report that it ends with (at a
// separator), any other name for itself.
std::unordered_map<std::string, std::string> FilesByName(const LoadReport& report);

} // namespace packvfs
