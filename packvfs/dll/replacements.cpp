// The replacements: each hands its call to the virtual-file layer, or to the system function itself when the
// layer is gone (after unload began) or runs out of memory.
#include "packvfs/dll/replacements.h"

#include "packvfs/dll/file_hooks.h"
#include "packvfs/dll/redirected_functions.h"
#include "packvfs/dll/xfile_from_memory.h"

using packvfs::FileHandle;

namespace {

FileHandle ToFile(HANDLE h) {
    return static_cast<FileHandle>(reinterpret_cast<std::uintptr_t>(h));
}

HANDLE ToHandle(FileHandle h) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(h));
}

packvfs::FindData* ToFound(LPWIN32_FIND_DATAA found) {
    return reinterpret_cast<packvfs::FindData*>(found); // same layout, checked in redirected_functions.cpp
}

} // namespace

extern "C" {

HANDLE WINAPI VfsCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return ToHandle(
                vfs->CreateFileA(name, access, share, security, disposition, flags, ToFile(templateFile)));
        } catch (...) { // out of memory while matching: let the real function answer
        }
    }
    return CreateFileA(name, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI VfsReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD countRead,
                        LPOVERLAPPED overlapped) {
    if (auto* vfs = packvfs::Vfs()) {
        static_assert(sizeof(DWORD) == sizeof(std::uint32_t));
        try {
            return vfs->ReadFile(ToFile(handle), buffer, count, reinterpret_cast<std::uint32_t*>(countRead),
                                 overlapped);
        } catch (...) { // only a load before the type query allocates
            return FALSE;
        }
    }
    return ReadFile(handle, buffer, count, countRead, overlapped);
}

DWORD WINAPI VfsSetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    if (auto* vfs = packvfs::Vfs()) {
        static_assert(sizeof(LONG) == sizeof(std::int32_t));
        try {
            return vfs->SetFilePointer(ToFile(handle), distance,
                                       reinterpret_cast<std::int32_t*>(distanceHigh), method);
        } catch (...) {
            return packvfs::kInvalidSetFilePointer;
        }
    }
    return SetFilePointer(handle, distance, distanceHigh, method);
}

DWORD WINAPI VfsGetFileType(HANDLE handle) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return vfs->GetFileType(ToFile(handle));
        } catch (...) { // a file too large to hold in memory: unknown type, like a failed load
            return packvfs::kFileTypeUnknown;
        }
    }
    return GetFileType(handle);
}

BOOL WINAPI VfsCloseHandle(HANDLE handle) {
    if (auto* vfs = packvfs::Vfs()) {
        return vfs->CloseHandle(ToFile(handle));
    }
    return CloseHandle(handle);
}

BOOL WINAPI VfsWriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD countWritten,
                         LPOVERLAPPED overlapped) {
    auto* vfs = packvfs::Vfs();
    if (vfs && !overlapped) {
        return vfs->WriteFile(ToFile(handle), buffer, count, reinterpret_cast<std::uint32_t*>(countWritten));
    }
    // Overlapped writes (to handles that cannot be ours) go on to the runtime's own function.
    const auto real = packvfs::RealFunctionOf<decltype(&::WriteFile)>(packvfs::SlotOf("WriteFile"));
    return (real ? real : &::WriteFile)(handle, buffer, count, countWritten, overlapped);
}

DWORD WINAPI VfsGetFileAttributesA(LPCSTR name) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return vfs->GetFileAttributesA(name);
        } catch (...) {
        }
    }
    return GetFileAttributesA(name);
}

HANDLE WINAPI VfsFindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return ToHandle(vfs->FindFirstFileA(pattern, ToFound(found)));
        } catch (...) { // a listing too large for memory
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return INVALID_HANDLE_VALUE;
        }
    }
    return FindFirstFileA(pattern, found);
}

BOOL WINAPI VfsFindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found) {
    if (auto* vfs = packvfs::Vfs()) {
        return vfs->FindNextFileA(ToFile(handle), ToFound(found));
    }
    return FindNextFileA(handle, found);
}

BOOL WINAPI VfsFindClose(HANDLE handle) {
    if (auto* vfs = packvfs::Vfs()) {
        return vfs->FindClose(ToFile(handle));
    }
    return FindClose(handle);
}

BOOL WINAPI VfsCopyFileA(LPCSTR source, LPCSTR target, BOOL failIfExists) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return vfs->CopyFileA(source, target, failIfExists);
        } catch (...) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
    }
    return CopyFileA(source, target, failIfExists);
}

int WINAPI VfsAddFontResourceA(LPCSTR name) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return static_cast<int>(vfs->AddFontResourceA(name));
        } catch (...) {
            return 0;
        }
    }
    return AddFontResourceA(name);
}

BOOL WINAPI VfsRemoveFontResourceA(LPCSTR name) {
    if (auto* vfs = packvfs::Vfs()) {
        try {
            return vfs->RemoveFontResourceA(name);
        } catch (...) {
            return FALSE;
        }
    }
    return RemoveFontResourceA(name);
}

HRESULT WINAPI VfsDirectXFileCreate(LPDIRECTXFILE* file) {
    const auto real =
        packvfs::RealFunctionOf<decltype(&::DirectXFileCreate)>(packvfs::SlotOf("DirectXFileCreate"));
    if (!real) {
        return E_FAIL; // the slot was never redirected, so this is never reached through it
    }
    const HRESULT hr = real(file);
    if (SUCCEEDED(hr) && file && *file) {
        try {
            *file = packvfs::WrapXFile(*file);
        } catch (...) { // no memory for the wrapper: the library's own object, which reads loose files only
        }
    }
    return hr;
}

} // extern "C"
