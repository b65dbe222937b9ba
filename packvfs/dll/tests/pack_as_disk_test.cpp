// One folder tree answered twice through the runtime's redirected calls: from the disk, and from a pack of it
// with the loose files moved away. Every call of the table gets the same answer both times (result, bytes,
// listing in order, error code), the disk's being the system's own (Wine's, from real files).
#include "packvfs/packvfs.h"
#include "tests/support/win32/library_calls.h"
#include "tests/support/win32/test_folders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The stand-in runtime's calls, each made as the engine's runtime makes it, and the pack library's exports.
struct Runtime {
    HMODULE runtime = nullptr;
    HMODULE packvfs = nullptr;
    packvfs::CreatePackFileFunction create = nullptr;
    packvfs::InsertPackFileFunction insert = nullptr;
    packvfs::RemovePackFileFunction remove = nullptr;
    HANDLE (*open)(const char*, DWORD, DWORD) = nullptr;
    DWORD (*type)(HANDLE) = nullptr;
    BOOL (*read)(HANDLE, void*, DWORD, DWORD*) = nullptr;
    DWORD (*seek)(HANDLE, LONG, DWORD) = nullptr;
    BOOL (*close)(HANDLE) = nullptr;
    BOOL (*write)(HANDLE, const void*, DWORD, DWORD*) = nullptr;
    DWORD (*attributes)(const char*) = nullptr;
    int (*list)(const char*, char*, int) = nullptr;
    BOOL (*copy)(const char*, const char*, BOOL) = nullptr;
    int (*addFont)(const char*) = nullptr;
    BOOL (*removeFont)(const char*) = nullptr;
    int (*loadX)(const char*, char*, int) = nullptr;

    template <typename F>
    static void Get(HMODULE m, const char* name, F& f) {
        f = test_support::ExportOf<F>(m, name);
        ASSERT_NE(f, nullptr) << name;
    }
    void Load() {
        runtime = LoadLibraryA("runtime.dll");
        packvfs = LoadLibraryA("packvfs.dll");
        ASSERT_TRUE(runtime && packvfs);
        Get(packvfs, packvfs::kCreatePackFileName, create);
        Get(packvfs, packvfs::kInsertPackFileName, insert);
        Get(packvfs, packvfs::kRemovePackFileName, remove);
        Get(runtime, "Runtime_CreateFile", open);
        Get(runtime, "Runtime_Type", type);
        Get(runtime, "Runtime_Read", read);
        Get(runtime, "Runtime_Seek", seek);
        Get(runtime, "Runtime_Close", close);
        Get(runtime, "Runtime_Write", write);
        Get(runtime, "Runtime_Attributes", attributes);
        Get(runtime, "Runtime_List", list);
        Get(runtime, "Runtime_CopyFile", copy);
        Get(runtime, "Runtime_AddFont", addFont);
        Get(runtime, "Runtime_RemoveFont", removeFont);
        Get(runtime, "Runtime_LoadX", loadX);
    }
};

enum class Call { Read, Attributes, List, Copy, CopyNew, Write, Font, XFile };

struct Case {
    Call call;
    const char* path; // "{G}" stands for the game folder; other paths are relative to it
    const char* target = "";
    DWORD access = 0;
    DWORD disposition = 0;
    // Where Wine's answer from the disk differs from Windows' documented one, the two answers, and the pack
    // gives Windows'.
    const char* wine = nullptr;
    const char* windows = nullptr;
};

constexpr DWORD kRead = GENERIC_READ;
constexpr DWORD kStale = 12345; // an error code no call sets
constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// Names are lower case: packs keep their names lower-cased, so a listing of "Data" would say "data".
const Case kCases[] = {
    // Reads: every spelling of a name that finds it on disk finds it in the pack.
    {Call::Read, "{G}\\data\\a.txt"},
    {Call::Read, "{G}\\DATA\\A.TXT"},
    {Call::Read, "{G}\\data\\\\a.txt"},
    {Call::Read, "{G}/data//a.txt"},
    {Call::Read, "{G}\\data\\.\\a.txt"},
    {Call::Read, "{G}\\data\\sub\\..\\a.txt"},
    {Call::Read, "{G}\\data\\sub\\deeper\\..\\..\\a.txt"},
    {Call::Read, "{G}\\data\\sub\\.\\..\\a.txt"},
    {Call::Read, "{G}\\..\\Game\\data\\a.txt"},
    {Call::Read, "{G}\\data\\a.txt."},
    {Call::Read, "{G}\\data\\a.txt. . "},
    {Call::Read, "{G}\\data.\\a.txt"},
    {Call::Read, "{G}\\data. \\a.txt"},
    {Call::Read, "data\\a.txt"},
    {Call::Read, ".\\data\\sub\\x.bin"},
    {Call::Read, "{G}\\data\\readme."},
    {Call::Read, "{G}\\data\\a.txt\\"},
    {Call::Read, "{G}\\data\\a.txt\\x"},
    {Call::Read, "{G}\\data\\missing.txt"},
    {Call::Read, "{G}\\data\\sub\\missing\\x.bin"},
    {Call::Read, "{G}\\nowhere\\a.txt"},
    {Call::Read, "{G}\\data"},
    {Call::Read, "{G}\\data\\sub\\"},
    {Call::Read, "{G}\\data\\*.txt"},
    // Attributes.
    {Call::Attributes, "{G}\\data\\a.txt"},
    {Call::Attributes, "{G}\\data\\\\sub\\.\\x.bin"},
    {Call::Attributes, "{G}\\data"},
    {Call::Attributes, "{G}\\data\\"},
    {Call::Attributes, "{G}\\data\\sub\\deeper\\.."},
    {Call::Attributes, "{G}\\data\\sub\\."},
    {Call::Attributes, "{G}\\data\\a.txt\\"},
    {Call::Attributes, "{G}\\data\\missing.txt"},
    {Call::Attributes, "{G}\\data\\missing\\x"},
    {Call::Attributes, "{G}\\data\\*"},
    {Call::Attributes, "data\\sub"},
    // Listings: the names in order, then how the listing ended.
    {Call::List, "{G}\\data\\*"},
    {Call::List, "{G}\\data\\\\*"},
    {Call::List, "{G}\\data\\sub\\deeper\\..\\..\\*"},
    {Call::List, "{G}\\data\\sub\\.\\..\\*"},
    {Call::List, "{G}/data/sub/*.*"},
    {Call::List, "{G}\\data\\*.txt"},
    {Call::List, "{G}\\data\\?.txt"},
    {Call::List, "{G}\\data\\level?.dat"},
    {Call::List, "{G}\\data\\read*."},
    {Call::List, "{G}\\data\\*.txt."},
    {Call::List, "{G}\\data\\*.wav"},
    {Call::List, "{G}\\data\\a.txt"},
    {Call::List, "{G}\\data\\sub"},
    {Call::List, "{G}\\data\\missing.txt"},
    {Call::List, "{G}\\data\\"},
    {Call::List, "{G}\\data\\a.txt\\"},
    {Call::List, "{G}\\d*\\a.txt"},
    {Call::List, "{G}\\da?a\\*"},
    {Call::List, "{G}\\nowhere\\*"},
    {Call::List, "data\\sub\\deeper\\*"},
    // Wine 8 matches '?' to exactly one character; Windows lets it match nothing before a dot and at the end.
    {Call::List, "{G}\\data\\level??.dat", "", 0, 0, "level12.dat:3|", "level1.dat:2|level12.dat:3|"},
    {Call::List, "{G}\\data\\a.txt?", "", 0, 0, "fail 2", "a.txt:5|"},
    {Call::List, "{G}\\data\\*.tx?", "", 0, 0, "a.txt:5|_notes.txt:1|", "a.txt:5|b.tx:5|_notes.txt:1|"},
    // Wine 8 takes the dot off "*." and lists everything; Windows lists the names without an extension.
    {Call::List, "{G}\\data\\*.", "", 0, 0,
     "./|../|a.txt:5|b.tx:5|font.ttf:*|level1.dat:2|level12.dat:3|mesh.x:*|readme:6|sub/|_notes.txt:1|",
     "./|../|readme:6|sub/|"},
    // Copies out of the tree, onto itself, and into a folder of the tree.
    {Call::Copy, "{G}\\data\\sub\\..\\a.txt", "{G}\\copied.txt"},
    {Call::CopyNew, "{G}\\data\\a.txt", "{G}\\copied.txt"},
    {Call::Copy, "{G}\\data\\a.txt", "{G}\\data\\.\\a.txt"},
    {Call::CopyNew, "{G}\\data\\a.txt", "{G}\\DATA\\a.txt"},
    {Call::Copy, "{G}\\data\\missing.txt", "{G}\\copied2.txt"},
    {Call::Copy, "{G}\\data\\a.txt", "{G}\\nowhere\\a.txt"},
    {Call::Copy, "{G}\\data\\b.tx", "{G}\\data\\sub\\deeper\\b-copy.tx"},
    // Fonts and .x meshes.
    // Wine 8 adds a font file but does not remove it again by its name (RemoveFontResourceA gives 0).
    {Call::Font, "{G}\\data\\font.ttf", "", 0, 0, "added 1 removed 0", "added 1 removed 1"},
    {Call::Font, "{G}\\data\\.\\font.ttf", "", 0, 0, "added 1 removed 0", "added 1 removed 1"},
    {Call::XFile, "{G}\\data\\sub\\..\\mesh.x"},
    // Writes, each read back afterwards: over a packed name, into a packed folder, and refused ones.
    {Call::Write, "{G}\\data\\readme", "saved", GENERIC_WRITE, CREATE_ALWAYS},
    {Call::Write, "{G}\\data\\level1.dat", "L", kReadWrite, OPEN_EXISTING},
    {Call::Write, "{G}\\data\\sub\\deeper\\d.txt", "t", GENERIC_WRITE, TRUNCATE_EXISTING},
    {Call::Write, "{G}\\data\\b.tx", "more", FILE_APPEND_DATA, OPEN_ALWAYS},
    {Call::Write, "{G}\\data\\sub\\new.sav", "new", GENERIC_WRITE, CREATE_NEW},
    {Call::Write, "{G}\\data\\a.txt", "never", GENERIC_WRITE, CREATE_NEW},
    {Call::Write, "{G}\\data\\nowhere\\x.sav", "never", GENERIC_WRITE, CREATE_ALWAYS},
    {Call::Write, "{G}\\data\\sub", "never", GENERIC_WRITE, OPEN_EXISTING},
    {Call::Read, "{G}\\data\\a.txt", "", kRead, OPEN_ALWAYS},
    // What the writes left, in name order.
    {Call::List, "{G}\\data\\sub\\*"},
    {Call::List, "{G}\\data\\*.*"},
};

std::string Error() {
    return std::to_string(GetLastError());
}

// A file's bytes read with the system's own calls (never through the runtime), or "none".
std::string OnDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("none");
}

class PackAsDisk : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new test_support::TempFolder("packvfs-as-disk");
        const std::string root = folder->Path();
        for (const char* side : {"disk", "pack"}) {
            CreateDirectoryA((root + side).c_str(), nullptr);
            CreateDirectoryA((root + side + "\\Game").c_str(), nullptr);
        }
        const std::string data = root + "disk\\Game\\data";
        for (const char* sub : {"", "\\sub", "\\sub\\deeper"}) {
            CreateDirectoryA((data + sub).c_str(), nullptr);
        }
        const std::pair<const char*, std::string> files[] = {
            {"a.txt", "alpha"},
            {"_notes.txt", "n"},
            {"b.tx", "bravo"},
            {"level1.dat", "l1"},
            {"level12.dat", "l12"},
            {"readme", "readme"},
            {"sub\\x.bin", "x"},
            {"sub\\deeper\\d.txt", "delta"},
            {"mesh.x", kMesh},
            {"font.ttf", OnDisk("Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf")},
        };
        for (const auto& [name, bytes] : files) {
            std::ofstream(data + "\\" + name, std::ios::binary) << bytes;
        }
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    // The answer to one case in the game folder game (the current folder).
    std::string Answer(const Case& c, const std::string& game) {
        auto expand = [&](std::string path) {
            if (const std::size_t at = path.find("{G}"); at != std::string::npos) {
                path.replace(at, 3, game);
            }
            return path;
        };
        const std::string path = expand(c.path);
        SetLastError(0);
        switch (c.call) {
        case Call::Read:
            return ReadBack(path, c.access ? c.access : kRead, c.disposition ? c.disposition : OPEN_EXISTING);
        case Call::Attributes: {
            const DWORD attributes = rt.attributes(path.c_str());
            return attributes == INVALID_FILE_ATTRIBUTES ? "fail " + Error()
                                                         : "attr " + std::to_string(attributes);
        }
        case Call::List: {
            std::string out(8192, '\0');
            if (rt.list(path.c_str(), out.data(), static_cast<int>(out.size())) < 0) {
                return "fail " + Error();
            }
            out.resize(std::strlen(out.c_str()));
            // A font's and a mesh's sizes are whatever the files are: the same file both times.
            for (const char* big : {"font.ttf:", "mesh.x:"}) {
                if (const std::size_t at = out.find(big); at != std::string::npos) {
                    const std::size_t from = at + std::strlen(big);
                    out.replace(from, out.find('|', from) - from, "*");
                }
            }
            return out;
        }
        case Call::Copy:
        case Call::CopyNew: {
            const std::string target = expand(c.target);
            const BOOL copied = rt.copy(path.c_str(), target.c_str(), c.call == Call::CopyNew);
            const std::string answer = copied ? "ok" : "fail " + Error();
            return answer + " target " + ReadBack(target, kRead, OPEN_EXISTING);
        }
        case Call::Write: {
            const HANDLE file = rt.open(path.c_str(), c.access, c.disposition);
            if (file == INVALID_HANDLE_VALUE) {
                const std::string failed = "fail " + Error();
                return failed + " then " + ReadBack(path, kRead, OPEN_EXISTING);
            }
            const std::string opened = "ok " + Error();
            DWORD written = 0;
            const BOOL wrote = rt.write(file, c.target, static_cast<DWORD>(std::strlen(c.target)), &written);
            rt.close(file);
            return opened + " wrote " + std::to_string(wrote) + "/" + std::to_string(written) + " then " +
                   ReadBack(path, kRead, OPEN_EXISTING);
        }
        case Call::Font: {
            const int added = rt.addFont(path.c_str());
            const std::string answer = "added " + std::to_string(added);
            return answer + " removed " + std::to_string(rt.removeFont(path.c_str()));
        }
        case Call::XFile: {
            std::string out(4096, '\0');
            const int objects = rt.loadX(path.c_str(), out.data(), static_cast<int>(out.size()));
            out.resize(std::strlen(out.c_str()));
            return std::to_string(objects) + " " + out;
        }
        }
        return "?";
    }

    // Opened through the runtime, its type asked, read whole, its size taken by a seek to the end.
    std::string ReadBack(const std::string& path, DWORD access, DWORD disposition) {
        SetLastError(kStale); // whether a successful open sets the error code shows too
        const HANDLE file = rt.open(path.c_str(), access, disposition);
        if (file == INVALID_HANDLE_VALUE) {
            return "fail " + Error();
        }
        std::string answer = "opened " + Error();
        answer += " type " + std::to_string(rt.type(file));
        std::string bytes;
        char buffer[64];
        DWORD got = 0;
        while (rt.read(file, buffer, sizeof buffer, &got) && got != 0) {
            bytes.append(buffer, got);
        }
        answer += " size " + std::to_string(rt.seek(file, 0, FILE_END)) + " '" + bytes + "'";
        rt.close(file);
        return answer;
    }

    static constexpr const char* kMesh = "xof 0302txt 0032\n"
                                         "template Vector {\n <3d82ab5e-62da-11cf-ab39-0020af71e433>\n"
                                         " FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n"
                                         "Vector corner {\n 1.0; 2.0; 3.0;;\n}\n";

    static test_support::TempFolder* folder;
    Runtime rt;
};

test_support::TempFolder* PackAsDisk::folder = nullptr;

TEST_F(PackAsDisk, EveryCallAnswersFromThePackAsFromTheDisk) {
    ASSERT_NO_FATAL_FAILURE(rt.Load());
    const std::string root = folder->Path();
    const std::string diskGame = root + "disk\\Game";
    const std::string packGame = root + "pack\\Game";
    const std::string pack = root + "game.pak";
    rt.create(pack.c_str(), (diskGame + "\\data").c_str(), 9, 0);

    // The disk's answers, with no pack mounted: every call reaches the system.
    ASSERT_TRUE(SetCurrentDirectoryA(diskGame.c_str()));
    std::vector<std::string> fromDisk;
    for (const Case& c : kCases) {
        fromDisk.push_back(Answer(c, diskGame));
    }
    // The pack's, where the game folder holds no data folder at all.
    ASSERT_EQ(rt.insert(pack.c_str()), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(packGame.c_str()));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.path);
        const std::string fromPack = Answer(c, packGame);
        if (c.windows) {
            EXPECT_EQ(fromDisk[i], c.wine);
            EXPECT_EQ(fromPack, c.windows);
        } else {
            EXPECT_EQ(fromPack, fromDisk[i]);
        }
    }
    SetCurrentDirectoryA(root.c_str());
    rt.remove(0);
    FreeLibrary(rt.packvfs);
    FreeLibrary(rt.runtime);
}

} // namespace
