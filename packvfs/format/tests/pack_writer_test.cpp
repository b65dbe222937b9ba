/*
 * Tests WritePack on a FakeFileSystem, mostly through test_support's Pack helper. The tests cover
 * record order and lower-cased names, back-to-back blocks followed by the directory and trailer,
 * level handling, when a file is stored or compressed, which files are skipped and why, the output
 * for empty folders, outputs that refuse bytes, progress reports, and the claim that several jobs
 * produce the same bytes as one. ExpectReadsBack completes most tests by reading the pack with the
 * reader and checking that every entry decodes in order.
 */
#include "packvfs/format/pack_reader.h"
#include "packvfs/format/pack_writer.h"
#include "packvfs/format/tests/test_support.h"

#include <gtest/gtest.h>

#include <numeric>

namespace packvfs {
namespace {

using testing::Bytes;
using testing::Compressible;
using testing::FakeFileSystem;
using testing::MemoryOutput;
using testing::Noise;
using testing::Pack;

// Reads the pack back and checks every entry decodes to expected[name].
void ExpectReadsBack(const std::vector<std::uint8_t>& pack,
                     const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& expected) {
    MemorySource source(pack);
    PackDirectory directory;
    // Uses the default directory key, which is what the writer uses unless options say otherwise.
    const PackResult read = ReadDirectory(source, DirectoryKey(), directory);
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Names and contents are checked position by position, so expected must follow the directory's
    // record order, not just hold the same set.
    ASSERT_EQ(directory.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(directory.records[i].name, expected[i].first);
        std::vector<std::uint8_t> data;
        const PackResult entry = ReadEntry(source, directory.records[i], data, true);
        EXPECT_TRUE(entry.Ok()) << entry.Message();
        EXPECT_EQ(data, expected[i].second) << expected[i].first;
    }
}

class WriterTree : public ::testing::Test {
  protected:
    // Mixed case and bytes above 0x7F in the names test the lower-casing. Sub's file is added
    // before z.txt, and the expected order puts it between ReadMe and z.
    void SetUp() override {
        fs.AddFolder("root/Data");
        fs.AddFile("root/Data/ReadMe.TXT", readme);
        fs.AddFolder("root/Data/Sub");
        fs.AddFile("root/Data/Sub/Pic\xC9\xDF\xFF.BMP", noise);
        fs.AddFile("root/Data/z.txt", small);
    }
    FakeFileSystem fs;
    std::vector<std::uint8_t> readme = Compressible(5000);
    std::vector<std::uint8_t> noise = Noise(700);
    std::vector<std::uint8_t> small = Bytes("zz");
};

TEST_F(WriterTree, WritesDepthFirstLowerCasedNamesAndBackToBackBlocks) {
    const auto pack = Pack(fs, "root/Data", 9);
    ASSERT_TRUE(pack.result.Ok()) << pack.result.Message();
    const auto& records = pack.summary.records;
    ASSERT_EQ(records.size(), 3u);
    // The subfolder's file comes before the entry that follows the subfolder; 0xC9 folds, 0xDF and 0xFF stay.
    EXPECT_EQ(records[0].name, "data\\readme.txt");
    EXPECT_EQ(records[1].name, "data\\sub\\pic\xE9\xDF\xFF.bmp");
    EXPECT_EQ(records[2].name, "data\\z.txt");

    // Each block starts where the previous one ended. Each record adds 13 + name length to the
    // directory, for example 13 + 15 = 28 for "data\\readme.txt".
    std::uint32_t expectedOffset = 0;
    std::size_t dirSize = 0;
    for (const DirectoryRecord& record : records) {
        EXPECT_EQ(record.offset, expectedOffset) << record.name;
        expectedOffset += record.storedSize;
        dirSize += 13 + record.name.size();
    }
    EXPECT_EQ(pack.summary.trailer.dirSize, dirSize);
    // Data area = sum of storedSize: the directory block starts right after the last block.
    EXPECT_EQ(pack.bytes.size(), expectedOffset + pack.summary.trailer.dirStoredSize + 8);

    // The text compresses and begins with an unscrambled "J"; the noise is stored, its block the scrambled
    // file.
    EXPECT_LT(records[0].storedSize, records[0].size);
    // A compressed block's first byte is written unscrambled.
    EXPECT_EQ(pack.bytes[records[0].offset], 0x4A);
    EXPECT_EQ(records[1].storedSize, records[1].size);
    std::vector<std::uint8_t> block(pack.bytes.begin() + records[1].offset,
                                    pack.bytes.begin() + records[1].offset + records[1].storedSize);
    // A stored block is the file XORed with the scramble byte of its lower-cased record name, so
    // one more pass gives back the file.
    ScrambleBlock(block, records[1].name);
    EXPECT_EQ(block, noise);

    ExpectReadsBack(
        pack.bytes,
        {{"data\\readme.txt", readme}, {"data\\sub\\pic\xE9\xDF\xFF.bmp", noise}, {"data\\z.txt", small}});
}

TEST_F(WriterTree, TrailingSeparatorMakesNoDifference) {
    const auto without = Pack(fs, "root/Data", 5);
    const auto with = Pack(fs, "root/Data/", 5);
    ASSERT_TRUE(without.result.Ok());
    ASSERT_TRUE(with.result.Ok());
    // Equal bytes mean the names, the offsets and the directory are all unaffected by the trailing
    // '/'.
    EXPECT_EQ(without.bytes, with.bytes);
}

TEST_F(WriterTree, LevelsAboveEightActAsEight) {
    const auto eight = Pack(fs, "root/Data", 8);
    EXPECT_EQ(Pack(fs, "root/Data", 9).bytes, eight.bytes);
    EXPECT_EQ(Pack(fs, "root/Data", 100).bytes, eight.bytes);
}

TEST(WindowForLevel, FollowsTheLevelTable) {
    // Level 0 and negative levels give a window of 0, and 9 and above give the same window as 8.
    // The steps do not all double: 6 gives 40960 and 7 gives 57344.
    const std::pair<int, std::uint32_t> cases[] = {{-5, 0},    {0, 0},     {1, 2048},  {2, 4096},
                                                   {3, 8192},  {4, 16384}, {5, 32768}, {6, 40960},
                                                   {7, 57344}, {8, 65536}, {9, 65536}, {100, 65536}};
    for (const auto& [level, window] : cases) {
        EXPECT_EQ(WindowForLevel(level), window) << level;
    }
}

TEST(Writer, LevelZeroStoresEveryFileButStillCompressesTheDirectory) {
    FakeFileSystem fs;
    fs.AddFolder("d");
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = testing::Numbered("texture_number_", i, ".bmp");
        fs.AddFile("d/" + name, Compressible(300 + i));
        expected.push_back({"d\\" + name, Compressible(300 + i)});
    }
    // Both 0 and a negative level must store every file, yet the directory block is still
    // compressed and starts with 0x4A.
    for (int level : {0, -3}) {
        const auto pack = Pack(fs, "d", level);
        ASSERT_TRUE(pack.result.Ok());
        for (const DirectoryRecord& record : pack.summary.records) {
            EXPECT_EQ(record.storedSize, record.size) << record.name;
        }
        EXPECT_LT(pack.summary.trailer.dirStoredSize, pack.summary.trailer.dirSize);
        // The directory block begins right after the data area, 8 + dirStoredSize bytes from the
        // end.
        EXPECT_EQ(pack.bytes[pack.bytes.size() - 8 - pack.summary.trailer.dirStoredSize], 0x4A);
        ExpectReadsBack(pack.bytes, expected);
    }
}

TEST(Writer, ZeroLengthFileGetsAProperRecordAndReadsBackEmpty) {
    FakeFileSystem fs;
    fs.AddFolder("top/Pk");
    fs.AddFile("top/Pk/a", Bytes("abcdef"));
    fs.AddFile("top/Pk/Empty.TXT", {});
    fs.AddFile("top/Pk/b", Bytes("xyz"));
    const auto pack = Pack(fs, "top/Pk", 9);
    ASSERT_TRUE(pack.result.Ok());
    ASSERT_EQ(pack.summary.records.size(), 3u);
    // The empty file gets an offset of 6, where "abcdef" ended, and the next record also starts at
    // 6, so the empty record takes no bytes.
    EXPECT_EQ(pack.summary.records[1], (DirectoryRecord{0, 0, 6, "pk\\empty.txt"}));
    EXPECT_EQ(pack.summary.records[2].offset, 6u);
    ExpectReadsBack(pack.bytes, {{"pk\\a", Bytes("abcdef")}, {"pk\\empty.txt", {}}, {"pk\\b", Bytes("xyz")}});
}

TEST(Writer, LeavesOutUnreadableFilesLongNamesAndThePackItself) {
    FakeFileSystem fs;
    fs.AddFolder("p");
    fs.AddFile("p/keep", Bytes("keep me"));
    fs.AddUnreadableFile("p/locked");
    // The name is "p\" + the entry: 2 + 253 = 255 bytes is kept, one more is left out.
    const std::string longest(253, 'n');
    fs.AddFile("p/" + longest, Bytes("255"));
    fs.AddFile("p/" + longest + "x", Bytes("256"));
    fs.AddFile("p/out.pak", Bytes("old pack"));
    fs.AddFile("p/drive:stream", Bytes("a name no reader accepts"));
    // The last argument names the pack's own output path, so the old out.pak found in the walk is
    // skipped as PackItself.
    const auto pack = Pack(fs, "p", 9, nullptr, "p/out.pak");
    ASSERT_TRUE(pack.result.Ok());

    ExpectReadsBack(pack.bytes, {{"p\\keep", Bytes("keep me")}, {"p\\" + longest, Bytes("255")}});
    ASSERT_EQ(pack.summary.skipped.size(), 4u);
    EXPECT_EQ(pack.summary.skipped[0].walkedPath, "p/locked");
    EXPECT_EQ(pack.summary.skipped[0].reason, SkipReason::Unreadable);
    EXPECT_EQ(pack.summary.skipped[1].walkedPath, "p/" + longest + "x");
    EXPECT_EQ(pack.summary.skipped[1].reason, SkipReason::NameTooLong);
    EXPECT_EQ(pack.summary.skipped[2].walkedPath, "p/out.pak");
    EXPECT_EQ(pack.summary.skipped[2].reason, SkipReason::PackItself);
    EXPECT_EQ(pack.summary.skipped[3].walkedPath, "p/drive:stream");
    // The ':' in this entry's name gives BadName; the reader would refuse the pack for it.
    EXPECT_EQ(pack.summary.skipped[3].reason, SkipReason::BadName);
}

TEST(Writer, EmptyOrUnlistableFolderGivesAValidEmptyPack) {
    FakeFileSystem fs;
    fs.AddFolder("empty");
    fs.AddFolder("empty/nested");
    const auto empty = Pack(fs, "empty", 9);
    EXPECT_TRUE(empty.result.Ok());
    // Eight zero bytes: an empty data area, an empty directory and a trailer with both sizes 0.
    EXPECT_EQ(empty.bytes, std::vector<std::uint8_t>(8, 0));

    const auto missing = Pack(fs, "missing", 9);
    EXPECT_EQ(missing.result.status, PackStatus::FolderUnreadable);
    // A folder that cannot be listed still gets the same eight bytes written, but the status
    // reports the failure.
    EXPECT_EQ(missing.bytes, std::vector<std::uint8_t>(8, 0));

    MemorySource source(empty.bytes);
    PackDirectory directory;
    EXPECT_TRUE(ReadDirectory(source, DirectoryKey(), directory).Ok());
    EXPECT_TRUE(directory.records.empty());
}

TEST(Writer, ReportsAnOutputThatRefusesBytes) {
    FakeFileSystem fs;
    fs.AddFolder("w");
    fs.AddFile("w/a", Noise(100));
    fs.AddFile("w/b", Noise(100, 7));
    // Both 100-byte noise files are stored. A limit of 0 fails in the first block, 150 in the
    // second (bytes 100..199), and 210 past the 200 data bytes.
    for (std::size_t limit : {0u, 150u, 210u}) { // in a block, in the next block, in the directory/trailer
        MemoryOutput output;
        output.FailAfter(limit);
        PackWriterOptions options;
        EXPECT_EQ(WritePack(fs, "w", output, options).status, PackStatus::WriteError) << limit;
    }
}

class RecordingProgress final : public PackProgress {
  public:
    // Logs the walked path and length of each file, in the order in which the writer names them.
    void FileStarted(const std::string& walkedPath, std::uint32_t length) override {
        events.push_back("start " + walkedPath + " " + std::to_string(length));
    }
    void Advance(std::uint32_t inputRead, std::uint32_t outputWritten) override {
        // Any count above the largest file length expected by the test marks the run as out of
        // range.
        if (inputRead > lastLength || outputWritten > lastLength) {
            outOfRange = true;
        }
        advances.push_back({inputRead, outputWritten});
    }
    std::vector<std::string> events;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> advances;
    std::uint32_t lastLength = 0;
    bool outOfRange = false;
};

TEST(Writer, ProgressNamesEachFileAndReportsAStoredFileOnce) {
    FakeFileSystem fs;
    fs.AddFolder("base/In");
    fs.AddFile("base/In/noise.bin", Noise(400));
    fs.AddFile("base/In/empty", {});
    RecordingProgress progress;
    progress.lastLength = 400;
    const auto pack = Pack(fs, "base/In/", 9, &progress);
    ASSERT_TRUE(pack.result.Ok());
    // The noise does not compress: it is stored and reported once as (n, n). The empty file is not drawn.
    EXPECT_EQ(progress.events, std::vector<std::string>{"start base/In/noise.bin 400"});
    ASSERT_FALSE(progress.advances.empty());
    EXPECT_EQ(progress.advances.back(), (std::pair<std::uint32_t, std::uint32_t>{400, 400}));
    EXPECT_FALSE(progress.outOfRange);

    RecordingProgress stored;
    stored.lastLength = 400;
    Pack(fs, "base/In", 0, &stored);
    // With level 0 every file is stored, and the single file gets exactly one report of its full
    // length.
    EXPECT_EQ(stored.advances, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{400, 400}}));
}

TEST(Writer, StoresDataThatWillNotCompressWithoutRunningTheEncoder) {
    // Noise long enough that the encoder would report progress part-way; a look at the bytes stores it
    // at once. The text next to it is still compressed.
    const std::vector<std::uint8_t> noise = Noise(100000);
    const std::vector<std::uint8_t> text = Compressible(100000);
    FakeFileSystem fs;
    fs.AddFolder("in");
    fs.AddFile("in/noise.png", noise);
    fs.AddFile("in/text.txt", text);
    RecordingProgress progress;
    progress.lastLength = 100000;
    const auto pack = Pack(fs, "in", 9, &progress);
    ASSERT_TRUE(pack.result.Ok());
    const auto& records = pack.summary.records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].storedSize, records[0].size);
    EXPECT_LT(records[1].storedSize, records[1].size / 2);
    ASSERT_FALSE(progress.advances.empty());
    // A first report of (100000, 100000) shows that the noise was stored whole, with no partial
    // encoder reports before it.
    EXPECT_EQ(progress.advances.front(), (std::pair<std::uint32_t, std::uint32_t>{100000, 100000}));
    ExpectReadsBack(pack.bytes, {{"in\\noise.png", noise}, {"in\\text.txt", text}});
}

// Threads are only tried natively: Windows programs with threads are not reliable under the emulator.
#ifndef _WIN32
TEST(Writer, SeveralJobsGiveTheSamePackSkipsAndFileOrder) {
    FakeFileSystem fs;
    fs.AddFolder("t");
    fs.AddFolder("t/deep");
    // The files with i % 7 == 3 (i = 3, 10 and 17) add three unreadable files. Together with the
    // 262-byte name and out.pak, that makes the five skips asserted below.
    for (int i = 0; i < 24; ++i) {
        const std::string folder = i % 3 == 0 ? "t/deep/" : "t/";
        // Sizes vary a lot so that later files are often ready before earlier ones.
        if (i % 4 == 1) {
            fs.AddFile(folder + testing::Numbered("noise", i), Noise(100 + 900 * (i % 5), i));
        } else {
            // Text sizes are (i * 7919) % 40000, so below 40000, and the noise files reach at most
            // 100 + 900 * 4 = 3700 bytes. That is why lastLength is 40000.
            fs.AddFile(folder + testing::Numbered("text", i), Compressible((i * 7919) % 40000, 'a' + i % 20));
        }
        if (i % 7 == 3) {
            fs.AddUnreadableFile(folder + testing::Numbered("locked", i));
        }
    }
    fs.AddFile("t/" + std::string(260, 'n'), Bytes("long name"));
    fs.AddFile("t/out.pak", Bytes("old pack"));

    RecordingProgress oneProgress;
    oneProgress.lastLength = 40000;
    const auto one = Pack(fs, "t", 9, &oneProgress, "t/out.pak", 1);
    ASSERT_TRUE(one.result.Ok());
    ASSERT_EQ(one.summary.skipped.size(), 5u);
    for (unsigned jobs : {2u, 3u, 8u}) {
        RecordingProgress progress;
        progress.lastLength = 40000;
        const auto several = Pack(fs, "t", 9, &progress, "t/out.pak", jobs);
        ASSERT_TRUE(several.result.Ok()) << jobs;
        EXPECT_TRUE(several.bytes == one.bytes) << jobs;
        EXPECT_EQ(several.summary.records, one.summary.records) << jobs;
        ASSERT_EQ(several.summary.skipped.size(), one.summary.skipped.size()) << jobs;
        for (std::size_t i = 0; i < one.summary.skipped.size(); ++i) {
            EXPECT_EQ(several.summary.skipped[i].walkedPath, one.summary.skipped[i].walkedPath) << jobs;
            EXPECT_EQ(several.summary.skipped[i].reason, one.summary.skipped[i].reason) << jobs;
        }
        // Each file is still named once, in the walk's order, with one report of its whole length.
        EXPECT_EQ(progress.events, oneProgress.events) << jobs;
        // One report per named file: with several jobs each file still gets a single report of its
        // whole length.
        EXPECT_EQ(progress.advances.size(), progress.events.size()) << jobs;
        EXPECT_FALSE(progress.outOfRange) << jobs;
    }
}

TEST(Writer, SeveralJobsStopOnAnOutputThatRefusesBytes) {
    FakeFileSystem fs;
    fs.AddFolder("w");
    for (int i = 0; i < 20; ++i) {
        fs.AddFile(testing::Numbered("w/f", i), Noise(100, i + 1));
    }
    MemoryOutput output;
    // Twenty stored 100-byte blocks put byte 450 inside the fifth block, which covers bytes
    // 400..499.
    output.FailAfter(450); // inside the fifth file
    PackWriterOptions options;
    options.jobs = 4;
    EXPECT_EQ(WritePack(fs, "w", output, options).status, PackStatus::WriteError);
    // The output keeps exactly the four whole blocks before the failure, and nothing after it,
    // even with four jobs running.
    EXPECT_EQ(output.bytes_.size(), 400u);
}
#endif

} // namespace
} // namespace packvfs
