// Packs built to hurt the host: names that would crash or stall a mount, mounted from real files on a thread
// whose stack is as small as the engine's main thread's (1 MB).
#include "packvfs/format/pack_format.h"
#include "packvfs/vfs/folder_index.h"
#include "packvfs/vfs/pack_source.h"
#include "packvfs/vfs/tests/vfs_fakes.h"
#include "packvfs/vfs/virtual_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <pthread.h>
#include <unistd.h>

namespace packvfs {
namespace {

constexpr std::size_t kEngineStack = 1024 * 1024;

// Runs work on a new thread with exactly stackSize bytes of stack and waits for it.
void RunOnStack(std::size_t stackSize, std::function<void()> work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<std::function<void()>*>(argument))();
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(started, 0);
    pthread_join(thread, nullptr);
}

// A name of parts folder names, each partLength long (distinct when distinct is set), then a file name.
std::string DeepName(int parts, std::size_t partLength, bool distinct) {
    std::string name;
    for (int part = 0; part < parts; ++part) {
        std::string folder = distinct ? std::to_string(part) : std::string();
        folder.resize(partLength, 'd');
        name += folder + "\\";
    }
    return name + "file.txt";
}

// A pack file whose records all hold the same one stored byte: the names alone are under test. (A record with
// no bytes and a bad name is left out rather than refusing the pack.)
std::vector<std::uint8_t> NamesOnlyPack(const std::vector<std::string>& names) {
    std::vector<DirectoryRecord> records;
    for (const std::string& name : names) {
        records.push_back({1, 1, 0, name});
    }
    PackTrailer trailer;
    std::vector<std::uint8_t> pack = {'x'};
    const std::vector<std::uint8_t> directory = BuildDirectoryBlock(records, DirectoryKey(), trailer);
    pack.insert(pack.end(), directory.begin(), directory.end());
    const auto trailerBytes = EncodeTrailer(trailer);
    pack.insert(pack.end(), trailerBytes.begin(), trailerBytes.end());
    return pack;
}

class HostilePacks : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vfs_hostile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path dir_;
    testing::RecordingRealFiles real;
    FilePackSource source{std::string(DirectoryKey())};
    testing::RecordingDisplay display;
    VirtualFileSystem vfs{real, source, display};
};

TEST_F(HostilePacks, RefusedAtMountAsAnyBadPackOnAnEngineSizedStack) {
    const std::string good = Write("good.pak", NamesOnlyPack({"data\\a.txt"}));
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"12 KB in 6,000 parts", DeepName(6000, 1, false)},
        {"9 KB of distinct parts", DeepName(900, 9, true)},
        {"one part too long to match", "data\\" + std::string(kMaxMatchableNameLength, 'n')},
        {"a trailing separator", "data\\sub\\"},
        {"an empty part", "data\\\\a.txt"},
        {"a .. part", "data\\..\\a.txt"},
        {"a . part", "data\\.\\a.txt"},
        {"a drive", "c:\\data\\a.txt"},
        {"a control character", "data\\a\x07.txt"},
    };
    RunOnStack(kEngineStack, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            display.messages.clear();
            // The bad name among good ones, last: nothing of the pack may stay mounted.
            const std::string path =
                Write("hostile.pak", NamesOnlyPack({"data\\b.txt", "data\\sub\\c.txt", c.name}));
            EXPECT_EQ(vfs.InsertPack(path.c_str()), kMountFailed);
            EXPECT_EQ(display.messages, std::vector<std::string>{"Can't find file: ''" + path + "''"});
            EXPECT_EQ(vfs.PackCount(), 0u);
            EXPECT_EQ(vfs.EntryCount(), 0u);
            EXPECT_FALSE(vfs.FindEntry("C:\\Game\\data\\b.txt"));
            EXPECT_EQ(vfs.GetFileAttributesA("C:\\Game\\data\\sub"), kInvalidFileAttributes);
        }
        // The refusals used up no index.
        EXPECT_EQ(vfs.InsertPack(good.c_str()), 0u);
        EXPECT_EQ(vfs.EntryCount(), 1u);
    });
}

TEST(FolderIndex, ANameOfAnyDepthIsIndexedWithoutRecursion) {
    // Deeper than any pack may hold, on a stack of 64 KB: the index must not need stack in a name's depth.
    const std::string name = DeepName(3000, 1, false);
    RunOnStack(64 * 1024, [&] {
        FolderIndex index;
        index.Add(name, 0);
        index.Add("d\\d\\other.txt", 1);
        const std::string deepest = name.substr(0, LastSeparator(name));
        EXPECT_TRUE(index.IsFolder("C:\\Game\\" + deepest.substr(deepest.size() - 199)));
        const std::vector<std::uint32_t> top = index.Find("d");
        ASSERT_EQ(top.size(), 1u);
        ASSERT_EQ(index.Children(top[0]).size(), 1u); // d\d, brought in by the first name
        const FolderIndex::Child child = index.Children(top[0])[0];
        EXPECT_TRUE(child.folder);
        EXPECT_EQ(index.Name(child.target), "d\\d");
        const auto& second = index.Children(child.target);
        ASSERT_EQ(second.size(), 2u); // d\d\d and other.txt
        EXPECT_EQ(second[1].target, 1u);
        EXPECT_FALSE(second[1].folder);
    });
}

} // namespace
} // namespace packvfs
