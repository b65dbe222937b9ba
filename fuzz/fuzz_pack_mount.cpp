// Arbitrary bytes as a pack mounted into the virtual files, as the engine mounts one: the mount, then for
// every name it accepted the listing of its folders, the attribute query, an open with reads, seeks and the
// type query, and the reads again after the pack is mounted a second time and the first copy removed. Nothing
// may crash, every read stays inside the file, and no listing gives an empty name or a "." or ".." after its
// first two.
#include "packvfs/format/byte_source.h"
#include "packvfs/vfs/pack_source.h"
#include "packvfs/vfs/tests/file_calls_only.h"
#include "packvfs/vfs/virtual_files.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

using packvfs::FileHandle;

// The input as every pack path, read with the built-in key, else with a key whose directory bytes the fuzzer
// can reach plainly ("" scrambles with 0x3D).
struct InputPacks final : packvfs::PackSource {
    std::span<const std::uint8_t> bytes;

    packvfs::MountStatus ReadDirectory(const std::string&,
                                       std::vector<packvfs::DirectoryRecord>& records) override {
        packvfs::MemorySource source(bytes);
        for (std::string_view key : {packvfs::DirectoryKey(), std::string_view("")}) {
            if (packvfs::ReadMountDirectory(source, key, records) == packvfs::MountStatus::Ok) {
                return packvfs::MountStatus::Ok;
            }
        }
        return packvfs::MountStatus::Damaged;
    }
    bool LoadEntry(const std::string&, const packvfs::DirectoryRecord& record,
                   std::vector<std::uint8_t>& data) override {
        packvfs::MemorySource source(bytes);
        return packvfs::LoadMountedEntry(source, record, data);
    }
};

// A system with no files at all: every real call finds nothing.
struct NoDisk final : packvfs::testing::FileCallsOnly {
    FileHandle CreateFileA(const char*, std::uint32_t, std::uint32_t, void*, std::uint32_t, std::uint32_t,
                           FileHandle) override {
        return packvfs::kInvalidHandleValue;
    }
    std::uint32_t ReadFile(FileHandle, void*, std::uint32_t, std::uint32_t*, void*) override { return 0; }
    std::uint32_t SetFilePointer(FileHandle, std::int32_t, std::int32_t*, std::uint32_t) override {
        return packvfs::kInvalidSetFilePointer;
    }
    std::uint32_t GetFileType(FileHandle) override { return packvfs::kFileTypeUnknown; }
    std::uint32_t CloseHandle(FileHandle) override { return 0; }
    std::string CurrentFolder() override { return "C:\\Game"; }
};

struct Quiet final : packvfs::ErrorDisplay {
    void ShowPackError(const std::string&) override {}
};

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Lists the folder with "*" and checks every name it gives; at most bound names are expected.
void ListFolder(packvfs::VirtualFileSystem& vfs, const std::string& folder, std::size_t bound) {
    packvfs::FindData found{};
    const FileHandle listing = vfs.FindFirstFileA((folder + "\\*").c_str(), &found);
    if (listing == packvfs::kInvalidHandleValue) {
        return;
    }
    std::size_t count = 0;
    do {
        const std::string_view name(found.name, strnlen(found.name, sizeof found.name));
        Check(!name.empty() && name.size() < sizeof found.name);
        Check(count < 2 || (name != "." && name != ".."));
        Check(++count <= bound);
    } while (vfs.FindNextFileA(listing, &found));
    vfs.FindClose(listing);
}

// Opens the name as the engine does (the earliest name the request ends with answers, not always the one it
// was made from), reads it whole in pieces, seeks around and reads again.
void ReadThrough(packvfs::VirtualFileSystem& vfs, const std::string& request) {
    const FileHandle handle = vfs.CreateFileA(request.c_str(), 0x80000000, 1, nullptr, 3, 0, 0);
    Check(handle != packvfs::kInvalidHandleValue);
    if (vfs.GetFileType(handle) == packvfs::kFileTypeDisk) {
        const std::uint32_t size = vfs.SetFilePointer(handle, 0, nullptr, 2);
        Check(size != packvfs::kInvalidSetFilePointer && vfs.SetFilePointer(handle, 0, nullptr, 0) == 0);
        std::uint8_t buffer[1024];
        std::uint64_t total = 0;
        std::uint32_t got = 0;
        while (vfs.ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got != 0) {
            total += got;
            Check(total <= size);
        }
        Check(total == size);
        Check(vfs.SetFilePointer(handle, -1, nullptr, 1) ==
              (size == 0 ? packvfs::kInvalidSetFilePointer : size - 1));
        Check(vfs.ReadFile(handle, buffer, 2, &got, nullptr) && got == (size == 0 ? 0u : 1u));
    }
    Check(vfs.CloseHandle(handle) == 1);
}

// Every accepted name looked up and read, and each folder that holds one listed once; at most a few dozen
// names, so one run stays short.
void Exercise(packvfs::VirtualFileSystem& vfs) {
    const std::size_t entries = vfs.EntryCount();
    const std::size_t shown = entries < 48 ? entries : 48;
    std::unordered_set<std::string> listed;
    for (std::size_t position = 0; position < shown; ++position) {
        const packvfs::VfsEntry entry = vfs.EntryAt(position);
        const std::string request = "C:\\Game\\" + entry.name;
        Check(vfs.GetFileAttributesA(request.c_str()) == packvfs::kPackedFileAttributes);
        ReadThrough(vfs, request);
        // The entry's folders, deepest first, until one already listed.
        for (std::size_t end = entry.name.find_last_of("\\/"); end != std::string::npos && end != 0;
             end = entry.name.find_last_of("\\/", end - 1)) {
            const std::string folder = "C:\\Game\\" + entry.name.substr(0, end);
            if (!listed.insert(folder).second) {
                break;
            }
            ListFolder(vfs, folder, 2 * entries + 2);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputPacks packs;
    packs.bytes = {data, size};
    NoDisk disk;
    Quiet quiet;
    packvfs::VirtualFileSystem vfs(disk, packs, quiet);
    const std::uint32_t first = vfs.InsertPack("input.pak");
    if (first == packvfs::kMountFailed) {
        Check(vfs.EntryCount() == 0 && vfs.PackCount() == 0);
        return 0;
    }
    Exercise(vfs);
    // The same pack again, then the first copy gone: the second serves every name, read as before.
    const std::size_t entries = vfs.EntryCount();
    Check(vfs.InsertPack("again.pak") == first + 1);
    vfs.RemovePack(first);
    Check(vfs.EntryCount() == entries);
    for (std::size_t position = 0; position < entries && position < 48; ++position) {
        ReadThrough(vfs, "C:\\Game\\" + vfs.EntryAt(position).name);
    }
    return 0;
}
