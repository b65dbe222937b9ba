/*
 * Drives RunPackTool end to end on temporary folders. ToolTest gives each test its own empty
 * folder, named after the test, and removes it afterwards. Tool captures the exit code and both
 * output streams. CraftPack builds packs directly with the format helpers, so the extractor sees
 * names the tool itself would never write. The tests cover the create, list, verify and extract
 * round trip, byte-for-byte reproducibility, name and link refusal, damage reports and the
 * exit-code contract, including that a failure prints a single error line.
 */
#include "packvfs/format/pack_reader.h"
#include "packvfs/format/pack_writer.h"
#include "tools/packtool/disk_file_system.h"
#include "tools/packtool/pack_tool.h"
#include "tools/packtool/safe_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace packtool {
namespace {
namespace fs = std::filesystem;

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// No environment is passed, so errorIsTerminal stays false and no progress bar is asked for on
// err.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPackTool(args, out, err);
    return {code, out.str(), err.str()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The parent folders are created first, so a deep path can be written in one call. Binary mode
    // keeps the bytes exactly as given.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as "", the same as an empty file. Callers that must tell
    // the two apart also check existence.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Repeated(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        // Each line ends in a tag that cycles through 0..12, so the text compresses well without
        // being one exact repeat. It is cut to exactly length bytes.
        text += "the quick brown fox jumps over the lazy dog " + std::to_string(text.size() % 13) + "\n";
    }
    return text.substr(0, length);
}

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test, so tests never share files. Clearing it
        // first removes leftovers from an earlier failed run.
        root = fs::path(::testing::TempDir()) /
               ("packtool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload is used so a failed cleanup cannot throw out of TearDown.
        fs::remove_all(root, error);
    }
    std::string P(const std::string& relative) const { return (root / relative).string(); }

    // A small tree: nested folders, mixed case, an empty file, compressible and incompressible contents.
    void MakeTree() {
        WriteBytes(root / "Data" / "ReadMe.TXT", Repeated(4000));
        WriteBytes(root / "Data" / "sub" / "Deep" / "x.bin", std::string("\x01\x02\x03\x04\x05", 5));
        WriteBytes(root / "Data" / "empty.txt", "");
        WriteBytes(root / "Data" / "b.dat", Repeated(300));
    }
    fs::path root;
};

TEST_F(ToolTest, CreateListExtractVerifyRoundTrip) {
    MakeTree();
    const ToolRun create = Tool({"create", P("out.pak"), P("Data"), "--level", "5"});
    ASSERT_EQ(create.code, 0) << create.err;
    // The empty file still counts as an entry, giving 4.
    EXPECT_NE(create.out.find("packed 4 files"), std::string::npos) << create.out;

    const ToolRun list = Tool({"list", P("out.pak")});
    ASSERT_EQ(list.code, 0) << list.err;
    // Sorted case-insensitively per folder, depth-first: b.dat, empty.txt, ReadMe.TXT, then sub.
    const std::string names[] = {"data\\b.dat", "data\\empty.txt", "data\\readme.txt",
                                 "data\\sub\\deep\\x.bin"};
    std::size_t last = 0;
    for (const std::string& name : names) {
        const std::size_t at = list.out.find(name);
        ASSERT_NE(at, std::string::npos) << name << " in\n" << list.out;
        // Each name must appear after the one before it, so the list's order is checked, not only
        // its contents.
        EXPECT_GT(at, last) << name;
        last = at;
    }

    const ToolRun verify = Tool({"verify", P("out.pak")});
    EXPECT_EQ(verify.code, 0) << verify.err;
    EXPECT_NE(verify.out.find("4 entries verified"), std::string::npos);

    const ToolRun extract = Tool({"extract", P("out.pak"), P("x")});
    ASSERT_EQ(extract.code, 0) << extract.err;
    for (const char* file : {"ReadMe.TXT", "sub/Deep/x.bin", "empty.txt", "b.dat"}) {
        // The pack stores names in lower case, so each extracted path is folded to lower case
        // before it is compared with the original, which keeps its own case.
        fs::path lower = root / "x" / "data";
        std::string name = file;
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(ReadBytes(lower / name), ReadBytes(root / "Data" / file)) << file;
        // This check is needed because a missing empty.txt would read as "" and still match the
        // empty source.
        EXPECT_TRUE(fs::exists(lower / name)) << name;
    }
}

TEST_F(ToolTest, PacksAreReproducibleAndTheToolSkipsItsOwnPack) {
    MakeTree();
    ASSERT_EQ(Tool({"create", P("one.pak"), P("Data")}).code, 0);
    // A trailing slash on the folder must not change a single byte of the pack.
    ASSERT_EQ(Tool({"create", P("two.pak"), P("Data") + "/"}).code, 0);
    EXPECT_EQ(ReadBytes(root / "one.pak"), ReadBytes(root / "two.pak"));
    // The number of jobs makes no difference either.
    for (const char* jobs : {"1", "2", "3"}) {
        ASSERT_EQ(Tool({"create", P("jobs.pak"), P("Data"), "--jobs", jobs}).code, 0);
        EXPECT_EQ(ReadBytes(root / "one.pak"), ReadBytes(root / "jobs.pak")) << jobs;
    }

    // Writing the pack inside the folder leaves it out, with a note.
    const ToolRun inside = Tool({"create", P("Data/self.pak"), P("Data")});
    ASSERT_EQ(inside.code, 0) << inside.err;
    EXPECT_NE(inside.err.find("self.pak"), std::string::npos);
    const ToolRun list = Tool({"list", P("Data/self.pak")});
    EXPECT_EQ(list.out.find("self.pak"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("4 entries"), std::string::npos) << list.out;
}

// The same folder gives the same pack on every platform and with every build: the Linux and the Windows
// tool must both reproduce the reference pack of the sample folder, made once with the tool.
TEST_F(ToolTest, SampleFolderGivesTheReferencePackOnEveryPlatform) {
    // FROSTVALE_SOURCE_DIR is a preprocessor macro naming the source tree root.
    const fs::path source = fs::path(FROSTVALE_SOURCE_DIR);
    const std::string reference = ReadBytes(source / "tools/packtool/tests/samples.level9.pak");
    // An empty read means the reference pack is absent or empty, so the comparison below would be
    // meaningless.
    ASSERT_FALSE(reference.empty()) << "reference pack missing";
    const ToolRun run = Tool(
        {"create", P("samples.pak"), (source / "samples").string(), "--level", "9", "--key", "Fv3dPack"});
    ASSERT_EQ(run.code, 0) << run.err;
    // EXPECT_TRUE is used on == instead of EXPECT_EQ, so a mismatch does not print two whole
    // packs.
    EXPECT_TRUE(ReadBytes(root / "samples.pak") == reference) << "the pack differs from the reference pack";
}

TEST(NameLess, IsCaseInsensitiveOrdinalWithATotalOrder) {
    std::vector<std::string> names = {"_c", "b", "A", "a", "B10", "b2", "\xE9t\xE9", "\xC9T\xC9", "Z"};
    // "A" and "a" tie once folded and fall back to raw bytes, so 'A' (0x41) comes first. "B10"
    // sorts before "b2" because '1' is less than '2'. The bytes above 0x7F sort after '_', so they
    // compare as unsigned.
    std::sort(names.begin(), names.end(), NameLess);
    // Letters fold up, so "_" (0x5F) comes after every letter; exact ties fall back to raw bytes.
    EXPECT_EQ(names,
              (std::vector<std::string>{"A", "a", "b", "B10", "b2", "Z", "_c", "\xC9T\xC9", "\xE9t\xE9"}));
}

TEST(SafeRelativeComponents, RefusesNamesThatLeaveTheFolder) {
    // Among these, "data\\.. \\x" is caught by the dots-and-spaces rule, "c:x" by the colon rule,
    // and "a/..\\..\\b" shows that both separators are split on.
    const char* refused[] = {"",     "..\\x",      "data\\..\\..\\x", "\\abs", "/abs",       "c:\\x",
                             "c:x",  "data\\\\x",  "data\\",          ".",     "data\\.\\x", "data\\.. \\x",
                             "../x", "a/..\\..\\b"};
    for (const char* name : refused) {
        std::string reason;
        EXPECT_TRUE(SafeRelativeComponents(name, reason).empty()) << name;
        EXPECT_FALSE(reason.empty()) << name;
    }
    std::string reason;
    // Dots inside a component are allowed when other characters are present.
    EXPECT_EQ(SafeRelativeComponents("data\\sub\\..x\\.hidden", reason),
              (std::vector<std::string>{"data", "sub", "..x", ".hidden"}));
    EXPECT_TRUE(reason.empty());
}

TEST(SafeRelativeComponents, RefusesWindowsDeviceNamesWhereTheyAreDevices) {
    for (const char* name : {"con", "data\\NUL.txt", "Com1", "x/lpt9.log", "aux .txt", "PRN.a.b", "conin$"}) {
        std::string reason;
        EXPECT_TRUE(SafeRelativeComponents(name, reason, true).empty()) << name;
        EXPECT_NE(reason.find("device name"), std::string::npos) << name;
        // With refusal off, each of these names splits into ordinary components.
        EXPECT_FALSE(SafeRelativeComponents(name, reason, false).empty()) << name; // elsewhere a plain name
    }
    // These are near misses: wrong digits, longer words, or a device name embedded in a longer
    // one.
    for (const char* name : {"console", "com0", "com10", "nul_x", "lpt", "data\\xcon"}) {
        std::string reason;
        EXPECT_FALSE(SafeRelativeComponents(name, reason, true).empty()) << name;
    }
}

// A pack whose records carry hostile names, made with the format writer's own helpers.
void CraftPack(const fs::path& path, const std::vector<std::string>& names) {
    std::vector<packvfs::DirectoryRecord> records;
    std::string bytes;
    for (const std::string& name : names) {
        // Each entry is the two bytes "hi", scrambled under its own name before being appended.
        std::vector<std::uint8_t> block = {'h', 'i'};
        packvfs::ScrambleBlock(block, name);
        // The offset is the byte count so far, so the blocks sit back to back from 0, ahead of the
        // directory.
        records.push_back({2, 2, std::uint32_t(bytes.size()), name});
        bytes.append(block.begin(), block.end());
    }
    packvfs::PackTrailer trailer;
    // BuildDirectoryBlock fills in the trailer, so it must run before EncodeTrailer.
    const auto directory = packvfs::BuildDirectoryBlock(records, packvfs::DirectoryKey(), trailer);
    bytes.append(directory.begin(), directory.end());
    const auto trailerBytes = packvfs::EncodeTrailer(trailer);
    // The trailer goes last, after the directory block.
    bytes.append(trailerBytes.begin(), trailerBytes.end());
    WriteBytes(path, bytes);
}

TEST_F(ToolTest, ExtractRefusesNamesOutsideTheFolderAndWritesNothing) {
    // Under out, "..\\x" and "ok\\..\\..\\x" would both resolve to root/x, which is why that path
    // is checked as well as out.
    for (const char* hostile : {"..\\x", "\\abs", "c:\\x", "ok\\..\\..\\x"}) {
        CraftPack(root / "evil.pak", {"ok\\first", hostile});
        const ToolRun run = Tool({"extract", P("evil.pak"), P("out")});
        EXPECT_EQ(run.code, 1) << hostile;
        // The reader refuses such a pack before the tool looks at a name.
        EXPECT_NE(run.err.find("cannot name a file"), std::string::npos) << run.err;
        // Exactly one newline means exactly one error line, and no partial progress was reported.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(root / "out")) << hostile;
        EXPECT_FALSE(fs::exists(root / "x")) << hostile;
    }
    CraftPack(root / "fine.pak", {"ok\\first", "ok\\sub\\second"});
    ASSERT_EQ(Tool({"extract", P("fine.pak"), P("out")}).code, 0);
    // A harmless pack extracts fully, with the nested folder ok/sub created on the way.
    EXPECT_EQ(ReadBytes(root / "out" / "ok" / "sub" / "second"), "hi");
}

TEST_F(ToolTest, ExtractRefusesDeviceNamesOnWindows) {
    CraftPack(root / "dev.pak", {"ok\\first", "ok\\con.txt"});
    const ToolRun run = Tool({"extract", P("dev.pak"), P("out")});
    if (kRefuseDeviceNames) {
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("device name"), std::string::npos) << run.err;
        // Even ok\\first, which comes before the device name, is not written: the out folder never
        // appears.
        EXPECT_FALSE(fs::exists(root / "out"));
    } else {
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(ReadBytes(root / "out" / "ok" / "con.txt"), "hi");
    }
}

#ifndef _WIN32
// This test runs only off Windows because it needs mkfifo and POSIX links. "loop" points back at
// root, and "out" points outside Data.
TEST_F(ToolTest, CreatePacksRegularFilesOnlyAndFollowsNoFolderLink) {
    MakeTree();
    WriteBytes(root / "outside" / "secret.txt", "outside the folder");
    fs::create_directory_symlink("..", root / "Data" / "loop");            // a link loop
    fs::create_directory_symlink(root / "outside", root / "Data" / "out"); // a link out of the tree
    fs::create_symlink(root / "Data" / "b.dat", root / "Data" / "b-link.dat");
    ASSERT_EQ(::mkfifo((root / "Data" / "pipe").c_str(), 0600), 0); // reading it would block
    const ToolRun run = Tool({"create", P("r.pak"), P("Data")});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* leftOut :
         {"loop\": link to a folder", "out\": link to a folder", "pipe\": not a regular"}) {
        EXPECT_NE(run.err.find(leftOut), std::string::npos) << leftOut << " in " << run.err;
    }
    const ToolRun list = Tool({"list", P("r.pak")});
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("data\\b-link.dat"), std::string::npos) << list.out; // a link to a file is packed
    // The 5 entries are the 4 tree files plus the file link. The two folder links and the pipe are
    // left out with notes.
    EXPECT_NE(list.out.find("5 entries"), std::string::npos) << list.out;
}

TEST_F(ToolTest, ExtractNeverWritesThroughALink) {
    CraftPack(root / "p.pak", {"ok\\first", "ok\\sub\\second"});
    fs::create_directories(root / "elsewhere" / "sub");
    fs::create_directories(root / "out");
    // The first entry's parent, ok, is a link to a folder outside out.
    fs::create_directory_symlink(root / "elsewhere", root / "out" / "ok"); // a folder link on the way
    ToolRun run = Tool({"extract", P("p.pak"), P("out")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("symbolic link"), std::string::npos) << run.err;
    // Nothing may land in the link's target.
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "first"));

    // The folder link is replaced with a real folder, so that only a link in place of the file
    // itself remains.
    fs::remove(root / "out" / "ok");
    fs::create_directories(root / "out" / "ok");
    WriteBytes(root / "elsewhere" / "target", "keep");
    fs::create_symlink(root / "elsewhere" / "target", root / "out" / "ok" / "first"); // the file itself
    run = Tool({"extract", P("p.pak"), P("out")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(ReadBytes(root / "elsewhere" / "target"), "keep");
    // sub is missing, so the later entry ok\\sub\\second was not written either once ok\\first was
    // refused.
    EXPECT_FALSE(fs::exists(root / "out" / "ok" / "sub"));
}
#endif

TEST_F(ToolTest, VerifyNamesEveryDamagedEntry) {
    WriteBytes(root / "D" / "a.txt", Repeated(3000));
    WriteBytes(root / "D" / "b.txt", Repeated(2500));
    WriteBytes(root / "D" / "c.txt", Repeated(2000));
    ASSERT_EQ(Tool({"create", P("v.pak"), P("D")}).code, 0);
    auto source = packvfs::FileSource::Open(P("v.pak"));
    packvfs::PackDirectory directory;
    // The default key is used to read the directory, which gives each entry's offset and stored
    // size in the pack.
    ASSERT_TRUE(packvfs::ReadDirectory(*source, packvfs::DirectoryKey(), directory).Ok());
    // The pack file is released before it is overwritten below.
    source.reset();
    ASSERT_EQ(directory.records.size(), 3u);

    std::string pack = ReadBytes(root / "v.pak");
    // Entries 0 and 2 are a.txt and c.txt because the directory is sorted by name.
    for (int damaged : {0, 2}) { // corrupt the stream of a.txt and c.txt
        const auto& record = directory.records[damaged];
        // Every fifth stored byte from 14 on is flipped. For a stored size of 100, that flips
        // bytes 14, 19, …, 99, which is 18 bytes.
        for (std::uint32_t i = 14; i < record.storedSize; i += 5) {
            pack[record.offset + i] = static_cast<char>(pack[record.offset + i] ^ 0x21);
        }
    }
    WriteBytes(root / "v.pak", pack);
    const ToolRun run = Tool({"verify", P("v.pak")});
    EXPECT_EQ(run.code, 1);
    // The names are reported quoted, in the pack's lower-case backslash form. The untouched b.txt
    // must not be named.
    EXPECT_NE(run.err.find("\"d\\a.txt\""), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\"d\\b.txt\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"d\\c.txt\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2 of 3 entries damaged"), std::string::npos) << run.err;
}

TEST_F(ToolTest, ExitCodes) {
    MakeTree();
    // This pack uses a non-default key, so a later list without --key has to fail with exit code
    // 1.
    ASSERT_EQ(Tool({"create", P("good.pak"), P("Data"), "--key", "AnyKey12"}).code, 0);
    WriteBytes(root / "junk.pak", "not a pack at all, just text");
    WriteBytes(root / "file.txt", "x");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // The usage errors (exit code 2) include missing arguments, non-numeric or zero values, a flag
    // with no value, and create-only options given to list. Exit code 1 covers unreadable packs,
    // bad folders and an unwritable destination.
    const Case cases[] = {
        {{}, 2},
        {{"--help"}, 0},
        {{"list", "--help"}, 0},
        {{"frobnicate", P("good.pak")}, 2},
        {{"list"}, 2},
        {{"create", P("new.pak")}, 2},
        {{"create", P("new.pak"), P("Data"), "--level"}, 2},
        {{"create", P("new.pak"), P("Data"), "--level", "high"}, 2},
        {{"create", P("new.pak"), P("Data"), "--jobs", "0"}, 2},
        {{"create", P("new.pak"), P("Data"), "--jobs", "two"}, 2},
        {{"list", P("good.pak"), "--jobs", "2"}, 2},
        {{"list", P("good.pak"), "--level", "3"}, 2},
        {{"list", P("good.pak"), "--verbose"}, 2},
        {{"list", P("good.pak")}, 1}, // written with another key
        {{"list", P("good.pak"), "--key", "AnyKey12"}, 0},
        {{"verify", P("good.pak"), "--key", "AnyKey12"}, 0},
        {{"list", P("missing.pak")}, 1},
        {{"verify", P("junk.pak")}, 1},
        {{"extract", P("junk.pak"), P("out")}, 1},
        {{"create", P("new.pak"), P("no such folder")}, 1},
        {{"create", P("new.pak"), P("file.txt")}, 1},
        {{"create", P("no/such/dir/new.pak"), P("Data")}, 1},
        {{"create", P("level0.pak"), P("Data"), "--level", "0"}, 0},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args);
        std::string joined;
        for (const std::string& arg : c.args) {
            joined += arg + " ";
        }
        EXPECT_EQ(run.code, c.code) << joined << "\n" << run.err;
        // Every failure must report itself in exactly one line.
        if (run.code == 1) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << run.err;
        }
        if (run.code == 2) {
            // Every usage error prints usage text.
            EXPECT_NE(run.err.find("usage:"), std::string::npos) << joined;
        }
    }
    // new.pak appears in several failing cases, including ones that reach the folder walk, and
    // none of them may leave it behind.
    EXPECT_FALSE(fs::exists(root / "new.pak"));
}

} // namespace
} // namespace packtool
