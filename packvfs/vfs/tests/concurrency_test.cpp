// Several threads doing file calls while the engine thread mounts and removes packs. Run under
// ThreadSanitizer by the test command, which turns any unguarded access to the tables into a failure; in the
// plain build it still checks that every read gets one pack's bytes whole.
#include "packvfs/vfs/tests/file_calls_only.h"
#include "packvfs/vfs/virtual_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace packvfs {
namespace {

constexpr int kReaders = 3;
constexpr int kFilesPerReader = 8;
constexpr char kSharedName[] = "data\\shared.txt";

// Real functions that only count, safe for any number of threads. Handles they give out are real.
struct CountingRealFiles final : testing::FileCallsOnly {
    std::atomic<int> calls{0};
    FileHandle CreateFileA(const char*, std::uint32_t, std::uint32_t, void*, std::uint32_t, std::uint32_t,
                           FileHandle) override {
        ++calls;
        return 0x20000; // a real handle that looks like a virtual one
    }
    std::uint32_t ReadFile(FileHandle, void*, std::uint32_t, std::uint32_t* countRead, void*) override {
        ++calls;
        *countRead = 0;
        return 1;
    }
    std::uint32_t SetFilePointer(FileHandle, std::int32_t, std::int32_t*, std::uint32_t) override {
        ++calls;
        return 0;
    }
    std::uint32_t GetFileType(FileHandle) override {
        ++calls;
        return kFileTypeDisk;
    }
    std::uint32_t CloseHandle(FileHandle) override {
        ++calls;
        return 1;
    }
};

std::string FileName(int reader, int file) {
    return "data\\r" + std::to_string(reader) + "_" + std::to_string(file) + ".txt";
}

std::string Contents(const std::string& pack, const std::string& name) {
    std::string text;
    while (text.size() < 300) {
        text += pack + ":" + name + ";";
    }
    return text;
}

// Two packs holding the same names with different bytes; read-only once built, so any thread may use it.
struct TwoPacks final : PackSource {
    std::map<std::string, std::vector<DirectoryRecord>> directories;
    TwoPacks() {
        for (const std::string pack : {"a.pak", "b.pak"}) {
            for (int r = 0; r < kReaders; ++r) {
                for (int f = 0; f < kFilesPerReader; ++f) {
                    const std::string name = LowerName(FileName(r, f));
                    const auto size = static_cast<std::uint32_t>(Contents(pack, name).size());
                    directories[pack].push_back({size, size, 0, name});
                }
            }
            const std::string shared = LowerName(kSharedName);
            const auto size = static_cast<std::uint32_t>(Contents(pack, shared).size());
            directories[pack].push_back({size, size, 0, shared});
        }
    }
    MountStatus ReadDirectory(const std::string& path, std::vector<DirectoryRecord>& records) override {
        auto it = directories.find(path);
        if (it == directories.end()) {
            return MountStatus::CannotOpen;
        }
        records = it->second;
        return MountStatus::Ok;
    }
    bool LoadEntry(const std::string& path, const DirectoryRecord& record,
                   std::vector<std::uint8_t>& data) override {
        const std::string text = Contents(path, record.name);
        data.assign(text.begin(), text.end());
        return true;
    }
};

struct SilentDisplay final : ErrorDisplay {
    void ShowPackError(const std::string&) override {}
};

TEST(VirtualFilesThreads, FileCallsOnManyThreadsWhileTheEngineMountsAndRemoves) {
    CountingRealFiles real;
    TwoPacks packs;
    SilentDisplay display;
    VirtualFileSystem vfs(real, packs, display);
    ASSERT_EQ(vfs.InsertPack("a.pak"), 0u);

    std::atomic<bool> stop{false};
    std::atomic<int> packedReads{0};
    std::vector<std::string> failures(kReaders);
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&, r] {
            for (int i = 0; !stop || i < 200; ++i) {
                // Every reader also has the one shared file open across its own file's read: streams of the
                // same entry on several threads at once, each with its own position over bytes loaded once.
                const FileHandle shared = vfs.CreateFileA(kSharedName, 0, 0, nullptr, 3, 0, 0);
                std::string sharedText(400, '\0');
                std::uint32_t sharedGot = 0;
                if (shared != 0x20000) {
                    vfs.GetFileType(shared);
                    vfs.ReadFile(shared, sharedText.data(), 100, &sharedGot, nullptr);
                }
                const std::string name = FileName(r, i % kFilesPerReader);
                const FileHandle h = vfs.CreateFileA(name.c_str(), 0, 0, nullptr, 3, 0, 0);
                if (h == 0x20000) { // not mounted at this moment: the real functions answer
                    std::uint32_t got = 1;
                    vfs.ReadFile(h, nullptr, 0, &got, nullptr);
                    vfs.CloseHandle(h);
                    vfs.CloseHandle(shared);
                    continue;
                }
                vfs.GetFileType(h);
                std::string text(400, '\0');
                std::uint32_t got = 0;
                vfs.ReadFile(h, text.data(), 400, &got, nullptr);
                text.resize(got);
                vfs.SetFilePointer(h, 0, nullptr, 0);
                vfs.CloseHandle(h);
                if (shared != 0x20000) {
                    std::uint32_t rest = 0;
                    vfs.ReadFile(shared, sharedText.data() + sharedGot, 300, &rest, nullptr);
                    sharedText.resize(sharedGot + rest);
                    vfs.CloseHandle(shared);
                    const std::string sharedLower = LowerName(kSharedName);
                    if (sharedText != Contents("a.pak", sharedLower) &&
                        sharedText != Contents("b.pak", sharedLower)) {
                        failures[r] = std::string(kSharedName) + " read as \"" + sharedText + "\"";
                        return;
                    }
                }
                // Plain calls on real handles in between, below and above the virtual range's start.
                vfs.GetFileType(4);
                vfs.SetFilePointer(0x30000, 0, nullptr, 0);
                const std::string lower = LowerName(name);
                if (text != Contents("a.pak", lower) && text != Contents("b.pak", lower)) {
                    failures[r] = name + " read as \"" + text + "\"";
                    return;
                }
                ++packedReads;
            }
        });
    }
    // The engine thread: mount the other pack, remove the older one, again and again.
    std::uint32_t older = 0;
    for (int round = 0; round < 60; ++round) {
        const std::uint32_t newer = vfs.InsertPack(round % 2 == 0 ? "b.pak" : "a.pak");
        ASSERT_EQ(newer, static_cast<std::uint32_t>(round + 1));
        vfs.RemovePack(older);
        older = newer;
        std::this_thread::yield();
    }
    stop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    for (const std::string& failure : failures) {
        EXPECT_EQ(failure, "");
    }
    EXPECT_GT(packedReads.load(), 0);
    EXPECT_EQ(vfs.EntryCount(), static_cast<std::size_t>(kReaders * kFilesPerReader + 1));
}

// One stream's first two loads at once: the first to reach the pack succeeds, but only after the second has
// reached it too; the second fails, but only after the first has finished.
struct RacingLoads final : PackSource {
    static constexpr char kName[] = "data\\race.txt";
    const std::string text = "loaded once, by whichever read came first";
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    int finishedReads = 0; // set by the test's threads

    MountStatus ReadDirectory(const std::string&, std::vector<DirectoryRecord>& records) override {
        const auto size = static_cast<std::uint32_t>(text.size());
        records.push_back({size, size, 0, kName});
        return MountStatus::Ok;
    }
    bool LoadEntry(const std::string&, const DirectoryRecord&, std::vector<std::uint8_t>& data) override {
        std::unique_lock lock(mutex);
        const bool first = ++entered == 1;
        changed.notify_all();
        // Bounded waits: a library that never lets both loads in at once must not hang the test.
        if (first) {
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered == 2; });
            data.assign(text.begin(), text.end());
            return true;
        }
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return finishedReads == 1; });
        return false;
    }
};

struct RecordingDisplay final : ErrorDisplay {
    std::atomic<int> shown{0};
    void ShowPackError(const std::string&) override { ++shown; }
};

TEST(VirtualFilesThreads, TwoFirstReadsOfOneStreamEndWithTheLoadThatSucceeded) {
    CountingRealFiles real;
    RacingLoads packs;
    RecordingDisplay display;
    VirtualFileSystem vfs(real, packs, display);
    ASSERT_EQ(vfs.InsertPack("race.pak"), 0u);
    const FileHandle handle = vfs.CreateFileA(RacingLoads::kName, 0, 0, nullptr, 3, 0, 0);
    std::vector<std::string> reads(2);
    std::vector<std::thread> threads;
    for (std::string& read : reads) {
        threads.emplace_back([&] {
            // The engine's first read of a file: a read before any type query loads the data.
            std::string bytes(8, '\0');
            std::uint32_t got = 0;
            if (vfs.ReadFile(handle, bytes.data(), 8, &got, nullptr)) {
                read = bytes.substr(0, got);
            }
            const std::lock_guard lock(packs.mutex);
            ++packs.finishedReads;
            packs.changed.notify_all();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(packs.entered, 2) << "the two loads did not overlap";
    // Each read took 8 bytes of the one shared position, in some order.
    EXPECT_EQ(reads[0].size() + reads[1].size(), 16u);
    std::string rest(64, '\0');
    std::uint32_t got = 0;
    ASSERT_TRUE(vfs.ReadFile(handle, rest.data(), 64, &got, nullptr));
    rest.resize(got);
    EXPECT_EQ(rest, packs.text.substr(16));
    EXPECT_EQ(display.shown, 0);
}

} // namespace
} // namespace packvfs
