#include "packvfs/vfs/tests/failing_allocation.h"
#include "packvfs/vfs/tests/vfs_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace packvfs {
namespace {

using testing::Bytes;

class VirtualFiles : public ::testing::Test {
  protected:
    VirtualFiles() {
        packs.packs["one.pak"] = {{"data\\a.txt", Bytes("alpha")},
                                  {"data\\Sub\\Pic.BMP", std::vector<std::uint8_t>(100)},
                                  {"data\\empty.txt", {}}};
        std::iota(packs.packs["one.pak"][1].bytes.begin(), packs.packs["one.pak"][1].bytes.end(), 0);
        packs.packs["two.pak"] = {{"data\\a.txt", Bytes("second alpha")}, {"data\\b.txt", Bytes("bravo")}};
    }

    std::string ReadAll(FileHandle h, std::uint32_t chunk = 4) {
        std::string out;
        char buffer[64];
        std::uint32_t got = 0;
        do {
            EXPECT_EQ(vfs.ReadFile(h, buffer, chunk, &got, nullptr), 1u);
            out.append(buffer, got);
        } while (got != 0);
        return out;
    }

    testing::RecordingRealFiles real;
    testing::MemoryPacks packs;
    testing::RecordingDisplay display;
    VirtualFileSystem vfs{real, packs, display};
};

TEST_F(VirtualFiles, MountIndicesAreNeverReused) {
    EXPECT_EQ(vfs.InsertPack("one.pak"), 0u);
    EXPECT_EQ(vfs.InsertPack("two.pak"), 1u);
    EXPECT_EQ(vfs.InsertPack("missing.pak"), kMountFailed); // a failure uses up no index
    EXPECT_EQ(vfs.InsertPack("two.pak"), 2u);
    vfs.RemovePack(0);
    EXPECT_EQ(vfs.InsertPack("one.pak"), 3u);
    EXPECT_EQ(vfs.PackCount(), 4u);
    EXPECT_EQ(display.messages, std::vector<std::string>{"Can't find file: ''missing.pak''"});
}

TEST_F(VirtualFiles, DamagedPackIsRefusedLikeAMissingOneAndTablesStayUnchanged) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    packs.broken["bad.pak"] = MountStatus::Damaged;
    EXPECT_EQ(vfs.InsertPack("bad.pak"), kMountFailed);
    EXPECT_EQ(display.messages, std::vector<std::string>{"Can't find file: ''bad.pak''"});
    EXPECT_EQ(vfs.PackCount(), 1u);
    EXPECT_EQ(vfs.EntryCount(), 3u);
    EXPECT_EQ(vfs.InsertPack("two.pak"), 1u);
}

TEST_F(VirtualFiles, OpenReadsFromPackAndOthersGoToRealFunctions) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle h = vfs.CreateFileA("C:\\Game\\DATA\\A.TXT", 0x80000000, 1, nullptr, 3, 0, 0);
    EXPECT_EQ(h, kFirstVirtualHandle);
    EXPECT_TRUE(real.created.empty());
    EXPECT_EQ(packs.loads, 0); // the open does not touch the pack
    EXPECT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    EXPECT_EQ(ReadAll(h), "alpha");
    EXPECT_EQ(vfs.CloseHandle(h), 1u);

    // Forward slashes find the packed file as backslashes do; a name that matches nothing goes on unchanged.
    const FileHandle slashed = vfs.CreateFileA("game/data/a.txt", 0x80000000, 1, nullptr, 3, 0, 0);
    EXPECT_NE(slashed, 0u);
    EXPECT_EQ(ReadAll(slashed), "alpha");
    EXPECT_EQ(vfs.CreateFileA("data/z.txt", 0, 0, nullptr, 3, 0, 0), real.nextHandle);
    EXPECT_EQ(real.created, std::vector<std::string>{"data/z.txt"});
}

TEST_F(VirtualFiles, LongRequestFallsThroughWithItsFullName) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const std::string request = std::string(290, 'x') + "data\\a.txt"; // the name lies past character 255
    EXPECT_EQ(vfs.CreateFileA(request.c_str(), 0, 0, nullptr, 3, 0, 0), real.nextHandle);
    EXPECT_EQ(real.created, std::vector<std::string>{request});
}

TEST_F(VirtualFiles, EmptyEntryReadsZeroBytes) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle h = vfs.CreateFileA("data\\empty.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    EXPECT_EQ(ReadAll(h), "");
    EXPECT_EQ(vfs.SetFilePointer(h, 0, nullptr, 2), 0u);
}

TEST_F(VirtualFiles, ReadsStopAtTheEndAndCopyNothingBeyond) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle h = vfs.CreateFileA("data\\sub\\pic.bmp", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    std::vector<std::uint8_t> buffer(200, 0xEE);
    std::uint32_t got = 7;
    EXPECT_EQ(vfs.SetFilePointer(h, -10, nullptr, 2), 90u);
    EXPECT_EQ(vfs.ReadFile(h, buffer.data(), 100, &got, nullptr), 1u);
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[9], 99);
    EXPECT_EQ(buffer[10], 0xEE);
    EXPECT_EQ(vfs.ReadFile(h, buffer.data(), 100, &got, nullptr), 1u);
    EXPECT_EQ(got, 0u);

    // Beyond the end: the seek succeeds, reads give 0 bytes and copy nothing.
    EXPECT_EQ(vfs.SetFilePointer(h, 500, nullptr, 0), 500u);
    buffer.assign(200, 0xEE);
    EXPECT_EQ(vfs.ReadFile(h, buffer.data(), 100, &got, nullptr), 1u);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(vfs.ReadFile(h, buffer.data(), 0xFFFFFFFF, nullptr, nullptr), 1u); // no count address

    // No buffer: the count is lowered to what is left first, so at or past the end the read succeeds with
    // 0 bytes as any read there does; before the end it fails like the real one and copies nothing.
    struct NoBufferRead {
        std::int32_t position;
        std::uint32_t count;
        std::uint32_t result;
    };
    for (const NoBufferRead read : {NoBufferRead{100, 10, 1}, NoBufferRead{500, 10, 1}, NoBufferRead{0, 0, 1},
                                    NoBufferRead{99, 10, 0}, NoBufferRead{0, 10, 0}}) {
        SCOPED_TRACE(read.position);
        EXPECT_EQ(vfs.SetFilePointer(h, read.position, nullptr, 0),
                  static_cast<std::uint32_t>(read.position));
        got = 7;
        real.lastError = 0;
        EXPECT_EQ(vfs.ReadFile(h, nullptr, read.count, &got, nullptr), read.result);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(real.lastError, read.result ? 0u : 998u);
        EXPECT_EQ(vfs.SetFilePointer(h, 0, nullptr, 1), static_cast<std::uint32_t>(read.position));
    }
}

TEST_F(VirtualFiles, SeekMethods) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle h = vfs.CreateFileA("data\\sub\\pic.bmp", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    struct Step {
        std::int32_t distance;
        std::uint32_t method;
        std::uint32_t result;
        std::uint32_t lastError;
    };
    const Step steps[] = {
        {0, 2, 100, 0},                        // end
        {-8, 2, 92, 0},                        // end - 8
        {0, 1, 92, 0},                         // current, unchanged
        {-2, 1, 90, 0},                        // back from current
        {5, 7, 90, 0},                         // unknown method: unchanged
        {-91, 1, kInvalidSetFilePointer, 131}, // negative: refused
        {0, 1, 90, 0},                         // ... and the position kept
        {-1, 0, kInvalidSetFilePointer, 131},  // negative from the start
        {0x7FFFFFFF, 0, 0x7FFFFFFF, 0},        // far beyond the end is allowed
        {0x7FFFFFFF, 1, 0xFFFFFFFE, 0},        // the largest a 32-bit result carries
        {1, 1, kInvalidSetFilePointer, 87},    // one more does not fit
        {3, 0, 3, 0},
    };
    std::int32_t high = 0x5A5A;
    for (const auto& s : steps) {
        real.lastError = 0;
        EXPECT_EQ(vfs.SetFilePointer(h, s.distance, &high, s.method), s.result)
            << s.distance << " method " << s.method;
        EXPECT_EQ(real.lastError, s.lastError);
    }
    EXPECT_EQ(high, 0x5A5A); // the high word is neither read nor written
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    EXPECT_EQ(vfs.ReadFile(h, &byte, 1, &got, nullptr), 1u);
    EXPECT_EQ(byte, 3);
}

TEST_F(VirtualFiles, ReadOrSeekBeforeTypeQueryLoadsFirst) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle h = vfs.CreateFileA("data\\sub\\pic.bmp", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(vfs.SetFilePointer(h, 0, nullptr, 2), 100u);
    const FileHandle h2 = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(ReadAll(h2), "alpha");
    EXPECT_EQ(packs.loads, 2);
}

TEST_F(VirtualFiles, EachOpenIsAStreamOfItsOwnOverDataLoadedOnce) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle first = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    const FileHandle second = vfs.CreateFileA("x/DATA/a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    ASSERT_EQ(vfs.GetFileType(first), kFileTypeDisk);
    ASSERT_EQ(vfs.GetFileType(second), kFileTypeDisk);
    EXPECT_EQ(packs.loads, 1); // the second stream shares the first one's bytes

    // Read in turns: each stream keeps its own position.
    char c[8];
    std::uint32_t got = 0;
    ASSERT_EQ(vfs.ReadFile(first, c, 2, &got, nullptr), 1u);
    EXPECT_EQ(std::string(c, got), "al");
    ASSERT_EQ(vfs.ReadFile(second, c, 1, &got, nullptr), 1u);
    EXPECT_EQ(std::string(c, got), "a");
    EXPECT_EQ(vfs.SetFilePointer(second, 0, nullptr, 1), 1u);
    EXPECT_EQ(vfs.SetFilePointer(first, 0, nullptr, 1), 2u);

    // Closing one leaves the other reading; the bytes go with the last close.
    EXPECT_EQ(vfs.CloseHandle(first), 1u);
    EXPECT_FALSE(vfs.IsVirtual(first));
    EXPECT_FALSE(vfs.EntryAt(0).data.expired());
    EXPECT_EQ(ReadAll(second), "lpha");
    EXPECT_EQ(vfs.CloseHandle(second), 1u);
    EXPECT_TRUE(vfs.EntryAt(0).data.expired());
    EXPECT_TRUE(real.closed.empty());

    // Opened again after the last close: a fresh stream from position 0, loaded again.
    const FileHandle again = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    EXPECT_NE(again, first);
    EXPECT_NE(again, second);
    EXPECT_EQ(ReadAll(again), "alpha");
    EXPECT_EQ(packs.loads, 2);
}

TEST_F(VirtualFiles, AnEarlierStreamKeepsItsDataWhenThePackGoesAway) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle first = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(first), kFileTypeDisk);
    char c[2];
    std::uint32_t got = 0;
    ASSERT_EQ(vfs.ReadFile(first, c, 2, &got, nullptr), 1u);

    packs.unloadable.push_back("one.pak"); // the pack file is moved away
    const FileHandle second = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(vfs.GetFileType(second), kFileTypeDisk); // served from the bytes the first stream holds
    EXPECT_EQ(ReadAll(first), "pha");
    EXPECT_EQ(ReadAll(second), "alpha");
    EXPECT_TRUE(display.messages.empty());

    // With no stream left holding them, the next open has to read the pack, and that fails.
    vfs.CloseHandle(first);
    vfs.CloseHandle(second);
    const FileHandle third = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(vfs.GetFileType(third), kFileTypeUnknown);
    EXPECT_EQ(display.messages, std::vector<std::string>{"Error loading file 'one.pak'"});
}

TEST_F(VirtualFiles, HandlesAreNeverThoseOfRealFilesNorReusedAtOnce) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    std::vector<FileHandle> seen;
    for (int i = 0; i < 50; ++i) {
        const FileHandle h = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
        EXPECT_GE(h, kVirtualHandleBase);
        EXPECT_EQ(h % 4, kVirtualHandleTag); // kernel handles are multiples of 4
        EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 0);
        seen.push_back(h);
        if (i % 2 == 0) {
            vfs.CloseHandle(h);
        }
    }
}

TEST_F(VirtualFiles, OnlyHandedOutOpenHandlesAreVirtual) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle open = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(open, kFirstVirtualHandle);
    // 65535, -1, real handles at or above 65536, and values of the virtual form never handed out.
    const FileHandle others[] = {65535, 0xFFFFFFFF, kVirtualHandleBase, open - 1, open + 4, 0x12340000};
    for (FileHandle h : others) {
        std::uint32_t got = 0;
        char b;
        EXPECT_EQ(vfs.GetFileType(h), 3u);
        EXPECT_EQ(vfs.ReadFile(h, &b, 1, &got, nullptr), 1u);
        EXPECT_EQ(vfs.SetFilePointer(h, 0, nullptr, 0), 42u);
        EXPECT_EQ(vfs.CloseHandle(h), 1u);
    }
    const std::vector<FileHandle> expected(std::begin(others), std::end(others));
    EXPECT_EQ(real.typed, expected);
    EXPECT_EQ(real.read, expected);
    EXPECT_EQ(real.seeked, expected);
    EXPECT_EQ(real.closed, expected);
}

TEST_F(VirtualFiles, HandlesOfOursAfterTheirCloseOrOfTheWrongKindFailAsInvalid) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle closed = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.CloseHandle(closed), 1u);
    FindData found{};
    const FileHandle listing = vfs.FindFirstFileA("data\\*", &found);
    ASSERT_NE(listing, kInvalidHandleValue);
    const FileHandle file = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(file), kFileTypeDisk);

    for (const FileHandle h : {closed, listing}) {
        SCOPED_TRACE(h);
        char b = 'q';
        std::uint32_t got = 9;
        const std::uint32_t results[] = {
            vfs.ReadFile(h, &b, 1, &got, nullptr),
            vfs.SetFilePointer(h, 0, nullptr, 0) == kInvalidSetFilePointer ? 0u : 1u, vfs.GetFileType(h),
            vfs.WriteFile(h, "x", 1, &got), h == closed ? vfs.CloseHandle(h) : 0u};
        for (const std::uint32_t result : results) {
            EXPECT_EQ(result, 0u);
        }
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(b, 'q');
        EXPECT_EQ(real.lastError, kErrorInvalidHandle);
    }
    for (const FileHandle h : {closed, file}) {
        real.lastError = 0;
        EXPECT_EQ(vfs.FindNextFileA(h, &found), 0u);
        EXPECT_EQ(vfs.FindClose(h), 0u);
        EXPECT_EQ(real.lastError, kErrorInvalidHandle);
    }
    EXPECT_EQ(vfs.FindClose(listing), 1u);
    EXPECT_EQ(vfs.FindClose(listing), 0u);
    // None of it reached the real functions, which could take a value of ours for one of theirs.
    EXPECT_TRUE(real.read.empty() && real.seeked.empty() && real.typed.empty() && real.closed.empty());
    EXPECT_EQ(ReadAll(file), "alpha"); // the open stream is untouched
}

TEST_F(VirtualFiles, WritesToAPackedNameReachTheDiskNeverThePack) {
    real.attributes["C:\\Game"] = kFileAttributeDirectory; // the disk has the game's folder, not data
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const struct {
        std::uint32_t access;
        std::uint32_t disposition;
        const char* putOnDisk; // what is on disk at the path before the real open
    } cases[] = {
        {kGenericWrite, kCreateAlways, ""},                     // WriteFile: truncated anyway
        {kGenericRead | kGenericWrite, kOpenExisting, "alpha"}, // OpenFile: changes what it read
        {kFileAppendData, kOpenAlways, "alpha"},
        {kGenericRead, kTruncateExisting, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disposition);
        real.created.clear();
        real.written.clear();
        real.madeFolders.clear();
        EXPECT_EQ(vfs.CreateFileA("data\\a.txt", c.access, 0, nullptr, c.disposition, 0, 0), real.nextHandle);
        EXPECT_EQ(real.created, (std::vector<std::string>{"C:\\Game\\data\\a.txt", "data\\a.txt"}));
        EXPECT_EQ(real.written, c.putOnDisk);
        EXPECT_EQ(real.madeFolders, std::vector<std::string>{"C:\\Game\\data"});
        real.attributes.erase("C:\\Game\\data");
    }
    // A create-new open finds the packed file there; a read-only open still reads the pack.
    EXPECT_EQ(vfs.CreateFileA("data\\a.txt", kGenericWrite, 0, nullptr, kCreateNew, 0, 0),
              kInvalidHandleValue);
    EXPECT_EQ(real.lastError, kErrorFileExists);
    const FileHandle h = vfs.CreateFileA("data\\a.txt", kGenericRead, 1, nullptr, kOpenAlways, 0, 0);
    ASSERT_TRUE(vfs.IsVirtual(h));
    EXPECT_EQ(real.lastError, kErrorAlreadyExists);
    // A stream is read-only, as a file opened for reading.
    std::uint32_t written = 7;
    EXPECT_EQ(vfs.WriteFile(h, "omega", 5, &written), 0u);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(real.lastError, kErrorAccessDenied);
    EXPECT_EQ(ReadAll(h), "alpha");

    // Packed bytes that do not all reach the disk are taken away again: a part would pass for the program's
    // own.
    real.failWrites = true;
    vfs.CreateFileA("data\\a.txt", kGenericRead | kGenericWrite, 0, nullptr, kOpenExisting, 0, 0);
    EXPECT_EQ(real.removedFiles, std::vector<std::string>{"C:\\Game\\data\\a.txt"});
    real.failWrites = false;

    // Once written (later than its pack), the loose file is the one every open gets.
    real.writeTimes["C:\\Game\\data\\a.txt"] = 1;
    real.created.clear();
    EXPECT_EQ(vfs.CreateFileA("data\\a.txt", kGenericRead, 1, nullptr, kOpenExisting, 0, 0), real.nextHandle);
    EXPECT_EQ(real.created, std::vector<std::string>{"data\\a.txt"});
    // Real handles write as before.
    real.written.clear();
    EXPECT_EQ(vfs.WriteFile(0x2000, "real", 4, &written), 1u);
    EXPECT_EQ(real.written, "real");
}

TEST_F(VirtualFiles, ANewFileInAFolderOnlyThePacksHoldGetsItsFoldersMade) {
    real.attributes["C:\\Game"] = kFileAttributeDirectory;
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    EXPECT_EQ(
        vfs.CreateFileA("C:\\Game\\data\\sub\\save.dat", kGenericWrite, 0, nullptr, kCreateAlways, 0, 0),
        real.nextHandle);
    EXPECT_EQ(real.madeFolders, (std::vector<std::string>{"C:\\Game\\data", "C:\\Game\\data\\sub"}));
    // Opens that never create, and folders the packs do not show either, make nothing.
    real.madeFolders.clear();
    vfs.CreateFileA("C:\\Game\\data\\new.dat", kGenericWrite, 0, nullptr, kOpenExisting, 0, 0);
    vfs.CreateFileA("C:\\Other\\data\\new.dat", kGenericWrite, 0, nullptr, kCreateAlways, 0, 0);
    EXPECT_TRUE(real.madeFolders.empty());
}

TEST_F(VirtualFiles, FirstMountedPackWinsAndUnmountFallsThrough) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    ASSERT_EQ(vfs.InsertPack("two.pak"), 1u);
    FileHandle h = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    EXPECT_EQ(ReadAll(h), "alpha");
    vfs.CloseHandle(h);

    vfs.RemovePack(0);
    h = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    EXPECT_EQ(ReadAll(h), "second alpha");
    vfs.CloseHandle(h);

    vfs.RemovePack(1);
    vfs.RemovePack(1);  // already removed: nothing changes
    vfs.RemovePack(77); // names no pack
    EXPECT_EQ(vfs.EntryCount(), 0u);
    EXPECT_EQ(vfs.CreateFileA("data\\b.txt", 0, 0, nullptr, 3, 0, 0), real.nextHandle);
}

TEST_F(VirtualFiles, SamePackTwiceFindsTheFirstCopy) {
    ASSERT_EQ(vfs.InsertPack("two.pak"), 0u);
    ASSERT_EQ(vfs.InsertPack("two.pak"), 1u);
    EXPECT_EQ(vfs.EntryCount(), 4u);
    const FileHandle h = vfs.CreateFileA("data\\b.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    EXPECT_FALSE(vfs.EntryAt(1).data.expired());
    EXPECT_TRUE(vfs.EntryAt(3).data.expired());
}

TEST_F(VirtualFiles, RemovingAnotherPackKeepsOpenHandlesOnTheirFiles) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    ASSERT_EQ(vfs.InsertPack("two.pak"), 1u);
    const FileHandle b = vfs.CreateFileA("data\\b.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs.GetFileType(b), kFileTypeDisk);
    vfs.RemovePack(0); // entries in front of b move down the table
    // A new open after the removal must not be given b's handle for another file.
    const FileHandle a = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    EXPECT_NE(a, b);
    ASSERT_EQ(vfs.GetFileType(b), kFileTypeDisk);
    EXPECT_EQ(ReadAll(b), "bravo");
    ASSERT_EQ(vfs.GetFileType(a), kFileTypeDisk);
    EXPECT_EQ(ReadAll(a), "second alpha");
}

TEST_F(VirtualFiles, UnmountedOpenFileStaysReadableUntilClosed) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    const FileHandle h = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    vfs.RemovePack(0);
    EXPECT_EQ(vfs.GetFileType(h), kFileTypeDisk);
    EXPECT_EQ(ReadAll(h), "alpha");
    EXPECT_EQ(vfs.CloseHandle(h), 1u);
    EXPECT_TRUE(real.closed.empty());
    EXPECT_EQ(vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0), real.nextHandle);
}

TEST_F(VirtualFiles, FailedLoadShowsErrorOnce) {
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    packs.unloadable.push_back("one.pak");
    const FileHandle h = vfs.CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(vfs.GetFileType(h), kFileTypeUnknown);
    EXPECT_EQ(display.messages, std::vector<std::string>{"Error loading file 'one.pak'"});
    char b = 'q';
    std::uint32_t got = 9;
    EXPECT_EQ(vfs.ReadFile(h, &b, 1, &got, nullptr), 0u);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(b, 'q');
    EXPECT_EQ(vfs.SetFilePointer(h, 0, nullptr, 2), kInvalidSetFilePointer);
    EXPECT_EQ(display.messages.size(), 1u); // reads after a failed type query do not show it again
    EXPECT_EQ(vfs.CloseHandle(h), 1u);

    // A read with no type query at all shows it once too.
    const FileHandle h2 = vfs.CreateFileA("data\\sub\\pic.bmp", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(vfs.ReadFile(h2, &b, 1, &got, nullptr), 0u);
    EXPECT_EQ(display.messages.size(), 2u);
}

TEST_F(VirtualFiles, MountThatRunsOutOfMemoryChangesNothing) {
    packs.packs["three.pak"] = {{"data\\c.txt", Bytes("charlie")}, {"data\\d.txt", Bytes("delta")}};
    ASSERT_EQ(vfs.InsertPack("one.pak"), 0u);
    // Let the n-th allocation of the mount fail, for every n until the mount gets through.
    for (int n = 0;; ++n) {
        std::uint32_t index = kMountFailed;
        bool threw = false;
        {
            const testing::FailingAllocation failing(n);
            try {
                index = vfs.InsertPack("three.pak");
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        if (!threw) {
            EXPECT_EQ(index, 1u) << n;
            break;
        }
        ASSERT_LT(n, 1000);
        ASSERT_EQ(vfs.PackCount(), 1u) << n;
        ASSERT_EQ(vfs.EntryCount(), 3u) << n;
        ASSERT_EQ(vfs.FindEntry("data\\c.txt"), 0u) << n;
    }
    EXPECT_EQ(vfs.EntryCount(), 5u);
    EXPECT_EQ(ReadAll(vfs.FindEntry("data\\c.txt")), "charlie");
    EXPECT_EQ(ReadAll(vfs.FindEntry("data\\d.txt")), "delta");
    EXPECT_EQ(ReadAll(vfs.FindEntry("data\\a.txt")), "alpha");
}

} // namespace
} // namespace packvfs
