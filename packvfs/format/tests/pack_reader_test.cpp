/*
 * Exercises the pack reader. It reads packs made by the writer, built through test_support's Pack
 * as GoodPack, and packs put together by Craft from a data area and a plain directory, through
 * ReadDirectory, FindEntry and ReadEntry over MemorySource and FileSource. Each damaged pack is
 * expected to fail with a specific PackStatus, or with any refusal, and to leave the directory
 * empty with a non-empty message, so a read yields the whole directory or nothing. The name tests
 * fix which record names refuse a pack and which are accepted, and show that empty records with
 * unusable names are dropped rather than refusing the pack.
 */
#include "packvfs/format/pack_reader.h"
#include "packvfs/format/tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace packvfs {
namespace {

using testing::Bytes;
using testing::Compressible;
using testing::FakeFileSystem;
using testing::Noise;
using testing::Pack;

// A pack assembled by hand: the given data area, then the plain directory stored and scrambled with the key.
std::vector<std::uint8_t> Craft(std::vector<std::uint8_t> data,
                                const std::vector<std::uint8_t>& plainDirectory,
                                std::string_view key = DirectoryKey()) {
    // Work on a copy so the caller's plain directory stays usable for other cases.
    std::vector<std::uint8_t> block = plainDirectory;
    ScrambleBlock(block, key);
    data.insert(data.end(), block.begin(), block.end());
    // Both sizes are the plain length, which marks the directory as stored, not compressed. The
    // trailer takes the last 8 bytes, right after the block.
    const auto trailer =
        EncodeTrailer({std::uint32_t(plainDirectory.size()), std::uint32_t(plainDirectory.size())});
    data.insert(data.end(), trailer.begin(), trailer.end());
    return data;
}

// One stored and one compressed file, as the writer makes them.
struct GoodPack {
    // The 300 noise bytes are expected to be stored and the 3000 compressible bytes compressed.
    // The tests below rely on records[0] being the stored file and records[1] the compressed one.
    GoodPack() {
        fs.AddFolder("g");
        fs.AddFile("g/Stored.bin", Noise(300));
        fs.AddFile("g/text.txt", Compressible(3000));
        written = Pack(fs, "g", 9);
    }
    FakeFileSystem fs;
    testing::WrittenPack written;
};

// Wraps the bytes in a MemorySource; the key defaults to the build's directory key, as the writer
// uses.
PackResult Read(const std::vector<std::uint8_t>& pack, PackDirectory& directory,
                std::string_view key = DirectoryKey()) {
    MemorySource source(pack);
    return ReadDirectory(source, key, directory);
}

TEST(Reader, FindsAndDecodesEntriesOfAWrittenPack) {
    GoodPack good;
    ASSERT_TRUE(good.written.result.Ok());
    PackDirectory directory;
    ASSERT_TRUE(Read(good.written.bytes, directory).Ok());
    EXPECT_EQ(directory.records, good.written.summary.records);
    EXPECT_EQ(directory.trailer.dirSize, good.written.summary.trailer.dirSize);

    // The lookup ignores case: "G\\TEXT.txt" finds the record stored as "g\\text.txt".
    const DirectoryRecord* text = FindEntry(directory, "G\\TEXT.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsStored());
    EXPECT_EQ(FindEntry(directory, "g\\missing"), nullptr);

    MemorySource source(good.written.bytes);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(ReadEntry(source, *text, out, true).Ok());
    EXPECT_EQ(out, Compressible(3000));
}

TEST(Reader, AnotherKeyReadsPacksWrittenWithIt) {
    FakeFileSystem fs;
    fs.AddFolder("k");
    for (int i = 0; i < 20; ++i) {
        fs.AddFile(testing::Numbered("k/file", i), Bytes("content"));
    }
    testing::MemoryOutput output;
    PackWriterOptions options;
    options.directoryKey = "OtherKey";
    ASSERT_TRUE(WritePack(fs, "k", output, options).Ok());
    PackDirectory directory;
    EXPECT_TRUE(Read(output.bytes_, directory, "OtherKey").Ok());
    EXPECT_EQ(directory.records.size(), 20u);
    // The same directory object held 20 records a moment earlier, so a failed read also clears
    // what was there before.
    EXPECT_FALSE(Read(output.bytes_, directory, DirectoryKey()).Ok());
    EXPECT_TRUE(directory.records.empty());
}

TEST(Reader, RefusesDamagedPacksWithAReason) {
    GoodPack good;
    const std::vector<std::uint8_t>& base = good.written.bytes;
    const auto& records = good.written.summary.records;
    ASSERT_EQ(records.size(), 2u);
    const DirectoryRecord stored = records[0];
    const DirectoryRecord compressed = records[1];
    // Blocks lie back to back from offset 0, so the two stored sizes together give the whole data
    // area without the directory.
    const std::vector<std::uint8_t> data(base.begin(),
                                         base.begin() + stored.storedSize + compressed.storedSize);

    // Overwrites only the trailer's 8 bytes and leaves the original directory block in place.
    auto withTrailer = [&](std::uint32_t dirSize, std::uint32_t dirStoredSize) {
        std::vector<std::uint8_t> pack = base;
        const auto trailer = EncodeTrailer({dirSize, dirStoredSize});
        std::copy(trailer.begin(), trailer.end(), pack.end() - 8);
        return pack;
    };
    // Re-crafts a stored directory around the unchanged data area, so only the record fields
    // differ from the good pack.
    auto withRecords = [&](std::vector<DirectoryRecord> changed) {
        return Craft(data, EncodeDirectory(changed));
    };
    auto changed = [&](std::function<void(DirectoryRecord&, DirectoryRecord&)> change) {
        DirectoryRecord a = stored;
        DirectoryRecord b = compressed;
        change(a, b);
        return withRecords({a, b});
    };
    std::vector<std::uint8_t> plain = EncodeDirectory(records);
    std::vector<std::uint8_t> overrun = plain;
    overrun.insert(overrun.end(), 5, 0);
    std::vector<std::uint8_t> noNul = plain;
    // Replaces the final record's NUL, so the last name runs to the end of the directory.
    noNul.back() = 'x';
    std::vector<std::uint8_t> noJ = data; // the compressed block's signature byte lost
    noJ[compressed.offset] = 'X';

    struct Case {
        const char* what;
        std::vector<std::uint8_t> pack;
        std::optional<PackStatus> expected; // none: any refusal
    };
    const PackTrailer& trailer = good.written.summary.trailer;
    // Some worked cases follow. base.size() - 7 plus the 8 trailer bytes is more than the file.
    // 0x7FFFFFFF + 0x7FFFFFFF = 0xFFFFFFFE still fits in 32 bits but lies far past the data.
    // Setting a.size to 299 against its 300 stored bytes makes the record count as compressed, so
    // its noise lacks the signature byte and gives BadBlock. Control is a hand-made good pack
    // showing that Craft alone is accepted.
    const Case cases[] = {
        {"shorter than a trailer", std::vector<std::uint8_t>(base.begin(), base.begin() + 7),
         PackStatus::TruncatedTrailer},
        {"empty file", {}, PackStatus::TruncatedTrailer},
        {"dirStoredSize past the start", withTrailer(trailer.dirSize, std::uint32_t(base.size() - 7)),
         PackStatus::BadTrailer},
        {"negative dirStoredSize", withTrailer(trailer.dirSize, 0x80000000u), PackStatus::BadTrailer},
        {"negative dirSize", withTrailer(0xFFFFFFF0u, trailer.dirStoredSize), PackStatus::BadTrailer},
        {"hand-made pack, directory stored (control)", Craft(data, plain), PackStatus::Ok},
        {"records overrun dirSize", Craft(data, overrun), PackStatus::RecordOverrun},
        {"last name without NUL", Craft(data, noNul), PackStatus::MissingNul},
        {"block past the data area", changed([](auto&, auto& b) { b.offset += 1; }),
         PackStatus::BlockOutsideData},
        {"block far outside, no 32-bit wrap",
         changed([](auto& a, auto&) { a.offset = 0x7FFFFFFF, a.storedSize = a.size = 0x7FFFFFFF; }),
         PackStatus::BlockOutsideData},
        {"empty name, zero-length record", withRecords({stored, compressed, {0, 0, 0, ""}}),
         PackStatus::EmptyName},
        {"negative offset", changed([](auto& a, auto&) { a.offset = 0xFFFFFF00u; }),
         PackStatus::InconsistentSizes},
        {"compressed header disagrees with size", changed([](auto&, auto& b) { b.size += 1; }),
         PackStatus::InconsistentSizes},
        {"compressed block shorter than a header",
         changed([](auto&, auto& b) { b.storedSize = 5, b.size = 3000; }), PackStatus::InconsistentSizes},
        {"stored record taken as compressed", changed([](auto& a, auto&) { a.size = 299; }),
         PackStatus::BadBlock},
        {"compressed block without signature", Craft(noJ, plain), PackStatus::BadBlock},
        {"wrong directory key", Craft(data, plain, "WrongKey"), std::nullopt},
    };
    // A case without an expected status accepts any refusal. Every refusal must also leave no
    // records and give a message.
    for (const Case& c : cases) {
        PackDirectory directory;
        const PackResult result = Read(c.pack, directory);
        if (c.expected) {
            EXPECT_EQ(result.status, *c.expected) << c.what << ": " << result.Message();
        } else {
            EXPECT_FALSE(result.Ok()) << c.what;
        }
        if (!result.Ok()) {
            EXPECT_TRUE(directory.records.empty()) << c.what;
            EXPECT_FALSE(result.Message().empty());
        }
    }
}

// Names no request can match, or that would list "" or ".." or make the folder index as deep as the name:
// the whole pack is refused. Each pack holds one good record and the name under test, each with one byte.
TEST(Reader, RefusesNamesThatCannotNameAFile) {
    // Each part adds "\\d" (2 bytes), so 6,000 parts give about 12 KB and as many folder levels.
    std::string deep; // 12 KB in 6,000 parts
    for (int part = 0; part < 6000; ++part) {
        deep += part == 0 ? "d" : "\\d";
    }
    deep += "x";
    // "data\\" is 5 bytes, so this name is exactly kMaxMatchableNameLength long; one more 'n' goes
    // past it.
    const std::string longest = "data\\" + std::string(kMaxMatchableNameLength - 5, 'n');
    struct Case {
        std::string name;
        bool refused;
    };
    const Case cases[] = {
        {deep, true},
        {longest + "n", true},
        {"data\\\\a.txt", true}, // a doubled separator
        {"data/\\a.txt", true},
        {"\\data\\a.txt", true},
        {"data\\sub\\", true},
        {"data\\sub/", true},
        {"data\\..\\a.txt", true},
        {"data/../a.txt", true},
        {"data\\.\\a.txt", true},
        {"data\\sub\\..", true},
        {"..\\a.txt", true},
        {".", true},
        {"c:\\game\\a.txt", true},
        {"data\\a.txt:stream", true},
        {std::string("data\\a\x01.txt"), true},
        {"data\\a\t.txt", true},
        {"data\\a\x1f", true},
        {"data\\a.txt.", true}, // Windows drops a trailing dot or space from every request
        {"data\\a.txt ", true},
        {"data.\\a.txt", true},
        {longest, false},
        {"data\\.hidden", false},
        {"data\\a..b\\...x", false},
        {"data\\a b.txt", false},
        {"data/sub/a.txt", false},
        {"data\\\xe9t\xe9\x7f\xff.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        PackDirectory directory;
        // Both records point at the pack's single data byte (offset 0, one byte), so only the name
        // under test can cause a refusal.
        const std::vector<DirectoryRecord> records = {{1, 1, 0, "data\\good.txt"}, {1, 1, 0, c.name}};
        const PackResult result = Read(Craft({0x41}, EncodeDirectory(records)), directory);
        if (c.refused) {
            EXPECT_EQ(result.status, PackStatus::BadName) << result.Message();
            EXPECT_TRUE(directory.records.empty());
            // Even the 12 KB name has to come back as a message under 200 characters.
            EXPECT_LT(result.Message().size(), 200u); // a long name is cut in the message
        } else {
            EXPECT_TRUE(result.Ok()) << result.Message();
            EXPECT_EQ(directory.records.size(), 2u);
        }
    }
}

// The original writer's records of empty and unreadable files carry the full walked path and no bytes: they
// are left out, and the rest of the pack mounts. The same names with bytes refuse the pack (above).
TEST(Reader, LeavesOutEmptyRecordsWhoseNamesCannotNameAFile) {
    // The three bad names each have size 0. The good-named empty record, also size 0, is kept, so
    // a record is dropped only when it is empty and its name is bad.
    const std::vector<DirectoryRecord> records = {{1, 1, 0, "data\\good.txt"},
                                                  {0, 0, 0, "C:\\Game\\data\\empty.txt"},
                                                  {0, 0, 0, "\\\\server\\share\\locked.dat"},
                                                  {0, 0, 0, "data\\empty.txt"}};
    PackDirectory directory;
    const PackResult result = Read(Craft({0x41}, EncodeDirectory(records)), directory);
    ASSERT_TRUE(result.Ok()) << result.Message();
    ASSERT_EQ(directory.records.size(), 2u);
    EXPECT_EQ(directory.records[0].name, "data\\good.txt");
    EXPECT_EQ(directory.records[1].name, "data\\empty.txt"); // an empty file with a good name stays
}

TEST(Reader, RefusesADamagedCompressedDirectory) {
    FakeFileSystem fs;
    fs.AddFolder("many");
    for (int i = 0; i < 30; ++i) {
        fs.AddFile(testing::Numbered("many/entry_", i), Bytes("same"));
    }
    const auto written = Pack(fs, "many", 9);
    const PackTrailer trailer = written.summary.trailer;
    // Thirty records with the same content and similar names make the directory compress; the
    // cases below need a compressed block.
    ASSERT_LT(trailer.dirStoredSize, trailer.dirSize);
    // The directory block ends right before the 8-byte trailer.
    const std::size_t dirStart = written.bytes.size() - 8 - trailer.dirStoredSize;

    // The trailer claims a dirSize of 0x7FFFFFF0 while the block's own header says otherwise; this
    // case alone is pinned to BadDirectoryBlock.
    std::vector<std::uint8_t> lyingSize = written.bytes; // a dirSize the block's header does not carry
    const auto huge = EncodeTrailer({0x7FFFFFF0u, trailer.dirStoredSize});
    std::copy(huge.begin(), huge.end(), lyingSize.end() - 8);
    std::vector<std::uint8_t> cut = written.bytes; // the stream's tail replaced by the trailer's neighbours
    // Keeps the first 12 bytes of the compressed directory block and zeroes the rest up to the
    // trailer.
    for (std::size_t i = dirStart + 12; i < written.bytes.size() - 8; ++i) {
        cut[i] = 0;
    }
    for (const auto& pack : {lyingSize, cut}) {
        PackDirectory directory;
        const PackResult result = Read(pack, directory);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(directory.records.empty());
    }
    PackDirectory directory;
    EXPECT_EQ(Read(lyingSize, directory).status, PackStatus::BadDirectoryBlock);
}

TEST(Reader, DamagedBlockBodyIsReportedByReadEntryAndNothingIsServed) {
    GoodPack good;
    std::vector<std::uint8_t> pack = good.written.bytes;
    const DirectoryRecord compressed = good.written.summary.records[1];
    // Flips every third byte from byte 12 to the block's end, so the bytes before 12 are left
    // unchanged.
    for (std::uint32_t i = 12; i < compressed.storedSize; i += 3) {
        pack[compressed.offset + i] ^= 0x5A;
    }
    MemorySource source(pack);
    PackDirectory directory;
    // Opening the directory does not decode block bodies, so the damage is found only when the
    // entry is read.
    ASSERT_TRUE(ReadDirectory(source, DirectoryKey(), directory).Ok()); // headers are intact
    // The 5 filler bytes show that a failed read empties the output instead of leaving old bytes
    // in it.
    std::vector<std::uint8_t> out(5, 1);
    const PackResult result = ReadEntry(source, directory.records[1], out, true);
    EXPECT_FALSE(result.Ok());
    // The failure names the entry, lower-cased as it is stored.
    EXPECT_EQ(result.entry, "g\\text.txt");
    EXPECT_TRUE(out.empty());
}

TEST(Reader, ReadsFromAFile) {
    GoodPack good;
    const std::string path = ::testing::TempDir() + "reader_test.pak";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(good.written.bytes.data(), 1, good.written.bytes.size(), file);
    std::fclose(file);

    auto source = FileSource::Open(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Size(), good.written.bytes.size());
    PackDirectory directory;
    ASSERT_TRUE(ReadDirectory(*source, DirectoryKey(), directory).Ok());
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(ReadEntry(*source, directory.records[0], out).Ok());
    EXPECT_EQ(out, Noise(300));
    std::uint8_t past[4];
    // Four bytes from Size() - 2 run past the end, so ReadAt must fail instead of returning a
    // short read.
    EXPECT_FALSE(source->ReadAt(source->Size() - 2, past));
    // Releases the source before the file is removed; after that, Open on the missing path gives
    // nullptr.
    source.reset();
    std::remove(path.c_str());
    EXPECT_EQ(FileSource::Open(path), nullptr);
}

} // namespace
} // namespace packvfs
