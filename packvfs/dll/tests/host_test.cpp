// Drives packvfs.dll inside the stand-in engine: its window, its runtime.dll, and packs made by the library
// itself. Every file access below goes through the runtime's own slots.
#include "packvfs/dll/tests/host_window.h"

#include "packvfs/format/byte_source.h"
#include "packvfs/format/pack_reader.h"
#include "packvfs/packvfs.h"
#include "tests/support/capture/pixels.h"
#include "tests/support/win32/library_calls.h"
#include "tests/support/win32/test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The documented failure value, written out: the contract header must say the same.
constexpr std::uint32_t kMountFailed = 16777215;
static_assert(kMountFailed == packvfs::kMountFailed);

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(rng());
    }
    return b;
}

Bytes Prose(std::size_t n) {
    const std::string line = "The frost settles over the valley, and the lanterns burn low. ";
    std::string s;
    while (s.size() < n) {
        s += line + std::to_string(s.size()) + "\n";
    }
    s.resize(n);
    return Text(s);
}

// The exports and the runtime helpers, looked up by name as the engine does.
struct Library {
    HMODULE runtime = nullptr;
    HMODULE packvfs = nullptr;
    packvfs::CreatePackFileFunction create = nullptr;
    packvfs::InsertPackFileFunction insert = nullptr;
    packvfs::RemovePackFileFunction remove = nullptr;
    const std::uint32_t* (*slots)() = nullptr;
    HANDLE (*open)(const char*) = nullptr;
    DWORD (*type)(HANDLE) = nullptr;
    BOOL (*read)(HANDLE, void*, DWORD, DWORD*) = nullptr;
    DWORD (*seek)(HANDLE, LONG, DWORD) = nullptr;
    BOOL (*close)(HANDLE) = nullptr;
    int (*readWhole)(const char*, unsigned char**, unsigned*) = nullptr;
    void (*freeWhole)(unsigned char*) = nullptr;
    int (*fileType)(const char*) = nullptr;
    DWORD (*fileSize)(const char*) = nullptr;
    int (*list)(const char*, char*, int) = nullptr;
    HANDLE (*findFirst)(const char*, WIN32_FIND_DATAA*) = nullptr;
    BOOL (*findNext)(HANDLE, WIN32_FIND_DATAA*) = nullptr;
    BOOL (*findClose)(HANDLE) = nullptr;
    BOOL (*copy)(const char*, const char*, BOOL) = nullptr;
    int (*addFont)(const char*) = nullptr;
    BOOL (*removeFont)(const char*) = nullptr;
    int (*loadX)(const char*, char*, int) = nullptr;
    HANDLE (*openToWrite)(const char*) = nullptr;
    BOOL (*write)(HANDLE, const void*, DWORD, DWORD*) = nullptr;

    template <typename F>
    static void Get(HMODULE m, const char* name, F& f) {
        f = test_support::ExportOf<F>(m, name);
        ASSERT_NE(f, nullptr) << name;
    }
    void LoadRuntime() {
        runtime = LoadLibraryA("runtime.dll");
        ASSERT_NE(runtime, nullptr);
        Get(runtime, "Runtime_FileSlots", slots);
        Get(runtime, "Runtime_Open", open);
        Get(runtime, "Runtime_Type", type);
        Get(runtime, "Runtime_Read", read);
        Get(runtime, "Runtime_Seek", seek);
        Get(runtime, "Runtime_Close", close);
        Get(runtime, "Runtime_ReadFile", readWhole);
        Get(runtime, "Runtime_FreeFile", freeWhole);
        Get(runtime, "Runtime_FileType", fileType);
        Get(runtime, "Runtime_FileSize", fileSize);
        Get(runtime, "Runtime_List", list);
        Get(runtime, "Runtime_FindFirst", findFirst);
        Get(runtime, "Runtime_FindNext", findNext);
        Get(runtime, "Runtime_FindClose", findClose);
        Get(runtime, "Runtime_CopyFile", copy);
        Get(runtime, "Runtime_AddFont", addFont);
        Get(runtime, "Runtime_RemoveFont", removeFont);
        Get(runtime, "Runtime_LoadX", loadX);
        Get(runtime, "Runtime_OpenToWrite", openToWrite);
        Get(runtime, "Runtime_Write", write);
    }
    // The names a listing gives, each as "name/" (a folder) or "name:size".
    std::vector<std::string> List(const std::string& pattern) {
        std::string out(8192, '\0');
        const int count = list(pattern.c_str(), out.data(), static_cast<int>(out.size()));
        std::vector<std::string> names;
        if (count < 0) {
            return names;
        }
        out.resize(std::strlen(out.c_str()));
        for (std::size_t start = 0, end; (end = out.find('|', start)) != std::string::npos; start = end + 1) {
            names.push_back(out.substr(start, end - start));
        }
        EXPECT_EQ(names.size(), static_cast<std::size_t>(count));
        return names;
    }
    void LoadPackvfs() {
        packvfs = LoadLibraryA("packvfs.dll");
        ASSERT_NE(packvfs, nullptr);
        Get(packvfs, packvfs::kCreatePackFileName, create);
        Get(packvfs, packvfs::kInsertPackFileName, insert);
        Get(packvfs, packvfs::kRemovePackFileName, remove);
    }
    void UnloadPackvfs() {
        if (packvfs) {
            FreeLibrary(packvfs);
            packvfs = nullptr;
        }
    }
    // Whole file read by the runtime, the engine's way; nullopt when the runtime's read fails.
    std::optional<Bytes> Load(const std::string& path) {
        unsigned char* bytes = nullptr;
        unsigned size = 0;
        if (!readWhole(path.c_str(), &bytes, &size)) {
            return std::nullopt;
        }
        Bytes whole(bytes, bytes + size);
        freeWhole(bytes);
        return whole;
    }
};

std::array<std::uint32_t, 5> RealAddresses() {
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    std::array<std::uint32_t, 5> real{};
    const char* names[] = {"CreateFileA", "GetFileType", "CloseHandle", "ReadFile", "SetFilePointer"};
    for (int i = 0; i < 5; ++i) {
        real[i] =
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(GetProcAddress(kernel, names[i])));
    }
    return real;
}

// Two source trees, each a folder named Data, and their packs (made once, by the library under test).
struct Fixture {
    test_support::TempFolder folder{"packvfs-host"};
    std::string root = folder.Path();
    std::string src1 = root + "one\\Data";
    std::string src2 = root + "two\\data\\";
    std::string pack1 = root + "one.pak";
    std::string pack2 = root + "two.pak";
    Bytes prose = Prose(6000);
    Bytes noise = Noise(3000, 7);
    Bytes pic = Prose(900);
    Bytes secondA = Text("the second pack's a.txt");
    Bytes onlyTwo = Text("only in pack two");

    void MakeTrees() {
        CreateDirectoryA((root + "one").c_str(), nullptr);
        CreateDirectoryA(src1.c_str(), nullptr);
        CreateDirectoryA((src1 + "\\Sub").c_str(), nullptr);
        WriteFileBytes(src1 + "\\A.txt", prose);
        WriteFileBytes(src1 + "\\noise.bin", noise);
        WriteFileBytes(src1 + "\\empty.txt", {});
        WriteFileBytes(src1 + "\\Sub\\Pic.bmp", pic);
        CreateDirectoryA((root + "two").c_str(), nullptr);
        CreateDirectoryA(src2.c_str(), nullptr);
        WriteFileBytes(src2 + "a.txt", secondA);
        WriteFileBytes(src2 + "b.txt", onlyTwo);
    }
};

class PackHost : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fx = new Fixture;
        fx->MakeTrees();
    }
    static void TearDownTestSuite() {
        delete fx;
        fx = nullptr;
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(lib.LoadRuntime()); }
    void TearDown() override { lib.UnloadPackvfs(); }
    // Loads packvfs.dll, with or without the engine's window present at that moment.
    void LoadWithWindow(bool withWindow) {
        if (withWindow) {
            window = std::make_unique<packvfs::testing::HostWindow>();
        }
        ASSERT_NO_FATAL_FAILURE(lib.LoadPackvfs());
    }
    void MakePacks() {
        lib.create(fx->pack1.c_str(), fx->src1.c_str(), 9, 0);
        lib.create(fx->pack2.c_str(), fx->src2.c_str(), 3, 0);
    }

    static Fixture* fx;
    Library lib;
    std::unique_ptr<packvfs::testing::HostWindow> window;
};

Fixture* PackHost::fx = nullptr;

TEST_F(PackHost, SlotsRedirectedAtLoadAndRestoredAtUnload) {
    const auto real = RealAddresses();
    const std::uint32_t* slots = lib.slots();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(slots[i], real[i]) << i;
    }
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(lib.packvfs));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        reinterpret_cast<const char*>(lib.packvfs) +
        reinterpret_cast<const IMAGE_DOS_HEADER*>(lib.packvfs)->e_lfanew);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(slots[i], real[i]) << i;
        EXPECT_GE(slots[i], base) << i;
        EXPECT_LT(slots[i], base + nt->OptionalHeader.SizeOfImage) << i;
    }
    lib.UnloadPackvfs();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(slots[i], real[i]) << i;
    }
}

// The import slot through which module calls dll!function, read from its import directory.
std::uint32_t* ImportSlot(HMODULE module, const char* dll, const char* function) {
    auto* base = reinterpret_cast<std::uint8_t*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(module)->e_lfanew);
    const DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + rva); d->Name != 0; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) {
            continue;
        }
        const auto* names = reinterpret_cast<const DWORD*>(base + d->OriginalFirstThunk);
        for (int i = 0; names[i] != 0; ++i) {
            if (!(names[i] & IMAGE_ORDINAL_FLAG32) &&
                std::strcmp(reinterpret_cast<const char*>(base + names[i] + 2), function) == 0) {
                return reinterpret_cast<std::uint32_t*>(base + d->FirstThunk) + i;
            }
        }
    }
    return nullptr;
}

TEST_F(PackHost, ImportSlotsRedirectedAtLoadAndRestoredAtUnload) {
    const std::pair<const char*, const char*> functions[] = {
        {"KERNEL32.dll", "GetFileAttributesA"}, {"KERNEL32.dll", "FindFirstFileA"},
        {"KERNEL32.dll", "FindNextFileA"},      {"KERNEL32.dll", "FindClose"},
        {"KERNEL32.dll", "CopyFileA"},          {"GDI32.dll", "AddFontResourceA"},
        {"GDI32.dll", "RemoveFontResourceA"}};
    std::vector<std::uint32_t*> slots;
    std::vector<std::uint32_t> before;
    for (const auto& [dll, function] : functions) {
        slots.push_back(ImportSlot(lib.runtime, dll, function));
        ASSERT_NE(slots.back(), nullptr) << function;
        before.push_back(*slots.back());
        EXPECT_EQ(before.back(), static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(
                                     GetProcAddress(GetModuleHandleA(dll), function))))
            << function;
    }
    std::uint32_t* unrelated = ImportSlot(lib.runtime, "KERNEL32.dll", "GetModuleHandleA");
    const std::uint32_t unrelatedBefore = unrelated ? *unrelated : 0;
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(lib.packvfs));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_NE(*slots[i], before[i]) << functions[i].second;
        EXPECT_GE(*slots[i], base) << functions[i].second;
    }
    if (unrelated) {
        EXPECT_EQ(*unrelated, unrelatedBefore); // only the table's functions are redirected
    }
    lib.UnloadPackvfs();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(*slots[i], before[i]) << functions[i].second;
    }
}

TEST_F(PackHost, UnloadLeavesASlotThatSomeoneElseHookedSince) {
    const auto real = RealAddresses();
    auto* slots = const_cast<std::uint32_t*>(lib.slots());
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    // Another component hooks ReadFile after us (the slot table lies in the runtime's writable data).
    const std::uint32_t theirHook = real[1] ^ 0x5A5A0;
    slots[3] = theirHook;
    lib.UnloadPackvfs();
    EXPECT_EQ(slots[3], theirHook);
    for (int i : {0, 1, 2, 4}) {
        EXPECT_EQ(slots[i], real[i]) << i;
    }
    slots[3] = real[3];
}

TEST_F(PackHost, PackedFilesReadThroughTheRuntimeByteForByte) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    MakePacks();
    // The packs hold a compressed, a stored and an empty file.
    {
        auto source = packvfs::FileSource::Open(fx->pack1);
        ASSERT_NE(source, nullptr);
        packvfs::PackDirectory dir;
        ASSERT_TRUE(packvfs::ReadDirectory(*source, packvfs::DirectoryKey(), dir).Ok());
        const auto* a = packvfs::FindEntry(dir, "data\\a.txt");
        const auto* noise = packvfs::FindEntry(dir, "data\\noise.bin");
        ASSERT_TRUE(a && noise);
        EXPECT_LT(a->storedSize, a->size);
        EXPECT_EQ(noise->storedSize, noise->size);
    }
    ASSERT_EQ(lib.insert(fx->pack1.c_str()), 0u);
    ASSERT_EQ(lib.insert(fx->pack2.c_str()), 1u);
    EXPECT_EQ(lib.Load("C:\\Game\\DATA\\A.TXT"), fx->prose); // the first pack wins
    EXPECT_EQ(lib.Load("data\\noise.bin"), fx->noise);
    EXPECT_EQ(lib.Load("x\\data\\sub\\pic.bmp"), fx->pic);
    EXPECT_EQ(lib.Load("data\\empty.txt"), Bytes{});
    EXPECT_EQ(lib.Load("data\\b.txt"), fx->onlyTwo);
    EXPECT_EQ(lib.Load("Data/B.txt"), fx->onlyTwo);  // '/' is '\\'
    EXPECT_EQ(lib.Load("data/c.txt"), std::nullopt); // not a packed name, and no such real file

    lib.remove(0);
    EXPECT_EQ(lib.Load("data\\a.txt"), fx->secondA);

    // Unmounted: the real file answers (changed on disk since it was packed).
    const std::string realB = fx->src2 + "b.txt";
    EXPECT_EQ(lib.Load(realB), fx->onlyTwo);
    WriteFileBytes(realB, Text("changed on disk"));
    lib.remove(1);
    EXPECT_EQ(lib.Load(realB), Text("changed on disk"));
    WriteFileBytes(realB, fx->onlyTwo);
}

TEST_F(PackHost, FoldersSizesAndCopiesThroughTheRuntime) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    MakePacks();
    ASSERT_EQ(lib.insert(fx->pack2.c_str()), 0u); // data\a.txt and data\b.txt
    const std::string packOnly = fx->root + "nowhere\\data";
    EXPECT_EQ(lib.fileType(packOnly.c_str()), 2);
    EXPECT_EQ(lib.fileType((fx->root + "nowhere/Data/B.txt").c_str()), 1);
    EXPECT_EQ(lib.fileType((fx->root + "nowhere").c_str()), 0);
    EXPECT_EQ(lib.fileType((fx->src1 + "\\noise.bin").c_str()), 1); // a real file
    EXPECT_EQ(lib.fileSize((packOnly + "\\a.txt").c_str()), fx->secondA.size());
    EXPECT_EQ(lib.fileSize((fx->src1 + "\\A.txt").c_str()), fx->secondA.size()); // the pack wins
    EXPECT_EQ(lib.fileSize((fx->src1 + "\\noise.bin").c_str()), fx->noise.size());

    const std::string packedA = "a.txt:" + std::to_string(fx->secondA.size());
    const std::string packedB = "b.txt:" + std::to_string(fx->onlyTwo.size());
    EXPECT_EQ(lib.List(packOnly + "\\*"), (std::vector<std::string>{"./", "../", packedA, packedB}));
    // A folder on disk too: the dots and the packed names first, then the disk's other names (in its order).
    std::vector<std::string> merged = lib.List(fx->src1 + "\\*.*");
    ASSERT_EQ(merged.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(merged.begin(), merged.begin() + 4),
              (std::vector<std::string>{"./", "../", packedA, packedB}));
    std::vector<std::string> rest(merged.begin() + 4, merged.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Sub/", "empty.txt:0", "noise.bin:3000"}));
    EXPECT_EQ(lib.List(fx->src1 + "\\*.bin"), std::vector<std::string>{"noise.bin:3000"});

    // A copy writes the packed bytes to its target, under the target's own rules.
    const Bytes packBefore = ReadFileBytes(fx->pack2);
    const std::string target = fx->root + "copied.txt";
    DeleteFileA(target.c_str());
    EXPECT_TRUE(lib.copy((packOnly + "\\b.txt").c_str(), target.c_str(), FALSE));
    EXPECT_EQ(ReadFileBytes(target), fx->onlyTwo);
    SetLastError(0);
    EXPECT_FALSE(lib.copy((packOnly + "\\a.txt").c_str(), target.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadFileBytes(target), fx->onlyTwo);
    EXPECT_TRUE(lib.copy((packOnly + "\\a.txt").c_str(), target.c_str(), FALSE));
    EXPECT_EQ(ReadFileBytes(target), fx->secondA);
    EXPECT_EQ(ReadFileBytes(fx->pack2), packBefore); // nothing is written into a pack

    lib.remove(0);
    EXPECT_EQ(lib.fileType(packOnly.c_str()), 0);
    EXPECT_EQ(lib.List(packOnly + "\\*"), std::vector<std::string>{});
    EXPECT_EQ(lib.fileSize((fx->src1 + "\\A.txt").c_str()), fx->prose.size());
}

// A TrueType font whose family is "Frosty Sans": the system's DejaVu Sans with its family renamed in place
// (the two names have the same length, so no offset of the font moves).
Bytes FrostySansFont() {
    Bytes font = ReadFileBytes("Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf");
    const std::string from = "DejaVu Sans", to = "Frosty Sans";
    for (const bool wide : {false, true}) {
        Bytes pattern, replacement;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (wide) {
                pattern.push_back(0);
                replacement.push_back(0);
            }
            pattern.push_back(static_cast<std::uint8_t>(from[i]));
            replacement.push_back(static_cast<std::uint8_t>(to[i]));
        }
        for (auto it = font.begin();
             (it = std::search(it, font.end(), pattern.begin(), pattern.end())) != font.end();) {
            it = std::copy(replacement.begin(), replacement.end(), it);
        }
    }
    return font;
}

// The face a font of that name gets in a memory DC: the name itself only when such a font exists. Each call
// asks for another height, as Wine keeps what it chose for a font description it has seen.
std::string FaceFor(const char* face) {
    static int height = 20;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(++height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    HGDIOBJ old = SelectObject(dc, font);
    char name[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, name);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return name;
}

TEST_F(PackHost, APackedFontReachesTheSystemFromMemoryUntilRemoved) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    const Bytes font = FrostySansFont();
    ASSERT_GT(font.size(), 10000u) << "DejaVu Sans (fonts-dejavu-core) is missing";
    const std::string folder = fx->root + "fontsrc\\Fonts";
    CreateDirectoryA((fx->root + "fontsrc").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFileBytes(folder + "\\Frosty Sans.ttf", font);
    const std::string pack = fx->root + "fonts.pak";
    lib.create(pack.c_str(), folder.c_str(), 0, 0);
    ASSERT_TRUE(DeleteFileA((folder + "\\Frosty Sans.ttf").c_str())); // only the pack holds it now
    ASSERT_NE(FaceFor("Frosty Sans"), "Frosty Sans");

    ASSERT_EQ(lib.insert(pack.c_str()), 0u);
    const std::string path = fx->root + "game\\fonts\\Frosty Sans.ttf";
    EXPECT_GE(lib.addFont(path.c_str()), 1);
    EXPECT_EQ(FaceFor("Frosty Sans"), "Frosty Sans");
    // The removal releases the memory font (Wine's release is a stub that keeps the face, so it is not looked
    // for here); a second one has nothing of ours left and reaches the system, which knows no such file.
    EXPECT_TRUE(lib.removeFont(path.c_str()));
    EXPECT_FALSE(lib.removeFont(path.c_str()));
}

// A .x file in text form with the templates it uses: one triangle.
constexpr char kTriangleX[] = R"(xof 0302txt 0032
template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
template MeshFace {
 <3d82ab5f-62da-11cf-ab39-0020af71e433>
 DWORD nFaceVertexIndices;
 array DWORD faceVertexIndices[nFaceVertexIndices];
}
template Mesh {
 <3d82ab44-62da-11cf-ab39-0020af71e433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nFaces;
 array MeshFace faces[nFaces];
 [...]
}
Mesh Triangle {
 3;
 0.0;0.0;0.0;,
 1.0;0.0;0.0;,
 0.0;1.0;0.0;;
 1;
 3;0,1,2;;
}
)";

TEST_F(PackHost, APackedXFileLoadsThroughTheDirectXFileLibraryFromMemory) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    const std::string folder = fx->root + "meshsrc\\Meshes";
    CreateDirectoryA((fx->root + "meshsrc").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string loose = folder + "\\Triangle.x";
    WriteFileBytes(loose, Text(kTriangleX));
    std::string fromDisk(1024, '\0');
    ASSERT_EQ(lib.loadX(loose.c_str(), fromDisk.data(), 1024), 1);
    const std::string pack = fx->root + "meshes.pak";
    lib.create(pack.c_str(), folder.c_str(), 9, 0);
    ASSERT_TRUE(DeleteFileA(loose.c_str()));
    std::string none(1024, '\0');
    ASSERT_LT(lib.loadX(loose.c_str(), none.data(), 1024), 0);

    ASSERT_EQ(lib.insert(pack.c_str()), 0u);
    std::string fromPack(1024, '\0');
    EXPECT_EQ(lib.loadX(loose.c_str(), fromPack.data(), 1024), 1);
    EXPECT_EQ(fromPack, fromDisk);
    EXPECT_EQ(fromPack.substr(0, 9), "Triangle:");
    EXPECT_EQ(lib.loadX((fx->root + "x/meshes/TRIANGLE.X").c_str(), fromPack.data(), 1024), 1);
}

TEST_F(PackHost, MountIndicesAndRefusedPacks) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false)); // no window: error displays return at once
    MakePacks();
    EXPECT_EQ(lib.insert(fx->pack1.c_str()), 0u);
    EXPECT_EQ(lib.insert(fx->pack2.c_str()), 1u);
    EXPECT_EQ(lib.insert((fx->root + "missing.pak").c_str()), kMountFailed);
    lib.remove(0);
    EXPECT_EQ(lib.insert(fx->pack1.c_str()), 2u);

    // A damaged pack (its trailer claims more directory than the file holds) is refused.
    Bytes damaged = ReadFileBytes(fx->pack1);
    damaged[damaged.size() - 1] = 0x7F;
    const std::string damagedPath = fx->root + "damaged.pak";
    WriteFileBytes(damagedPath, damaged);
    EXPECT_EQ(lib.insert(damagedPath.c_str()), kMountFailed);
    EXPECT_EQ(lib.insert(fx->pack2.c_str()), 3u);
}

TEST_F(PackHost, BlockThatFailsToDecodeGivesUnknownType) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    MakePacks();
    // Spoil the compressed a.txt block, its header's signature included; the directory stays intact. The
    // mount reads only the directory, so the damage shows when the file is loaded.
    Bytes pack = ReadFileBytes(fx->pack1);
    auto source = packvfs::MemorySource(pack);
    packvfs::PackDirectory dir;
    ASSERT_TRUE(packvfs::ReadDirectory(source, packvfs::DirectoryKey(), dir).Ok());
    const auto* a = packvfs::FindEntry(dir, "data\\a.txt");
    ASSERT_TRUE(a && a->storedSize > 40);
    pack[a->offset] ^= 0x01;
    for (std::uint32_t i = 12; i < a->storedSize; ++i) {
        pack[a->offset + i] ^= 0x5A;
    }
    const std::string spoiled = fx->root + "spoiled.pak";
    WriteFileBytes(spoiled, pack);
    ASSERT_EQ(lib.insert(spoiled.c_str()), 0u);
    HANDLE h = lib.open("data\\a.txt");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h), 65537u); // the first virtual handle
    EXPECT_EQ(lib.type(h), 0u);
    char byte = 'q';
    DWORD got = 5;
    EXPECT_FALSE(lib.read(h, &byte, 1, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(lib.close(h));
    EXPECT_EQ(lib.Load("data\\noise.bin"), fx->noise); // the rest of the pack still reads
}

TEST_F(PackHost, HostileInputIsRefused) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    MakePacks();
    // A read into no buffer fails like the real function instead of writing to address 0.
    ASSERT_EQ(lib.insert(fx->pack1.c_str()), 0u);
    HANDLE h = lib.open("data\\a.txt");
    ASSERT_EQ(lib.type(h), static_cast<DWORD>(FILE_TYPE_DISK));
    DWORD got = 5;
    SetLastError(0);
    EXPECT_FALSE(lib.read(h, nullptr, 10, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(GetLastError() == ERROR_NOACCESS || GetLastError() == ERROR_INVALID_PARAMETER)
        << GetLastError();
    EXPECT_TRUE(lib.close(h));

    // The closed handle, used again, fails as Windows fails a handle it does not know.
    for (int call = 0; call < 4; ++call) {
        SCOPED_TRACE(call);
        SetLastError(0);
        char byte = 0;
        const bool failed = call == 0   ? !lib.read(h, &byte, 1, &got)
                            : call == 1 ? lib.seek(h, 0, FILE_BEGIN) == INVALID_SET_FILE_POINTER
                            : call == 2 ? lib.type(h) == FILE_TYPE_UNKNOWN
                                        : !lib.close(h);
        EXPECT_TRUE(failed);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }

    // A packed name opened for writing is a file on disk: what is written there is read back, the pack is
    // untouched, and the same name elsewhere is still the packed file.
    const Bytes packBefore = ReadFileBytes(fx->pack1);
    const std::string saved = fx->root + "game\\data\\a.txt";
    CreateDirectoryA((fx->root + "game").c_str(), nullptr);
    HANDLE w = lib.openToWrite(saved.c_str());
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    ASSERT_EQ(lib.type(w), static_cast<DWORD>(FILE_TYPE_DISK));
    DWORD written = 5;
    EXPECT_TRUE(lib.write(w, "overwritten", 11, &written));
    EXPECT_EQ(written, 11u);
    EXPECT_TRUE(lib.close(w));
    EXPECT_EQ(ReadFileBytes(fx->pack1), packBefore);
    EXPECT_EQ(ReadFileBytes(saved), Text("overwritten"));
    EXPECT_EQ(lib.Load(saved), Text("overwritten"));
    EXPECT_EQ(lib.Load(fx->root + "elsewhere\\data\\a.txt"), fx->prose);
    DeleteFileA(saved.c_str());
    RemoveDirectoryA((fx->root + "game\\data").c_str());
    // Real files are written as before.
    const std::string realPath = fx->root + "written.txt";
    HANDLE r = lib.openToWrite(realPath.c_str());
    ASSERT_NE(r, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(lib.write(r, "real", 4, &written));
    EXPECT_TRUE(lib.close(r));
    EXPECT_EQ(ReadFileBytes(realPath), Text("real"));

    // A directory record with an empty name would capture every file the runtime opens: such a pack is
    // refused as damaged, and real files stay reachable.
    const std::string emptyName = fx->root + "empty-name.pak";
    {
        std::vector<packvfs::DirectoryRecord> records = {{0, 0, 0, "data\\x.txt"}, {0, 0, 0, ""}};
        packvfs::PackTrailer trailer;
        Bytes pack = packvfs::BuildDirectoryBlock(records, packvfs::DirectoryKey(), trailer);
        const auto trailerBytes = packvfs::EncodeTrailer(trailer);
        pack.insert(pack.end(), trailerBytes.begin(), trailerBytes.end());
        WriteFileBytes(emptyName, pack);
    }
    EXPECT_EQ(lib.insert(emptyName.c_str()), kMountFailed);
    const std::string afterEmpty = fx->root + "real-after-empty.bin";
    WriteFileBytes(afterEmpty, fx->noise);
    EXPECT_EQ(lib.Load(afterEmpty), fx->noise);
}

// A mount made on a thread of its own, whose stack is given when the thread is created.
struct MountCall {
    packvfs::InsertPackFileFunction insert;
    const char* path;
    DWORD result;
};

DWORD WINAPI MountOnThread(void* argument) {
    auto* call = static_cast<MountCall*>(argument);
    call->result = call->insert(call->path);
    return 0;
}

// Names that would crash, stall or confuse a host: each pack holds one good name and one of these, and the
// mount runs on a thread with the engine's 1 MB stack.
TEST_F(PackHost, PacksWithHostileNamesAreRefusedOnAnEngineSizedStack) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false)); // no window: error displays return at once
    std::string deep;                               // 12 KB in 6,000 parts
    for (int part = 0; part < 6000; ++part) {
        deep += "d\\";
    }
    deep.pop_back();
    const std::string hostileNames[] = {deep, "hostile\\sub\\", "hostile\\..\\x.txt", "hostile\\\\x.txt",
                                        "c:\\hostile\\x.txt"};
    const std::string path = fx->root + "hostile.pak";
    for (const std::string& name : hostileNames) {
        SCOPED_TRACE(name.substr(0, 30));
        // Both records hold the same one stored byte (a bad name with no bytes is left out, not refused).
        std::vector<packvfs::DirectoryRecord> records = {{1, 1, 0, "hostile\\first.txt"}, {1, 1, 0, name}};
        packvfs::PackTrailer trailer;
        Bytes pack = {'x'};
        const Bytes directory = packvfs::BuildDirectoryBlock(records, packvfs::DirectoryKey(), trailer);
        pack.insert(pack.end(), directory.begin(), directory.end());
        const auto trailerBytes = packvfs::EncodeTrailer(trailer);
        pack.insert(pack.end(), trailerBytes.begin(), trailerBytes.end());
        WriteFileBytes(path, pack);

        MountCall mount{lib.insert, path.c_str(), 0};
        HANDLE thread =
            CreateThread(nullptr, 1 << 20, MountOnThread, &mount, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        EXPECT_EQ(mount.result, kMountFailed);
        // Nothing of the pack is served: its good name is neither a file nor a folder.
        EXPECT_EQ(lib.fileType((fx->root + "hostile\\first.txt").c_str()), 0);
        EXPECT_EQ(lib.fileType((fx->root + "hostile").c_str()), 0);
    }
    MakePacks();
    EXPECT_EQ(lib.insert(fx->pack1.c_str()), 0u); // the refusals used up no index
}

// A game removes its pack, writes a new one of the same layout to the same path and mounts that: a file it
// opened before the removal, not yet read, still reads the old pack's bytes; one opened after reads the new.
TEST_F(PackHost, AStreamKeepsItsPackAcrossRemoveReplaceAndMountAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    const std::string folder = fx->root + "swap\\Settings";
    CreateDirectoryA((fx->root + "swap").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string pack = fx->root + "swap.pak";
    const std::string oldText = "volume 7, camera slow, clock on";
    const std::string newText = "VOLUME 2, CAMERA FAST, CLOCK ON";
    ASSERT_EQ(oldText.size(), newText.size());
    WriteFileBytes(folder + "\\controls.cfg", Text(oldText));
    ASSERT_EQ(lib.create(pack.c_str(), folder.c_str(), 0, 0), 0u); // stored: the same places in both packs
    ASSERT_EQ(lib.insert(pack.c_str()), 0u);
    HANDLE opened = lib.open("settings\\controls.cfg");
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);

    lib.remove(0);
    WriteFileBytes(folder + "\\controls.cfg", Text(newText));
    ASSERT_EQ(lib.create(pack.c_str(), folder.c_str(), 0, 0), 0u);
    ASSERT_EQ(lib.insert(pack.c_str()), 1u);

    auto readAll = [&](HANDLE h) {
        EXPECT_EQ(lib.type(h), static_cast<DWORD>(FILE_TYPE_DISK));
        std::string text(64, '\0');
        DWORD got = 0;
        EXPECT_TRUE(lib.read(h, text.data(), 64, &got));
        text.resize(got);
        EXPECT_TRUE(lib.close(h));
        return text;
    };
    EXPECT_EQ(readAll(opened), oldText);
    EXPECT_EQ(readAll(lib.open("settings\\controls.cfg")), newText);
}

TEST_F(PackHost, FileTooLargeForMemoryIsLeftOutOfAValidPack) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    const std::string folder = fx->root + "big\\Huge";
    CreateDirectoryA((fx->root + "big").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFileBytes(folder + "\\small.txt", fx->pic);
    // Nearly 2 GB on disk but sparse: a 32-bit process cannot hold it, so sizing its buffer fails.
    const std::string hugePath = folder + "\\huge.bin";
    HANDLE huge = CreateFileA(hugePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(huge, INVALID_HANDLE_VALUE);
    LARGE_INTEGER length;
    length.QuadPart = 0x7FFF0000;
    ASSERT_TRUE(SetFilePointerEx(huge, length, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(huge));
    CloseHandle(huge);

    const std::string pack = fx->root + "big.pak";
    EXPECT_EQ(lib.create(pack.c_str(), folder.c_str(), 0, 0), 0u);
    // The failed read closed the file again: nothing keeps it open.
    EXPECT_TRUE(DeleteFileA(hugePath.c_str())) << GetLastError();
    const DWORD index = lib.insert(pack.c_str());
    EXPECT_NE(index, kMountFailed);
    EXPECT_EQ(lib.Load("huge\\small.txt"), fx->pic);
}

TEST_F(PackHost, RealHandleAbove65535PassesThrough) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    MakePacks();
    ASSERT_EQ(lib.insert(fx->pack1.c_str()), 0u);
    HANDLE open = lib.open("data\\a.txt"); // keep a virtual handle handed out meanwhile
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(open), 65537u);

    const std::string realPath = fx->root + "real.bin"; // a name no pack holds
    WriteFileBytes(realPath, fx->noise);
    HANDLE file = lib.open(realPath.c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::vector<HANDLE> spares;
    HANDLE high = nullptr;
    while (!high && spares.size() < 40000) {
        HANDLE dup = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &dup, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS))
            << spares.size() << " error " << GetLastError() << " last "
            << (spares.empty() ? nullptr : spares.back());
        // Above 65535: the range of virtual handles, whose values real ones never take.
        if (reinterpret_cast<std::uintptr_t>(dup) >= 65536) {
            high = dup;
        } else {
            spares.push_back(dup);
        }
    }
    for (HANDLE h : spares) {
        CloseHandle(h);
    }
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(lib.type(high), static_cast<DWORD>(FILE_TYPE_DISK));
    EXPECT_EQ(lib.seek(high, 0, FILE_END), fx->noise.size());
    EXPECT_EQ(lib.seek(high, 100, FILE_BEGIN), 100u);
    Bytes got(50);
    DWORD n = 0;
    ASSERT_TRUE(lib.read(high, got.data(), 50, &n));
    EXPECT_EQ(n, 50u);
    EXPECT_EQ(got, Bytes(fx->noise.begin() + 100, fx->noise.begin() + 150));
    EXPECT_TRUE(lib.close(high));
    EXPECT_FALSE(CloseHandle(high)); // it really was closed by the real function
    EXPECT_TRUE(lib.close(file));
    EXPECT_TRUE(lib.close(open));
}

// Reader threads load packed files through the runtime's slots while the main thread mounts and unmounts a
// second pack, over and over: every load gives the exact bytes (a file of the pack that comes and goes may
// also be missing, never wrong), with the library's lock as it ships.
TEST_F(PackHost, ThreadsReadThroughTheSlotsWhileMountsComeAndGo) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(false));
    constexpr int kReaders = 3;
    constexpr int kFilesPerReader = 2;
    constexpr int kMinRounds = 30;
    constexpr int kMinLoopsPerReader = 5;
    const std::string base = fx->root + "threads";
    const std::string steady = base + "\\Steady";
    const std::string moving = base + "\\Moving";
    for (const std::string& folder : {base, steady, moving}) {
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    // Names are per reader, and every reader also loads the one shared file: streams of the same entry on
    // several threads at once.
    auto steadyName = [](int t, int k) {
        return "steady\\t" + std::to_string(t) + "_" + std::to_string(k) + ".txt";
    };
    auto movingName = [](int t, int k) {
        return "moving\\t" + std::to_string(t) + "_" + std::to_string(k) + ".bin";
    };
    std::vector<std::vector<Bytes>> steadyBytes(kReaders), movingBytes(kReaders);
    for (int t = 0; t < kReaders; ++t) {
        for (int k = 0; k < kFilesPerReader; ++k) {
            Bytes text = Prose(1500 + 900 * k + 37 * t);
            text[0] = static_cast<std::uint8_t>('A' + t);
            steadyBytes[t].push_back(text);
            movingBytes[t].push_back(k == 0 ? Noise(700 + 50 * t, 100 + t) : Prose(2500 + 11 * t));
            WriteFileBytes(base + "\\" + steadyName(t, k), steadyBytes[t][k]);
            WriteFileBytes(base + "\\" + movingName(t, k), movingBytes[t][k]);
        }
    }
    const std::string sharedName = "steady\\shared.txt";
    const Bytes sharedBytes = Prose(5000);
    WriteFileBytes(base + "\\" + sharedName, sharedBytes);
    const Bytes mainBytes = Prose(1200);
    WriteFileBytes(moving + "\\main.txt", mainBytes);
    const std::string steadyPack = base + "\\steady.pak";
    const std::string movingPack = base + "\\moving.pak";
    lib.create(steadyPack.c_str(), steady.c_str(), 9, 0);
    lib.create(movingPack.c_str(), moving.c_str(), 9, 0);
    ASSERT_EQ(lib.insert(steadyPack.c_str()), 0u);

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::atomic<int>> loops(kReaders);
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaders; ++t) {
        readers.emplace_back([&, t] {
            while (!done) {
                for (int k = 0; k < kFilesPerReader; ++k) {
                    if (lib.Load(steadyName(t, k)) != steadyBytes[t][k]) {
                        ++wrong;
                    }
                    const std::optional<Bytes> got = lib.Load(movingName(t, k));
                    if (got && *got != movingBytes[t][k]) {
                        ++wrong;
                    }
                    if (lib.Load(sharedName) != sharedBytes) {
                        ++wrong;
                    }
                }
                ++loops[t];
            }
        });
    }
    auto slowestReader = [&] {
        int fewest = loops[0];
        for (const auto& n : loops) {
            fewest = std::min(fewest, n.load());
        }
        return fewest;
    };
    int rounds = 0;
    for (; rounds < 1000 && (rounds < kMinRounds || slowestReader() < kMinLoopsPerReader); ++rounds) {
        const DWORD index = lib.insert(movingPack.c_str());
        EXPECT_EQ(index, static_cast<DWORD>(rounds + 1));
        EXPECT_EQ(lib.Load("moving\\main.txt"), mainBytes);
        lib.remove(index);
        EXPECT_EQ(lib.Load("moving\\main.txt"), std::nullopt);
    }
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(rounds, kMinRounds);
    EXPECT_GE(slowestReader(), kMinLoopsPerReader) << "the readers hardly ran during " << rounds << " rounds";
}

// Waits (on a helper thread) until pred holds for a capture of the window, or about 60 s pass.
std::optional<test_support::Pixels>
WaitForPicture(HWND window, const std::function<bool(const test_support::Pixels&)>& pred,
               const std::atomic<bool>& stop) {
    for (int i = 0; i < 6000 && !stop; ++i) {
        test_support::Pixels c = test_support::WindowPixels(window);
        if (pred(c)) {
            return c;
        }
        Sleep(10);
    }
    return std::nullopt;
}

std::string ScreenshotDir() {
    const char* dir = std::getenv("PACKVFS_SCREENSHOT_DIR");
    return dir ? std::string(dir) : std::string();
}

constexpr int kLeft = (packvfs::testing::kWindowWidth - 300) / 2;
constexpr std::uint32_t kWindowColour = 0x285A28; // HostWindow::Background() as 0xRRGGBB

TEST_F(PackHost, ProgressDisplayIsPaintedCentredAndBlackenedAtTheEnd) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(true));
    const test_support::Pixels background =
        test_support::LoadBmp(std::string(FROSTVALE_SOURCE_DIR) + "/packvfs/art/progress_background.bmp");
    ASSERT_EQ(background.width, 300);
    const int top = (packvfs::testing::kWindowHeight - 47) / 2;
    EXPECT_EQ(kLeft, 170);
    EXPECT_EQ(top, 216);

    // A frame taken while a file is being compressed shows the background picture at the centred place.
    const std::string big = fx->root + "big\\Data";
    CreateDirectoryA((fx->root + "big").c_str(), nullptr);
    CreateDirectoryA(big.c_str(), nullptr);
    WriteFileBytes(big + "\\frost.txt", Prose(120000));
    std::atomic<bool> stop{false};
    std::optional<test_support::Pixels> frame;
    std::thread watcher([&] {
        frame = WaitForPicture(
            window->Handle(),
            [&](const test_support::Pixels& c) {
                return c.At(kLeft + 297, top + 20) == background.At(297, 20) &&
                       c.At(kLeft + 297, top + 5) == background.At(297, 5);
            },
            stop);
    });
    lib.create((fx->root + "big.pak").c_str(), big.c_str(), 9, 1);
    Sleep(50);
    stop = true;
    watcher.join();
    ASSERT_TRUE(frame.has_value()) << "no progress picture was seen";
    EXPECT_EQ(frame->At(kLeft - 1, top + 20), kWindowColour);
    EXPECT_NE(frame->At(kLeft + 150, top + 35), kWindowColour);
    if (!ScreenshotDir().empty()) {
        frame->SaveBmp(ScreenshotDir() + "\\progress.bmp");
    }

    // After the call the whole 300 x 47 picture is black and nothing around it was touched.
    const test_support::Pixels after = test_support::WindowPixels(window->Handle());
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 46}, {299, 46}, {150, 23}}) {
        EXPECT_EQ(after.At(kLeft + x, top + y), 0u) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{-1, 0}, {300, 0}, {0, -1}, {0, 47}, {299, 47}}) {
        EXPECT_EQ(after.At(kLeft + x, top + y), kWindowColour) << x << "," << y;
    }
    EXPECT_EQ(window->CloseRequests(), 0);
}

// Presses (or releases) a key as the keyboard sends it: virtual key, scan code, and the extended flag that
// tells the keypad's Enter from the main one.
void Key(BYTE virtualKey, BYTE scanCode, bool extended, bool down) {
    keybd_event(virtualKey, scanCode, (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (down ? 0 : KEYEVENTF_KEYUP),
                0);
}

TEST_F(PackHost, ErrorDisplayWaitsForEnterOrEscapeThenAsksTheEngineToClose) {
    ASSERT_NO_FATAL_FAILURE(LoadWithWindow(true));
    const test_support::Pixels picture =
        test_support::LoadBmp(std::string(FROSTVALE_SOURCE_DIR) + "/packvfs/art/error.bmp");
    ASSERT_EQ(picture.width, 300);
    const int top = (packvfs::testing::kWindowHeight - 100) / 2;
    struct Answer {
        const char* name;
        BYTE virtualKey;
        BYTE scanCode;
    };
    for (const Answer answer : {Answer{"Escape", VK_ESCAPE, 1}, Answer{"Enter", VK_RETURN, 28}}) {
        SCOPED_TRACE(answer.name);
        window->Repaint();
        const int closeRequestsBefore = window->CloseRequests();
        std::atomic<bool> stop{false};
        std::atomic<bool> returned{false};
        std::optional<test_support::Pixels> shown;
        bool stillWaitingAfterOtherKeys = false;
        std::thread user([&] {
            shown = WaitForPicture(
                window->Handle(),
                [&](const test_support::Pixels& c) {
                    return c.At(kLeft + 36, top + 58) == picture.At(36, 58) &&
                           c.At(kLeft + 299, top + 99) == picture.At(299, 99);
                },
                stop);
            // Any other key leaves it waiting, the keypad's Enter (same virtual key as Enter) included.
            Key('A', 0x1E, false, true);
            Key(VK_RETURN, 28, true, true);
            Sleep(400);
            Key(VK_RETURN, 28, true, false);
            Key('A', 0x1E, false, false);
            stillWaitingAfterOtherKeys = !returned;
            Key(answer.virtualKey, answer.scanCode, false, true);
            for (int i = 0; i < 500 && !returned; ++i) {
                Sleep(10);
            }
            Key(answer.virtualKey, answer.scanCode, false, false);
        });
        const DWORD result = lib.insert((fx->root + "nowhere.pak").c_str());
        returned = true;
        stop = true;
        user.join();
        EXPECT_EQ(result, kMountFailed);
        ASSERT_TRUE(shown.has_value()) << "the error picture never appeared";
        EXPECT_TRUE(stillWaitingAfterOtherKeys);
        EXPECT_EQ(window->CloseRequests(), closeRequestsBefore + 1);
        // The message is written onto the picture: some pixels right of (75, 45) differ from the bare
        // picture.
        int changed = 0;
        for (int x = 75; x < 300; ++x) {
            for (int y = 45; y < 60; ++y) {
                changed += shown->At(kLeft + x, top + y) != picture.At(x, y);
            }
        }
        EXPECT_GT(changed, 20);
        EXPECT_EQ(shown->At(kLeft - 1, top), kWindowColour);
        if (!ScreenshotDir().empty()) {
            shown->SaveBmp(ScreenshotDir() + "\\error.bmp");
        }
    }
}

} // namespace
