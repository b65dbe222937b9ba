// What outlives a mount: streams opened before their pack is removed and its file replaced, font
// registrations of a path made from a pack and from the disk, and the library after a read into a bad buffer.
#include "packvfs/format/tests/test_support.h"
#include "packvfs/vfs/pack_source.h"
#include "packvfs/vfs/tests/vfs_fakes.h"
#include "packvfs/vfs/virtual_files.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace packvfs {
namespace {

// Reads the stream to its end in small pieces; empty with ok false when a read fails.
std::string ReadAll(VirtualFileSystem& vfs, FileHandle handle, bool& ok) {
    std::string text;
    char buffer[7];
    std::uint32_t got = 0;
    ok = true;
    do {
        if (!vfs.ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            return {};
        }
        text.append(buffer, got);
    } while (got != 0);
    return text;
}

// Loads through the real file source, running a hook (once) just before the first load reads the pack.
struct HookedPacks final : PackSource {
    PackSource& inner;
    std::function<void()> beforeFirstLoad;
    explicit HookedPacks(PackSource& packs) : inner(packs) {}

    MountStatus ReadDirectory(const std::string& path, std::vector<DirectoryRecord>& records) override {
        return inner.ReadDirectory(path, records);
    }
    bool LoadEntry(const std::string& path, const DirectoryRecord& record,
                   std::vector<std::uint8_t>& data) override {
        if (auto hook = std::exchange(beforeFirstLoad, nullptr)) {
            hook();
        }
        return inner.LoadEntry(path, record, data);
    }
};

// A game's pack written twice to one path: the same names, sizes and places, other bytes. Both packs store
// their files, so reading the new file at the old entry's place gives plausible, wrong bytes.
class ReplacedPack : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vfs_replaced_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "game.pak").string();
        ASSERT_EQ(oldA.size(), newA.size());
        ASSERT_EQ(oldB.size(), newB.size());
        Write("old", oldA, oldB);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Write(const std::string& version, const std::string& a, const std::string& b) {
        testing::FakeFileSystem tree;
        tree.AddFolder("v/Data");
        tree.AddFile("v/Data/a.txt", {a.begin(), a.end()});
        tree.AddFile("v/Data/b.txt", {b.begin(), b.end()});
        testing::MemoryOutput out;
        PackWriterOptions options;
        options.level = 0;
        ASSERT_TRUE(WritePack(tree, "v/Data", out, options).Ok()) << version;
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(out.bytes_.data()),
                   static_cast<std::streamsize>(out.bytes_.size()));
    }
    FileHandle Open(const char* name) { return vfs.CreateFileA(name, 0x80000000, 1, nullptr, 3, 0, 0); }

    const std::string oldA = "the old settings: volume 7, camera slow";
    const std::string oldB = "old b, the pack's second file";
    const std::string newA = "THE NEW SETTINGS: VOLUME 2, CAMERA FAST";
    const std::string newB = "NEW B, THE PACK'S SECOND FILE";
    std::filesystem::path dir_;
    std::string path_;
    testing::RecordingRealFiles real;
    FilePackSource files{std::string(DirectoryKey())};
    HookedPacks packs{files};
    testing::RecordingDisplay display;
    VirtualFileSystem vfs{real, packs, display};
};

TEST_F(ReplacedPack, StreamsKeepTheBytesOfThePackTheyWereOpenedFrom) {
    ASSERT_EQ(vfs.InsertPack(path_.c_str()), 0u);
    const FileHandle unread = Open("C:\\Game\\data\\a.txt");
    const FileHandle halfRead = Open("C:\\Game\\data\\b.txt");
    ASSERT_EQ(vfs.GetFileType(halfRead), kFileTypeDisk);
    char start[4];
    std::uint32_t got = 0;
    ASSERT_TRUE(vfs.ReadFile(halfRead, start, 4, &got, nullptr));

    vfs.RemovePack(0);
    Write("new", newA, newB);
    ASSERT_EQ(vfs.InsertPack(path_.c_str()), 1u);

    bool ok = false;
    EXPECT_EQ(vfs.GetFileType(unread), kFileTypeDisk);
    EXPECT_EQ(ReadAll(vfs, unread, ok), oldA);
    EXPECT_EQ(std::string(start, 4) + ReadAll(vfs, halfRead, ok), oldB);
    const FileHandle reopened = Open("C:\\Game\\data\\a.txt");
    EXPECT_EQ(ReadAll(vfs, reopened, ok), newA);
    EXPECT_TRUE(display.messages.empty());
}

TEST_F(ReplacedPack, ALoadRunningWhileItsPackIsReplacedGivesTheOldBytes) {
    ASSERT_EQ(vfs.InsertPack(path_.c_str()), 0u);
    const FileHandle stream = Open("C:\\Game\\data\\a.txt");
    // Another thread removes the pack, replaces its file and mounts it again while this stream's first load
    // is on its way to the pack file.
    packs.beforeFirstLoad = [&] {
        std::thread game([&] {
            vfs.RemovePack(0);
            Write("new", newA, newB);
            EXPECT_EQ(vfs.InsertPack(path_.c_str()), 1u);
        });
        game.join();
    };
    EXPECT_EQ(vfs.GetFileType(stream), kFileTypeDisk);
    bool ok = false;
    EXPECT_EQ(ReadAll(vfs, stream, ok), oldA);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(display.messages.empty());
}

TEST_F(ReplacedPack, ACopyWhoseLoadOutlivesItsPackFailsRatherThanCopyOtherBytes) {
    ASSERT_EQ(vfs.InsertPack(path_.c_str()), 0u);
    packs.beforeFirstLoad = [&] {
        std::thread game([&] {
            vfs.RemovePack(0);
            Write("new", newA, newB);
        });
        game.join();
    };
    EXPECT_EQ(vfs.CopyFileA("C:\\Game\\data\\a.txt", "C:\\Game\\copy.txt", 0), 0u);
    EXPECT_EQ(real.written, "");
}

TEST(PackedFonts, ARemovalTakesBackTheLatestRegistrationOfItsPath) {
    testing::RecordingRealFiles real;
    testing::MemoryPacks packs;
    testing::RecordingDisplay display;
    VirtualFileSystem vfs{real, packs, display};
    packs.packs["fonts.pak"] = {{"fonts\\frost.ttf", std::vector<std::uint8_t>{'f', 'o', 'n', 't'}}};
    const char* path = "C:\\Game\\fonts\\frost.ttf";
    ASSERT_EQ(vfs.InsertPack("fonts.pak"), 0u);
    ASSERT_EQ(vfs.AddFontResourceA(path), 1u);
    ASSERT_EQ(real.memoryFonts, std::vector<std::string>{"font"});
    vfs.RemovePack(0);
    ASSERT_EQ(vfs.AddFontResourceA("c:/game/FONTS/frost.ttf"), 1u); // now the disk's font of the same path
    ASSERT_EQ(real.fontFiles.size(), 1u);

    // Latest first: the disk's font, then the packed one, then the real function answers.
    EXPECT_EQ(vfs.RemoveFontResourceA(path), 1u);
    EXPECT_EQ(real.removedFontFiles, std::vector<std::string>{path});
    EXPECT_EQ(real.memoryFonts, std::vector<std::string>{"font"});
    EXPECT_EQ(vfs.RemoveFontResourceA(path), 1u);
    EXPECT_EQ(real.memoryFonts, std::vector<std::string>{""});
    EXPECT_EQ(real.removedFontFiles.size(), 1u);
    vfs.RemoveFontResourceA(path);
    EXPECT_EQ(real.removedFontFiles.size(), 2u);
}

constexpr std::string_view kAlphaBravo = "alpha bravo";

sigjmp_buf faultReturn;

void ReturnFromFault(int) {
    siglongjmp(faultReturn, 1);
}

// Reads into buffer; true when the read faulted and the fault handler brought the thread back here.
bool ReadFaults(VirtualFileSystem& vfs, FileHandle handle, void* buffer) {
    if (sigsetjmp(faultReturn, 1) != 0) {
        return true;
    }
    std::uint32_t got = 0;
    vfs.ReadFile(handle, buffer, 5, &got, nullptr);
    return false;
}

TEST(BadBuffer, AReadThatFaultsInTheCallersBufferLeavesTheLibraryUsable) {
    testing::RecordingRealFiles real;
    testing::MemoryPacks packs;
    testing::RecordingDisplay display;
    // Left alive on purpose if the check below finds the library blocked: a thread may still wait inside it.
    auto* vfs = new VirtualFileSystem(real, packs, display);
    packs.packs["one.pak"] = {
        {"data\\a.txt", std::vector<std::uint8_t>(kAlphaBravo.begin(), kAlphaBravo.end())}};
    ASSERT_EQ(vfs->InsertPack("one.pak"), 0u);
    const FileHandle handle = vfs->CreateFileA("data\\a.txt", 0, 0, nullptr, 3, 0, 0);
    ASSERT_EQ(vfs->GetFileType(handle), kFileTypeDisk);

    // A buffer the process may not write: the copy faults, as it would in the host, and the fault is taken
    // back here instead of ending the test.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    struct sigaction onFault {};
    onFault.sa_handler = ReturnFromFault;
    struct sigaction previous {};
    sigaction(SIGSEGV, &onFault, &previous);
    const bool faulted = ReadFaults(*vfs, handle, page);
    sigaction(SIGSEGV, &previous, nullptr);
    munmap(page, 4096);
    EXPECT_TRUE(faulted);

    // Another thread's calls still go through: a lock left held by the faulted read would block them forever.
    auto done = std::make_shared<std::promise<std::string>>();
    std::thread([vfs, done] {
        const FileHandle other = vfs->CreateFileA("C:\\data\\a.txt", 0, 0, nullptr, 3, 0, 0);
        std::string text(16, '\0');
        std::uint32_t got = 0;
        vfs->GetFileType(other);
        vfs->ReadFile(other, text.data(), 16, &got, nullptr);
        vfs->CloseHandle(other);
        text.resize(got);
        done->set_value(text);
    }).detach();
    std::future<std::string> text = done->get_future();
    ASSERT_EQ(text.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the library stays locked";
    EXPECT_EQ(text.get(), "alpha bravo");
    delete vfs;
}

} // namespace
} // namespace packvfs
