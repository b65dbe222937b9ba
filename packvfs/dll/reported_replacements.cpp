/*
 * Recording versions of each replacement, installed while a load report is on. Each builds a
 * ReportedCall, calls the matching Vfs replacement with the same arguments, and stops the clock.
 * It then fills in the record (handle or name, success, serving pack, bytes), sends it, and
 * returns the replacement's result unchanged. On an existing handle the serving pack is asked
 * before the call, because the call may end the handle; calls that make a handle ask after. The
 * lookups made after Stop may change the last-error code, and Send puts back the code Stop
 * captured.
 */
#include "packvfs/dll/reported_replacements.h"

#include "packvfs/dll/file_hooks.h"
#include "packvfs/dll/reported_call.h"

namespace packvfs {

namespace {

// Same narrowing of the handle's pointer bits to the layer's FileHandle as in replacements.cpp, so
// both sides name a handle alike.
FileHandle ToFile(HANDLE h) {
    return static_cast<FileHandle>(reinterpret_cast<std::uintptr_t>(h));
}

// A null name is recorded as the empty string rather than dereferenced.
void SetName(LoadRecord& record, const char* name) {
    try {
        record.name = name ? name : "";
    } catch (...) { // no memory for the name: the record goes without it
    }
}

// Which pack serves a handle: asked before a call that may end the handle, after one that makes it.
PackServing ServingHandle(HANDLE handle) {
    // When Vfs() is null (the layer is gone), the empty PackServing is what SetServedBy turns into
    // kServedByDisk.
    const VirtualFileSystem* vfs = Vfs();
    try {
        return vfs ? vfs->ServingHandle(ToFile(handle)) : PackServing{};
    } catch (...) { // the tables' lock failed: counted as the disk's
        return {};
    }
}

// No catch here: a failure while folding the name propagates to StoppedOnName, which catches it.
PackServing ServingName(const char* name) {
    VirtualFileSystem* vfs = Vfs();
    return vfs ? vfs->ServingName(name) : PackServing{};
}

// Counts as writing when write access is asked or the disposition creates or truncates. For
// example, GENERIC_READ with OPEN_EXISTING gives 'r', while GENERIC_READ with CREATE_ALWAYS gives
// 'w'.
bool OpensForWriting(DWORD access, DWORD disposition) {
    return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0 || disposition == CREATE_NEW ||
           disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
}

// The fields every call on a handle has.
LoadRecord& StoppedOnHandle(ReportedCall& reported, HANDLE handle, const PackServing& serving, bool ok) {
    // Stop comes first, so the record-filling below is not counted in tookNs.
    LoadRecord& record = reported.Stop();
    record.handle = ToFile(handle);
    record.ok = ok;
    SetServedBy(record, serving);
    return record;
}

// The fields every call on a name has; the packed file's length as its bytes.
LoadRecord& StoppedOnName(ReportedCall& reported, const char* name, bool ok) {
    LoadRecord& record = reported.Stop();
    record.ok = ok;
    try {
        // Asked after the call, by name; its size becomes the record's bytes.
        const PackServing serving = ServingName(name);
        SetServedBy(record, serving);
        record.bytes = serving.size;
    } catch (...) { // no memory to fold the name: counted as the disk's
    }
    SetName(record, name);
    return record;
}

} // namespace

HANDLE WINAPI ReportedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile) {
    ReportedCall reported(LoadCall::CreateFileA);
    const HANDLE handle = VfsCreateFileA(name, access, share, security, disposition, flags, templateFile);
    LoadRecord& record = reported.Stop();
    // Only now does the handle exist, so the pack is asked after the call; the lookup runs outside
    // the timed span.
    const PackServing serving = ServingHandle(handle);
    record.handle = ToFile(handle);
    record.ok = handle != INVALID_HANDLE_VALUE;
    SetServedBy(record, serving);
    record.detail = OpensForWriting(access, disposition) ? 'w' : 'r';
    record.bytes = serving.size;
    SetName(record, name);
    reported.Send();
    return handle;
}

BOOL WINAPI ReportedReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD countRead,
                             LPOVERLAPPED overlapped) {
    // Asked before the ReportedCall starts, so neither the lookup nor its lock is counted in the
    // call's time.
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::ReadFile);
    const BOOL result = VfsReadFile(handle, buffer, count, countRead, overlapped);
    LoadRecord& record = StoppedOnHandle(reported, handle, serving, result != FALSE);
    record.asked = count;
    // A null countRead or a failed read records 0 bytes, never a stale count.
    record.bytes = countRead && result ? *countRead : 0;
    reported.Send();
    return result;
}

DWORD WINAPI ReportedSetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::SetFilePointer);
    const DWORD result = VfsSetFilePointer(handle, distance, distanceHigh, method);
    LoadRecord& record = StoppedOnHandle(reported, handle, serving, result != INVALID_SET_FILE_POINTER);
    // FILE_BEGIN, FILE_CURRENT and FILE_END (0, 1, 2) become '0', '1', '2'; any other method
    // becomes '-'. For example, FILE_END is recorded as '2'.
    record.detail = method <= FILE_END ? static_cast<char>('0' + method) : '-';
    // Only the low 32 bits of the distance are recorded. bytes holds the returned low position, or
    // INVALID_SET_FILE_POINTER on failure.
    record.asked = distance;
    record.bytes = result;
    reported.Send();
    return result;
}

DWORD WINAPI ReportedGetFileType(HANDLE handle) {
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::GetFileType);
    const DWORD result = VfsGetFileType(handle);
    LoadRecord& record = StoppedOnHandle(reported, handle, serving, result != FILE_TYPE_UNKNOWN);
    record.bytes = serving.size; // a packed file is loaded whole by its type query
    reported.Send();
    return result;
}

BOOL WINAPI ReportedCloseHandle(HANDLE handle) {
    // Must run before the close: once closed, the handle no longer maps to a pack.
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::CloseHandle);
    const BOOL result = VfsCloseHandle(handle);
    StoppedOnHandle(reported, handle, serving, result != FALSE);
    reported.Send();
    return result;
}

BOOL WINAPI ReportedWriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD countWritten,
                              LPOVERLAPPED overlapped) {
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::WriteFile);
    const BOOL result = VfsWriteFile(handle, buffer, count, countWritten, overlapped);
    LoadRecord& record = StoppedOnHandle(reported, handle, serving, result != FALSE);
    record.asked = count;
    record.bytes = countWritten && result ? *countWritten : 0;
    reported.Send();
    return result;
}

DWORD WINAPI ReportedGetFileAttributesA(LPCSTR name) {
    ReportedCall reported(LoadCall::GetFileAttributesA);
    const DWORD result = VfsGetFileAttributesA(name);
    StoppedOnName(reported, name, result != INVALID_FILE_ATTRIBUTES);
    reported.Send();
    return result;
}

HANDLE WINAPI ReportedFindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
    ReportedCall reported(LoadCall::FindFirstFileA);
    // A search makes its handle, so the pack is asked after the call. A listing served by the
    // packs comes back as kServingListing and is recorded as kServedByPacks.
    const HANDLE handle = VfsFindFirstFileA(pattern, found);
    LoadRecord& record = reported.Stop();
    record.handle = ToFile(handle);
    record.ok = handle != INVALID_HANDLE_VALUE;
    SetServedBy(record, ServingHandle(handle));
    // The record's name is the search pattern, not a found file's name.
    SetName(record, pattern);
    reported.Send();
    return handle;
}

BOOL WINAPI ReportedFindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found) {
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::FindNextFileA);
    const BOOL result = VfsFindNextFileA(handle, found);
    StoppedOnHandle(reported, handle, serving, result != FALSE);
    reported.Send();
    return result;
}

BOOL WINAPI ReportedFindClose(HANDLE handle) {
    const PackServing serving = ServingHandle(handle);
    ReportedCall reported(LoadCall::FindClose);
    const BOOL result = VfsFindClose(handle);
    StoppedOnHandle(reported, handle, serving, result != FALSE);
    reported.Send();
    return result;
}

BOOL WINAPI ReportedCopyFileA(LPCSTR source, LPCSTR target, BOOL failIfExists) {
    ReportedCall reported(LoadCall::CopyFileA);
    const BOOL result = VfsCopyFileA(source, target, failIfExists);
    // Only the source is recorded, with its packed length; the target is not.
    StoppedOnName(reported, source, result != FALSE);
    reported.Send();
    return result;
}

int WINAPI ReportedAddFontResourceA(LPCSTR name) {
    ReportedCall reported(LoadCall::AddFontResourceA);
    const int result = VfsAddFontResourceA(name);
    StoppedOnName(reported, name, result != 0);
    reported.Send();
    return result;
}

BOOL WINAPI ReportedRemoveFontResourceA(LPCSTR name) {
    ReportedCall reported(LoadCall::RemoveFontResourceA);
    const BOOL result = VfsRemoveFontResourceA(name);
    StoppedOnName(reported, name, result != FALSE);
    reported.Send();
    return result;
}

} // namespace packvfs
