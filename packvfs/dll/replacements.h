// The functions this library puts into the runtime's slots in place of the system's, each with the exact
// signature of the one it replaces (the redirection table checks that). Each is a thin call into the
// virtual-file layer; nothing escapes as an exception.
#pragma once

#include <windows.h>

#include <dxfile.h>

extern "C" {
HANDLE WINAPI VfsCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WINAPI VfsReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD countRead,
                        LPOVERLAPPED overlapped);
DWORD WINAPI VfsSetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method);
DWORD WINAPI VfsGetFileType(HANDLE handle);
BOOL WINAPI VfsCloseHandle(HANDLE handle);
BOOL WINAPI VfsWriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD countWritten,
                         LPOVERLAPPED overlapped);
DWORD WINAPI VfsGetFileAttributesA(LPCSTR name);
HANDLE WINAPI VfsFindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found);
BOOL WINAPI VfsFindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found);
BOOL WINAPI VfsFindClose(HANDLE handle);
BOOL WINAPI VfsCopyFileA(LPCSTR source, LPCSTR target, BOOL failIfExists);
int WINAPI VfsAddFontResourceA(LPCSTR name);
BOOL WINAPI VfsRemoveFontResourceA(LPCSTR name);
HRESULT WINAPI VfsDirectXFileCreate(LPDIRECTXFILE* file);
}
