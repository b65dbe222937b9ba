// Folders, attributes, copies and fonts over mounted packs, against a real folder tree held in memory.
#include "packvfs/vfs/name_pattern.h"
#include "packvfs/vfs/tests/vfs_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace packvfs {
namespace {

using testing::Bytes;
using testing::Found;

struct Name {
    std::string name;
    std::uint32_t attributes;
    std::uint32_t size;
    bool operator==(const Name&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Name& n) {
    return out << n.name << "/" << n.attributes << "/" << n.size;
}

class PackedFolders : public ::testing::Test {
  protected:
    PackedFolders() {
        packs.packs["one.pak"] = {{"data\\a.txt", Bytes("alpha")},
                                  {"data\\Sub\\Pic.BMP", std::vector<std::uint8_t>(100)},
                                  {"data\\sub\\deeper\\x.bin", Bytes("x")},
                                  {"data\\empty.txt", {}}};
        packs.packs["two.pak"] = {{"data\\a.txt", Bytes("second alpha")}, {"data\\b.txt", Bytes("bravo")}};
    }

    // Every name a listing gives, first to last, then the listing closed.
    std::vector<Name> List(const std::string& pattern) {
        std::vector<Name> names;
        FindData found{};
        const FileHandle h = vfs.FindFirstFileA(pattern.c_str(), &found);
        if (h == kInvalidHandleValue) {
            return names;
        }
        do {
            names.push_back({found.name, found.attributes, found.sizeLow});
        } while (vfs.FindNextFileA(h, &found));
        EXPECT_EQ(real.lastError, kErrorNoMoreFiles);
        EXPECT_EQ(vfs.FindClose(h), 1u);
        return names;
    }

    testing::RecordingRealFiles real;
    testing::MemoryPacks packs;
    testing::RecordingDisplay display;
    VirtualFileSystem vfs{real, packs, display};
};

constexpr std::uint32_t kFile = kPackedFileAttributes;
constexpr std::uint32_t kFolder = kFileAttributeDirectory;

TEST_F(PackedFolders, AttributesOfPackedFilesAndFoldersWhateverTheDiskSays) {
    real.attributes["C:\\Game\\data\\a.txt"] = kFolder; // the disk says otherwise: the pack wins
    real.attributes["C:\\Game\\MyData"] = kFile;        // a file of that name on disk
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const struct {
        const char* path;
        std::uint32_t expected;
    } cases[] = {
        {"C:\\Game\\data\\a.txt", kFile},
        {"c:/game/DATA/sub/pic.bmp", kFile},
        {"C:\\Game\\Data", kFolder},
        {"data", kFolder},
        {"C:\\Game\\data\\Sub\\", kFolder},
        {"game/data/sub/deeper", kFolder},
        {"C:\\Game\\data\\sub\\.", kFolder},            // a listing's own "."
        {"C:\\Game\\data\\sub\\deeper\\..\\", kFolder}, // and ".." (data\sub)
        {"C:\\Game\\data\\..", kInvalidFileAttributes}, // C:\Game: the disk's
        {"C:\\Game\\MyData", kFile}, // not the packed folder data (folders match at separators): the disk's
        {"C:\\Game\\sub", kInvalidFileAttributes}, // only a part of a packed folder's name
        {"C:\\Game\\data\\missing.txt", kInvalidFileAttributes},
        {"C:\\Game\\data\\a", kInvalidFileAttributes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(vfs.GetFileAttributesA(c.path), c.expected);
    }
    vfs.RemovePack(0);
    EXPECT_EQ(vfs.GetFileAttributesA("C:\\Game\\data\\a.txt"), kFolder);
    EXPECT_EQ(vfs.GetFileAttributesA("C:\\Game\\Data"), kInvalidFileAttributes);
}

TEST_F(PackedFolders, AFolderOnlyInThePackListsWithDotsAndItsOwnChildren) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const std::vector<Name> expected = {{".", kFolder, 0},
                                        {"..", kFolder, 0},
                                        {"a.txt", kFile, 5},
                                        {"empty.txt", kFile, 0},
                                        {"sub", kFolder, 0}};
    EXPECT_EQ(List("C:\\Game\\Data\\*"), expected);
    EXPECT_EQ(List("C:/Game/Data/*.*"), expected);
    EXPECT_EQ(List("data\\sub\\*"),
              (std::vector<Name>{
                  {".", kFolder, 0}, {"..", kFolder, 0}, {"deeper", kFolder, 0}, {"pic.bmp", kFile, 100}}));
    EXPECT_EQ(List("C:\\Game\\Data\\*.txt"),
              (std::vector<Name>{{"a.txt", kFile, 5}, {"empty.txt", kFile, 0}}));
    EXPECT_TRUE(List("C:\\Game\\Data\\*.wav").empty());
    EXPECT_EQ(real.lastError, kErrorFileNotFound);
    EXPECT_TRUE(real.closed.empty()); // nothing of ours reached the real functions
}

// Listings come in one name order, as Windows lists a folder: the packs' names and the disk's together.
TEST_F(PackedFolders, AFolderOnDiskAndInThePackListsEachNameOnceInNameOrder) {
    real.listings["C:\\Game\\data\\*"] = {Found(".", kFolder),        Found("..", kFolder),
                                          Found("A.TXT", kFile, 999), Found("notes.txt", kFile, 7),
                                          Found("Sub", kFolder),      Found("saves", kFolder)};
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    ASSERT_EQ(vfs.InsertPack("two.pak"), 1u);
    EXPECT_EQ(List("C:\\Game\\data\\*"), (std::vector<Name>{{".", kFolder, 0},
                                                            {"..", kFolder, 0},
                                                            {"a.txt", kFile, 5}, // the first-mounted pack's
                                                            {"b.txt", kFile, 5},
                                                            {"empty.txt", kFile, 0},
                                                            {"notes.txt", kFile, 7},
                                                            {"saves", kFolder, 0},
                                                            {"sub", kFolder, 0}}));
}

TEST_F(PackedFolders, FoldersOfTheSameNameInSeveralPacksMerge) {
    packs.packs["game.pak"] = {{"game\\data\\c.txt", Bytes("charlie")},
                               {"game\\data\\a.txt", Bytes("other")}};
    ASSERT_EQ(vfs.InsertPack("game.pak"), 0u);
    ASSERT_EQ(vfs.InsertPack("one.pak"), 1u);
    // C:\Game\Data is both game.pak's game\data and one.pak's data, as the files in it are.
    EXPECT_EQ(List("C:\\Game\\Data\\*.txt"),
              (std::vector<Name>{{"a.txt", kFile, 5}, {"c.txt", kFile, 7}, {"empty.txt", kFile, 0}}));
}

TEST_F(PackedFolders, OneNameQueriesGiveThePackedSize) {
    real.listings["C:\\Game\\data\\a.txt"] = {Found("a.txt", kFile, 999)};
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    EXPECT_EQ(List("C:\\Game\\data\\a.txt"), (std::vector<Name>{{"a.txt", kFile, 5}}));
    EXPECT_EQ(List("C:\\Game\\data\\sub\\PIC.bmp"), (std::vector<Name>{{"pic.bmp", kFile, 100}}));
    EXPECT_EQ(List("C:\\Game\\data\\sub"), (std::vector<Name>{{"sub", kFolder, 0}}));
    // Names the packs do not hold are the real functions' to answer.
    real.listings["C:\\Game\\other.txt"] = {Found("other.txt", kFile, 3)};
    EXPECT_EQ(List("C:\\Game\\other.txt"), (std::vector<Name>{{"other.txt", kFile, 3}}));
    EXPECT_EQ(real.closed, std::vector<FileHandle>{testing::RecordingRealFiles::kFindHandle});
}

TEST_F(PackedFolders, AListingNeedsNoPackReadSoAnUnreadablePackStillListsQuietly) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    packs.unloadable.push_back("one.pak");
    EXPECT_EQ(List("data\\*.txt").size(), 2u);
    EXPECT_EQ(vfs.GetFileAttributesA("data\\a.txt"), kFile);
    EXPECT_EQ(packs.loads, 0);
    EXPECT_TRUE(display.messages.empty());
}

TEST_F(PackedFolders, AListingStaysAsItWasWhenThePackIsRemovedMidway) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    FindData found{};
    const FileHandle h = vfs.FindFirstFileA("data\\*", &found);
    ASSERT_NE(h, kInvalidHandleValue);
    vfs.RemovePack(0);
    int more = 0;
    while (vfs.FindNextFileA(h, &found)) {
        ++more;
    }
    EXPECT_EQ(more, 4);
    EXPECT_EQ(vfs.FindClose(h), 1u);
    EXPECT_EQ(vfs.FindFirstFileA("data\\*", &found), kInvalidHandleValue);
}

TEST(NamePattern, WildcardsAsWindowsReadsThem) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "a.txt", true},
        {"*", ".", true},
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*a*b", "xxaxxb", true},
        {"*a*b", "xxaxxbx", false},
        {"pic.bmp", "PIC.BMP", true},
        {"map*.*", "map", true},
        {"\xC9*", "\xE9t\xE9", true},
        {"", "a", false},
        // '?' also matches nothing before a dot and at the end; "*." is a name without an extension.
        {"level??.dat", "level1.dat", true},
        {"level??.dat", "level12.dat", true},
        {"level??.dat", "level123.dat", false},
        {"a.txt?", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"*.", "readme", true},
        {"*.", "a.txt", false},
        {"read*.", "readme", true},
        {"*.txt.", "a.txt", true},
        {"*.txt", "a.b.txt", true},
        {"*.*", ".", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches);
    }
    EXPECT_TRUE(HasWildcards("data\\*.x"));
    EXPECT_FALSE(HasWildcards("data\\a.x"));
}

TEST_F(PackedFolders, RequestsAreTidiedBeforeTheyAreLookedUp) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    // Every spelling of a name that reaches a file on disk reaches the packed one.
    for (const char* path :
         {"C:\\Game\\data\\\\a.txt", "C:\\Game\\data\\.\\a.txt", "C:\\Game\\data\\sub\\..\\a.txt",
          "C:\\Game\\data\\a.txt. ", "C:\\Game\\data.\\a.txt", "..\\Game\\data\\a.txt", "a.txt"}) {
        SCOPED_TRACE(path);
        real.currentFolder = std::string(path) == "a.txt" ? "C:\\Game\\data" : "C:\\Game";
        EXPECT_EQ(vfs.GetFileAttributesA(path), kFile);
        EXPECT_EQ(List(path), (std::vector<Name>{{"a.txt", kFile, 5}}));
        EXPECT_EQ(vfs.CopyFileA(path, "C:\\Saves\\a.txt", 0), 1u);
    }
    EXPECT_EQ(real.written, "alphaalphaalphaalphaalphaalphaalpha");
    EXPECT_TRUE(real.copied.empty());
    // The listing's folder part is tidied the same way, and relative patterns list the current folder.
    real.currentFolder = "C:\\Game";
    const std::vector<Name> data = {{".", kFolder, 0},
                                    {"..", kFolder, 0},
                                    {"a.txt", kFile, 5},
                                    {"empty.txt", kFile, 0},
                                    {"sub", kFolder, 0}};
    EXPECT_EQ(List("C:\\Game\\data\\sub\\deeper\\..\\..\\*"), data);
    EXPECT_EQ(List("C:\\Game\\data\\sub\\.\\..\\*"), data);
    EXPECT_EQ(List("C:\\Game\\data\\\\*"), data);
    EXPECT_EQ(List("data\\*"), data);
    real.currentFolder = "C:\\Game\\data\\sub";
    EXPECT_EQ(List("*"),
              (std::vector<Name>{
                  {".", kFolder, 0}, {"..", kFolder, 0}, {"deeper", kFolder, 0}, {"pic.bmp", kFile, 100}}));
}

TEST_F(PackedFolders, ListingsFailAsWindowsFailsThem) {
    real.attributes["C:\\Game"] = kFolder;
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    FindData found{};
    const struct {
        const char* pattern;
        std::uint32_t error;
    } cases[] = {
        {"C:\\Game\\data\\", kErrorFileNotFound},      // a folder and no name
        {"C:\\Game\\data\\*.wav", kErrorFileNotFound}, // nothing matches
        {"C:\\Game\\data\\nothing.txt", kErrorFileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        real.lastError = 0;
        EXPECT_EQ(vfs.FindFirstFileA(c.pattern, &found), kInvalidHandleValue);
        EXPECT_EQ(real.lastError, c.error);
    }
    // A missing name in a folder only the packs hold is not found, as on disk, where the real function
    // finds no folder at all; the packed folder itself cannot be opened as a file.
    real.nextHandle = kInvalidHandleValue;
    real.openError = kErrorPathNotFound;
    EXPECT_EQ(vfs.CreateFileA("C:\\Game\\data\\sub\\none.txt", kGenericRead, 1, nullptr, kOpenExisting, 0, 0),
              kInvalidHandleValue);
    EXPECT_EQ(real.lastError, kErrorFileNotFound);
    EXPECT_EQ(vfs.CreateFileA("C:\\Game\\data\\sub", kGenericRead, 1, nullptr, kOpenExisting, 0, 0),
              kInvalidHandleValue);
    EXPECT_EQ(real.lastError, kErrorAccessDenied);
    EXPECT_EQ(vfs.CreateFileA("C:\\Game\\elsewhere\\none.txt", kGenericRead, 1, nullptr, kOpenExisting, 0, 0),
              kInvalidHandleValue);
    EXPECT_EQ(real.lastError, kErrorPathNotFound);
}

TEST_F(PackedFolders, ALooseFileWrittenAfterItsPackWinsEverywhere) {
    real.writeTimes["one.pak"] = 100;
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    real.writeTimes["C:\\Game\\data\\a.txt"] = 50; // an older loose copy: the pack replaces it
    EXPECT_EQ(vfs.CopyFileA("C:\\Game\\data\\a.txt", "C:\\Saves\\a.txt", 0), 1u);
    EXPECT_EQ(real.written, "alpha");
    EXPECT_TRUE(real.copied.empty());

    real.writeTimes["C:\\Game\\data\\a.txt"] = 150;         // written after the pack: the loose copy wins
    real.attributes["C:\\Game\\data\\a.txt"] = kFile | 0x1; // read-only on disk
    EXPECT_EQ(vfs.GetFileAttributesA("C:\\Game\\data\\a.txt"), kFile | 0x1);
    EXPECT_EQ(vfs.CreateFileA("C:\\Game\\data\\a.txt", kGenericRead, 1, nullptr, kOpenExisting, 0, 0),
              real.nextHandle);
    EXPECT_EQ(vfs.CopyFileA("C:\\Game\\data\\a.txt", "C:\\Saves\\a.txt", 0), 1u);
    EXPECT_EQ(real.copied, std::vector<std::string>{"C:\\Game\\data\\a.txt"});
    real.listings["C:\\Game\\data\\a.txt"] = {Found("a.txt", kFile, 9)};
    EXPECT_EQ(List("C:\\Game\\data\\a.txt"), (std::vector<Name>{{"a.txt", kFile, 9}}));

    // In a listing the newer loose file takes the packed one's place; an older one is left out.
    FindData newer = Found("A.TXT", kFile, 9);
    newer.lastWriteTime[0] = 150;
    FindData older = Found("empty.txt", kFile, 3);
    older.lastWriteTime[0] = 50;
    real.listings["C:\\Game\\data\\*.txt"] = {newer, older};
    EXPECT_EQ(List("C:\\Game\\data\\*.txt"),
              (std::vector<Name>{{"A.TXT", kFile, 9}, {"empty.txt", kFile, 0}}));
}

TEST_F(PackedFolders, CopyFromAPackedFileWritesOnlyTheTarget) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    EXPECT_EQ(vfs.CopyFileA("C:/Game/data/a.txt", "C:\\Saves\\a.txt", 0), 1u);
    EXPECT_EQ(real.written, "alpha");
    EXPECT_EQ(real.created, std::vector<std::string>{"C:\\Saves\\a.txt"});
    EXPECT_EQ(real.dispositions, std::vector<std::uint32_t>{kCreateAlways});
    EXPECT_EQ(real.closed, std::vector<FileHandle>{real.nextHandle});

    // The target is the real functions' even when its name is packed; failIfExists asks for a new file.
    EXPECT_EQ(vfs.CopyFileA("data\\b.txt", "data\\a.txt", 1), 1u); // b.txt is not packed in one.pak
    EXPECT_EQ(real.copied, std::vector<std::string>{"data\\b.txt"});
    EXPECT_EQ(vfs.CopyFileA("data\\empty.txt", "data\\a.txt", 1), 1u);
    EXPECT_EQ(real.created.back(), "data\\a.txt");
    EXPECT_EQ(real.dispositions.back(), kCreateNew);

    // A target that cannot be made: the real open's failure is the copy's.
    real.nextHandle = kInvalidHandleValue;
    real.openError = kErrorAccessDenied;
    EXPECT_EQ(vfs.CopyFileA("data\\a.txt", "Z:\\nowhere\\a.txt", 0), 0u);
    EXPECT_EQ(real.lastError, kErrorAccessDenied);
}

TEST_F(PackedFolders, CopiesFailAsWindowsCopiesFailAndLeaveNoPartialTarget) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    // Onto its own path: refused as an existing target, else as a file in use; nothing is opened.
    EXPECT_EQ(vfs.CopyFileA("C:\\Game\\data\\a.txt", "c:/game/DATA/./a.txt", 1), 0u);
    EXPECT_EQ(real.lastError, kErrorFileExists);
    EXPECT_EQ(vfs.CopyFileA("C:\\Game\\data\\a.txt", "C:\\Game\\data\\a.txt", 0), 0u);
    EXPECT_EQ(real.lastError, kErrorSharingViolation);
    EXPECT_TRUE(real.created.empty());

    // A full disk part-way: the target goes, the write's error stays.
    real.failWrites = true;
    EXPECT_EQ(vfs.CopyFileA("data\\a.txt", "C:\\Saves\\a.txt", 0), 0u);
    EXPECT_EQ(real.lastError, 112u);
    EXPECT_EQ(real.removedFiles, std::vector<std::string>{"C:\\Saves\\a.txt"});
    EXPECT_EQ(real.closed, std::vector<FileHandle>{real.nextHandle});

    // Into a folder only the packs hold: the folders are made first, as they exist for the program.
    real.failWrites = false;
    real.attributes["C:\\Game"] = kFolder;
    EXPECT_EQ(vfs.CopyFileA("data\\a.txt", "C:\\Game\\data\\sub\\deeper\\copy.txt", 0), 1u);
    EXPECT_EQ(real.madeFolders, (std::vector<std::string>{"C:\\Game\\data", "C:\\Game\\data\\sub",
                                                          "C:\\Game\\data\\sub\\deeper"}));
}

TEST_F(PackedFolders, CopyFromAPackThatWentAwayFailsAndTouchesNoTarget) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    packs.unloadable.push_back("one.pak");
    EXPECT_EQ(vfs.CopyFileA("data\\a.txt", "C:\\Saves\\a.txt", 0), 0u);
    EXPECT_EQ(real.lastError, kErrorFileNotFound);
    EXPECT_TRUE(real.created.empty());
    EXPECT_EQ(display.messages, std::vector<std::string>{"Error loading file 'one.pak'"});
}

TEST_F(PackedFolders, APackedFontComesFromMemoryAndGoesWithItsRemoval) {
    packs.packs["fonts.pak"] = {{"fonts\\Frost.ttf", Bytes("a font's bytes")}};
    ASSERT_EQ(vfs.InsertPack("fonts.pak"), 0u);
    EXPECT_EQ(vfs.AddFontResourceA("C:\\Game\\Fonts\\Frost.ttf"), 1u);
    EXPECT_EQ(vfs.AddFontResourceA("c:/game/fonts/frost.TTF"), 1u); // added twice, removed twice
    EXPECT_EQ(real.memoryFonts, (std::vector<std::string>{"a font's bytes", "a font's bytes"}));
    EXPECT_TRUE(real.fontFiles.empty());

    vfs.RemovePack(0); // a font added from the pack is still removed from memory
    EXPECT_EQ(vfs.RemoveFontResourceA("C:\\Game\\Fonts\\Frost.ttf"), 1u);
    EXPECT_EQ(real.memoryFonts, (std::vector<std::string>{"a font's bytes", ""}));
    EXPECT_EQ(vfs.RemoveFontResourceA("C:\\GAME\\FONTS\\FROST.TTF"), 1u);
    EXPECT_EQ(real.memoryFonts, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(real.removedFontFiles.empty());

    // Font files the packs do not hold, and a third removal, are the real functions'.
    EXPECT_EQ(vfs.AddFontResourceA("C:\\Windows\\Fonts\\arial.ttf"), 1u);
    EXPECT_EQ(vfs.RemoveFontResourceA("C:\\Game\\Fonts\\Frost.ttf"), 1u);
    EXPECT_EQ(real.fontFiles, std::vector<std::string>{"C:\\Windows\\Fonts\\arial.ttf"});
    EXPECT_EQ(real.removedFontFiles, std::vector<std::string>{"C:\\Game\\Fonts\\Frost.ttf"});
}

} // namespace
} // namespace packvfs
