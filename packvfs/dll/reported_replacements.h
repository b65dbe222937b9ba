// The recording versions of the replacements, installed instead of them while a load report is on
// (load_report_switch.h): each times the replacement's call, with the same arguments and result, and hands
// the report one record of it. The thread's last-error code is the replacement's.
#pragma once

#include "packvfs/dll/replacements.h"

namespace packvfs {

HANDLE WINAPI ReportedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WINAPI ReportedReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD countRead,
                             LPOVERLAPPED overlapped);
DWORD WINAPI ReportedSetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method);
DWORD WINAPI ReportedGetFileType(HANDLE handle);
BOOL WINAPI ReportedCloseHandle(HANDLE handle);
BOOL WINAPI ReportedWriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD countWritten,
                              LPOVERLAPPED overlapped);
DWORD WINAPI ReportedGetFileAttributesA(LPCSTR name);
HANDLE WINAPI ReportedFindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found);
BOOL WINAPI ReportedFindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found);
BOOL WINAPI ReportedFindClose(HANDLE handle);
BOOL WINAPI ReportedCopyFileA(LPCSTR source, LPCSTR target, BOOL failIfExists);
int WINAPI ReportedAddFontResourceA(LPCSTR name);
BOOL WINAPI ReportedRemoveFontResourceA(LPCSTR name);

// A replacement's recording version; a replacement that opens no file (the .x file object, whose loads
// record themselves) is its own.
template <auto Replacement>
inline constexpr auto kReportingVersion = Replacement;
template <>
inline constexpr auto kReportingVersion<& VfsCreateFileA> = &ReportedCreateFileA;
template <>
inline constexpr auto kReportingVersion<& VfsReadFile> = &ReportedReadFile;
template <>
inline constexpr auto kReportingVersion<& VfsSetFilePointer> = &ReportedSetFilePointer;
template <>
inline constexpr auto kReportingVersion<& VfsGetFileType> = &ReportedGetFileType;
template <>
inline constexpr auto kReportingVersion<& VfsCloseHandle> = &ReportedCloseHandle;
template <>
inline constexpr auto kReportingVersion<& VfsWriteFile> = &ReportedWriteFile;
template <>
inline constexpr auto kReportingVersion<& VfsGetFileAttributesA> = &ReportedGetFileAttributesA;
template <>
inline constexpr auto kReportingVersion<& VfsFindFirstFileA> = &ReportedFindFirstFileA;
template <>
inline constexpr auto kReportingVersion<& VfsFindNextFileA> = &ReportedFindNextFileA;
template <>
inline constexpr auto kReportingVersion<& VfsFindClose> = &ReportedFindClose;
template <>
inline constexpr auto kReportingVersion<& VfsCopyFileA> = &ReportedCopyFileA;
template <>
inline constexpr auto kReportingVersion<& VfsAddFontResourceA> = &ReportedAddFontResourceA;
template <>
inline constexpr auto kReportingVersion<& VfsRemoveFontResourceA> = &ReportedRemoveFontResourceA;

} // namespace packvfs
