/*
 * Packs a folder with two files into bytes at compression level 9, writes those bytes (or damaged
 * copies) to a per-process temp folder, and checks FilePackSource directly and through a
 * VirtualFileSystem mount. ReadDirectory must succeed first: its records carry each entry's offset
 * and sizes, which LoadEntry then uses against the same path. The cases cover a good pack, a
 * missing or damaged file at mount, bytes damaged or a file removed after mounting, and a damaged
 * block header found only on load.
 */
#include "packvfs/format/tests/test_support.h"
#include "packvfs/vfs/pack_source.h"
#include "packvfs/vfs/tests/vfs_fakes.h"
#include "packvfs/vfs/virtual_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace packvfs {
namespace {

using testing::FakeFileSystem;
using testing::MemoryOutput;

class FilePacks : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at once from sharing or
        // removing each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("vfs_pack_source_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::string prose;
        // Repeating the sentence to at least 5000 bytes makes it compress well, so its record is
        // stored smaller than its size.
        while (prose.size() < 5000) {
            prose += "snow on the pines, snow on the roofs. ";
        }
        files["Prose.txt"] = {prose.begin(), prose.end()};
        // Three bytes do not shrink, so this file is stored as is and its stored size equals its
        // size.
        files["tiny.bin"] = {0x01, 0x9C, 0x33};
        FakeFileSystem tree;
        tree.AddFolder("root/Data");
        for (const auto& [name, bytes] : files) {
            tree.AddFile("root/Data/" + name, bytes);
        }
        MemoryOutput out;
        PackWriterOptions options;
        options.level = 9;
        ASSERT_TRUE(WritePack(tree, "root/Data/", out, options).Ok());
        pack = out.bytes_;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    std::filesystem::path dir_;
    // The map's order gives the expected order of the directory's records, with prose first.
    std::map<std::string, std::vector<std::uint8_t>> files; // in data/, sorted
    std::vector<std::uint8_t> pack;
    FilePackSource source{std::string(DirectoryKey())};
};

TEST_F(FilePacks, ReadsDirectoryAndEntries) {
    const std::string path = Write("good.pak", pack);
    std::vector<DirectoryRecord> records;
    ASSERT_EQ(source.ReadDirectory(path, records), MountStatus::Ok);
    ASSERT_EQ(records.size(), 2u);
    // The record's name is lowercased and uses a backslash, though the file was added as
    // Prose.txt.
    EXPECT_EQ(records[0].name, "data\\prose.txt");
    EXPECT_LT(records[0].storedSize, records[0].size); // compressed
    EXPECT_EQ(records[1].storedSize, records[1].size); // stored
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(source.LoadEntry(path, records[0], data));
    EXPECT_EQ(data, files["Prose.txt"]);
    ASSERT_TRUE(source.LoadEntry(path, records[1], data));
    EXPECT_EQ(data, files["tiny.bin"]);
}

TEST_F(FilePacks, RefusesMissingDamagedAndUndecodable) {
    std::vector<DirectoryRecord> records;
    EXPECT_EQ(source.ReadDirectory((dir_ / "missing.pak").string(), records), MountStatus::CannotOpen);
    auto truncated = pack;
    // Five bytes are too few to hold a trailer, so the mount reports Damaged rather than
    // CannotOpen.
    truncated.resize(5);
    EXPECT_EQ(source.ReadDirectory(Write("short.pak", truncated), records), MountStatus::Damaged);
    auto badTrailer = pack;
    badTrailer.back() = 0x7F;
    EXPECT_EQ(source.ReadDirectory(Write("trailer.pak", badTrailer), records), MountStatus::Damaged);
    // None of the three refused reads added a record.
    EXPECT_TRUE(records.empty());

    const std::string good = Write("good.pak", pack);
    ASSERT_EQ(source.ReadDirectory(good, records), MountStatus::Ok);
    auto spoiled = pack;
    // The first 12 bytes of the block are kept and every later stored byte is flipped, so only its
    // compressed body is spoiled.
    for (std::uint32_t i = 12; i < records[0].storedSize; ++i) {
        spoiled[records[0].offset + i] ^= 0x5A;
    }
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(source.LoadEntry(Write("spoiled.pak", spoiled), records[0], data));
    // The pack vanished after mounting.
    std::filesystem::remove(good);
    // The records read before the removal still name the pack's path, so the load must fail on the
    // missing file.
    EXPECT_FALSE(source.LoadEntry(good, records[1], data));
}

// A mount reads the trailer and the directory only. A compressed block whose own header is damaged is found
// when that file is loaded: it fails like a pack that cannot be read then, and the pack's other files are
// still served.
TEST_F(FilePacks, DamagedBlockHeaderFailsAtLoadNotAtMount) {
    std::vector<DirectoryRecord> records;
    ASSERT_EQ(source.ReadDirectory(Write("good.pak", pack), records), MountStatus::Ok);
    const DirectoryRecord prose = records[0];
    ASSERT_LT(prose.storedSize, prose.size);
    struct Damage {
        const char* what;
        std::size_t at; // in the block; the first byte is never scrambled, the others are with the name
        std::uint8_t flip;
    };
    // Each damaged copy is mounted by a fresh file system, so the messages and entries of one case
    // do not reach the next.
    for (const Damage damage : {Damage{"signature", 0, 0x01}, Damage{"decompressed length", 3, 0x10}}) {
        SCOPED_TRACE(damage.what);
        auto spoiled = pack;
        spoiled[prose.offset + damage.at] ^= damage.flip;
        const std::string path = Write("header.pak", spoiled);

        testing::RecordingRealFiles real;
        testing::RecordingDisplay display;
        VirtualFileSystem vfs(real, source, display);
        ASSERT_EQ(vfs.InsertPack(path.c_str()), 0u);
        EXPECT_EQ(vfs.EntryCount(), 2u);
        EXPECT_TRUE(display.messages.empty());

        const FileHandle damaged = vfs.CreateFileA("data\\prose.txt", 0, 0, nullptr, 3, 0, 0);
        ASSERT_NE(damaged, 0u);
        // Asking the type makes the stream's first load, which fails here and shows one load error
        // naming the pack.
        EXPECT_EQ(vfs.GetFileType(damaged), kFileTypeUnknown);
        EXPECT_EQ(display.messages, std::vector<std::string>{"Error loading file '" + path + "'"});
        EXPECT_EQ(vfs.CloseHandle(damaged), 1u);

        const FileHandle other = vfs.CreateFileA("data\\tiny.bin", 0, 0, nullptr, 3, 0, 0);
        ASSERT_EQ(vfs.GetFileType(other), kFileTypeDisk);
        std::vector<std::uint8_t> bytes(16);
        std::uint32_t got = 0;
        EXPECT_EQ(vfs.ReadFile(other, bytes.data(), 16, &got, nullptr), 1u);
        bytes.resize(got);
        EXPECT_EQ(bytes, files["tiny.bin"]);
        // Loading the pack's other file added no second message.
        EXPECT_EQ(display.messages.size(), 1u);
    }
}

} // namespace
} // namespace packvfs
