// The stand-in's test hooks: each of the runtime's five file operations on its own, through the runtime's
// slot table, and the table's address, so tests can drive the pack library one call at a time; and the
// runtime's folder, attribute, copy and font calls, made as the engine's runtime makes them: through its own
// import slots (these functions are imported, not looked up).
#include "engine/runtime/runtime_file_slots.h"

#include <windows.h>

#include <dxfile.h>

#include <cstdint>
#include <cstdio>

extern "C" {

// The slot table: five 32-bit addresses in the order CreateFileA, GetFileType, CloseHandle, ReadFile,
// SetFilePointer.
__declspec(dllexport) const std::uint32_t* Runtime_FileSlots() {
    return reinterpret_cast<const std::uint32_t*>(&RuntimeSlots());
}

__declspec(dllexport) HANDLE Runtime_Open(const char* path) {
    return RuntimeSlots().createFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

__declspec(dllexport) DWORD Runtime_Type(HANDLE file) {
    return RuntimeSlots().getFileType(file);
}

__declspec(dllexport) BOOL Runtime_Read(HANDLE file, void* buffer, DWORD count, DWORD* countRead) {
    return RuntimeSlots().readFile(file, buffer, count, countRead, nullptr);
}

__declspec(dllexport) DWORD Runtime_Seek(HANDLE file, LONG distance, DWORD method) {
    return RuntimeSlots().setFilePointer(file, distance, nullptr, method);
}

__declspec(dllexport) BOOL Runtime_Close(HANDLE file) {
    return RuntimeSlots().closeHandle(file);
}

// An open with the caller's access and disposition, through the slot table.
__declspec(dllexport) HANDLE Runtime_CreateFile(const char* path, DWORD access, DWORD disposition) {
    return RuntimeSlots().createFileA(path, access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The attribute query itself, through the runtime's import.
__declspec(dllexport) DWORD Runtime_Attributes(const char* path) {
    return GetFileAttributesA(path);
}

// As the engine's FileType: 0 nothing there, 1 a file, 2 a folder.
__declspec(dllexport) int Runtime_FileType(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes == INVALID_FILE_ATTRIBUTES ? 0 : (attributes & FILE_ATTRIBUTE_DIRECTORY ? 2 : 1);
}

// As the engine's FileSize: the size of what the name finds, 0 when nothing.
__declspec(dllexport) DWORD Runtime_FileSize(const char* path) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(path, &found);
    if (h == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FindClose(h);
    return found.nFileSizeLow;
}

// Lists pattern into out as "name|" per entry ("name/|" for a folder, "name:size|" for a file), as the
// engine's ReadDir and NextFile walk it; the number of names, or -1 when the listing could not start.
__declspec(dllexport) int Runtime_List(const char* pattern, char* out, int outSize) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE) {
        return -1;
    }
    int count = 0, used = 0;
    out[0] = '\0';
    do {
        char entry[MAX_PATH + 16];
        const int length = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY
                               ? std::snprintf(entry, sizeof entry, "%s/|", found.cFileName)
                               : std::snprintf(entry, sizeof entry, "%s:%lu|", found.cFileName,
                                               static_cast<unsigned long>(found.nFileSizeLow));
        if (used + length < outSize) {
            lstrcpyA(out + used, entry);
            used += length;
        }
        ++count;
    } while (FindNextFileA(h, &found));
    const DWORD endError = GetLastError();
    FindClose(h);
    return endError == ERROR_NO_MORE_FILES ? count : -2;
}

// A write and an open for writing, as the engine's WriteFile command makes them.
__declspec(dllexport) HANDLE Runtime_OpenToWrite(const char* path) {
    return RuntimeSlots().createFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
}

__declspec(dllexport) BOOL Runtime_Write(HANDLE file, const void* buffer, DWORD count, DWORD* written) {
    return WriteFile(file, buffer, count, written, nullptr);
}

__declspec(dllexport) HANDLE Runtime_FindFirst(const char* pattern, WIN32_FIND_DATAA* found) {
    return FindFirstFileA(pattern, found);
}

__declspec(dllexport) BOOL Runtime_FindNext(HANDLE h, WIN32_FIND_DATAA* found) {
    return FindNextFileA(h, found);
}

__declspec(dllexport) BOOL Runtime_FindClose(HANDLE h) {
    return FindClose(h);
}

__declspec(dllexport) BOOL Runtime_CopyFile(const char* source, const char* target, BOOL failIfExists) {
    return CopyFileA(source, target, failIfExists);
}

__declspec(dllexport) int Runtime_AddFont(const char* path) {
    return AddFontResourceA(path);
}

__declspec(dllexport) BOOL Runtime_RemoveFont(const char* path) {
    return RemoveFontResourceA(path);
}

// Loads a .x file as the engine's mesh loader does (a DirectX file object, an enumeration from the file by
// name) and describes each top-level data object into out as "name:type:bytes:sum|"; the number of objects,
// or a negative step that failed.
__declspec(dllexport) int Runtime_LoadX(const char* path, char* out, int outSize) {
    IDirectXFile* file = nullptr;
    if (FAILED(DirectXFileCreate(&file))) {
        return -1;
    }
    IDirectXFileEnumObject* objects = nullptr;
    if (FAILED(file->CreateEnumObject(const_cast<char*>(path), DXFILELOAD_FROMFILE, &objects))) {
        file->Release();
        return -2;
    }
    int count = 0, used = 0;
    out[0] = '\0';
    IDirectXFileData* data = nullptr;
    while (SUCCEEDED(objects->GetNextDataObject(&data))) {
        char name[128] = {};
        DWORD nameLength = sizeof name;
        data->GetName(name, &nameLength);
        const GUID* type = nullptr;
        data->GetType(&type);
        DWORD size = 0;
        void* bytes = nullptr;
        data->GetData(nullptr, &size, &bytes);
        unsigned long sum = 0;
        for (DWORD i = 0; i < size; ++i) {
            sum = sum * 31 + static_cast<const unsigned char*>(bytes)[i];
        }
        char entry[256];
        const int length = std::snprintf(entry, sizeof entry, "%s:%08lx:%lu:%08lx|", name,
                                         type ? static_cast<unsigned long>(type->Data1) : 0ul,
                                         static_cast<unsigned long>(size), sum);
        if (used + length < outSize) {
            lstrcpyA(out + used, entry);
            used += length;
        }
        ++count;
        data->Release();
    }
    objects->Release();
    file->Release();
    return count;
}

} // extern "C"
