// Open cost of the virtual-file layer with 10 and with 10,000 mounted entries (a request is matched through
// the suffix index, so the two should cost about the same), open+read of a packed file against the same
// file through the real (POSIX) functions, listing a packed folder of 10 and of 10,000 names, and the mount
// of a real pack file of 20,000 compressed entries. Prints the ratios after the usual table.
#include "packvfs/format/pack_writer.h"
#include "packvfs/format/tests/test_support.h"
#include "packvfs/vfs/folder_index.h"
#include "packvfs/vfs/tests/file_calls_only.h"
#include "packvfs/vfs/virtual_files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace packvfs;

// Real functions over POSIX descriptors (handles are descriptor + 1, so 0 stays "none").
struct PosixFiles final : testing::FileCallsOnly {
    FileHandle CreateFileA(const char* name, std::uint32_t, std::uint32_t, void*, std::uint32_t,
                           std::uint32_t, FileHandle) override {
        const int fd = ::open(name, O_RDONLY);
        return fd < 0 ? 0xFFFFFFFF : static_cast<FileHandle>(fd + 1);
    }
    std::uint32_t ReadFile(FileHandle h, void* buffer, std::uint32_t count, std::uint32_t* countRead,
                           void*) override {
        const ssize_t n = ::read(static_cast<int>(h) - 1, buffer, count);
        *countRead = n < 0 ? 0 : static_cast<std::uint32_t>(n);
        return n >= 0;
    }
    std::uint32_t SetFilePointer(FileHandle h, std::int32_t distance, std::int32_t*,
                                 std::uint32_t method) override {
        return static_cast<std::uint32_t>(
            ::lseek(static_cast<int>(h) - 1, distance, static_cast<int>(method)));
    }
    std::uint32_t GetFileType(FileHandle) override { return kFileTypeDisk; }
    std::uint32_t CloseHandle(FileHandle h) override { return ::close(static_cast<int>(h) - 1) == 0; }
};

// Directories of n entries spread over folders; only names matter for the lookup.
struct SyntheticPacks final : PackSource {
    std::size_t count = 0;
    MountStatus ReadDirectory(const std::string&, std::vector<DirectoryRecord>& records) override {
        for (std::size_t i = 0; i < count; ++i) {
            records.push_back(
                {16, 16, static_cast<std::uint32_t>(16 * i),
                 "data\\level" + std::to_string(i % 37) + "\\texture_" + std::to_string(i) + ".png"});
        }
        return MountStatus::Ok;
    }
    bool LoadEntry(const std::string&, const DirectoryRecord&, std::vector<std::uint8_t>& data) override {
        data.assign(16, 0);
        return true;
    }
};

struct NoDisplay final : ErrorDisplay {
    void ShowPackError(const std::string&) override {}
};

void BM_OpenPacked(benchmark::State& state) {
    PosixFiles real;
    SyntheticPacks packs;
    NoDisplay display;
    packs.count = static_cast<std::size_t>(state.range(0));
    VirtualFileSystem vfs(real, packs, display);
    vfs.InsertPack("synthetic.pak");
    const std::string request = "C:\\Games\\Frostvale\\Data\\Level" + std::to_string((packs.count - 1) % 37) +
                                "\\Texture_" + std::to_string(packs.count - 1) + ".PNG";
    for (auto _ : state) {
        const FileHandle h = vfs.CreateFileA(request.c_str(), 0, 0, nullptr, 3, 0, 0);
        benchmark::DoNotOptimize(h);
        vfs.CloseHandle(h);
    }
}
BENCHMARK(BM_OpenPacked)->Arg(10)->Arg(10000);

void BM_OpenUnpacked(benchmark::State& state) {
    struct CountingFiles final : testing::FileCallsOnly { // the real open itself is left out of this figure
        FileHandle CreateFileA(const char*, std::uint32_t, std::uint32_t, void*, std::uint32_t, std::uint32_t,
                               FileHandle) override {
            return 7;
        }
        std::uint32_t ReadFile(FileHandle, void*, std::uint32_t, std::uint32_t*, void*) override { return 0; }
        std::uint32_t SetFilePointer(FileHandle, std::int32_t, std::int32_t*, std::uint32_t) override {
            return 0;
        }
        std::uint32_t GetFileType(FileHandle) override { return 0; }
        std::uint32_t CloseHandle(FileHandle) override { return 1; }
    } real;
    SyntheticPacks packs;
    NoDisplay display;
    packs.count = static_cast<std::size_t>(state.range(0));
    VirtualFileSystem vfs(real, packs, display);
    vfs.InsertPack("synthetic.pak");
    const std::string request = "C:\\Games\\Frostvale\\Data\\Level3\\texture_missing.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(vfs.CreateFileA(request.c_str(), 0, 0, nullptr, 3, 0, 0));
    }
}
BENCHMARK(BM_OpenUnpacked)->Arg(10)->Arg(10000);

// A folder of n packed names among 20,000 mounted ones (the rest in 20 other folders), listed whole as the
// runtime lists it: first, every next, close. The time goes with the folder's size, not the mount's.
struct FolderPacks final : PackSource {
    std::size_t folderSize = 0;
    MountStatus ReadDirectory(const std::string&, std::vector<DirectoryRecord>& records) override {
        for (std::size_t i = 0; i < 20000; ++i) {
            const std::string folder = i < folderSize ? "big" : "other" + std::to_string(i % 20);
            records.push_back({16, 16, static_cast<std::uint32_t>(16 * i),
                               "data\\" + folder + "\\texture_" + std::to_string(i) + ".png"});
        }
        return MountStatus::Ok;
    }
    bool LoadEntry(const std::string&, const DirectoryRecord&, std::vector<std::uint8_t>& data) override {
        data.assign(16, 0);
        return true;
    }
};

void BM_ListPackedFolder(benchmark::State& state) {
    PosixFiles real; // no such folder on disk: the listing is the packs' alone
    FolderPacks packs;
    NoDisplay display;
    packs.folderSize = static_cast<std::size_t>(state.range(0));
    VirtualFileSystem vfs(real, packs, display);
    vfs.InsertPack("folders.pak");
    FindData found{};
    std::size_t names = 0;
    for (auto _ : state) {
        const FileHandle h = vfs.FindFirstFileA("C:\\Games\\Frostvale\\Data\\Big\\*", &found);
        names = 1;
        while (vfs.FindNextFileA(h, &found)) {
            ++names;
        }
        vfs.FindClose(h);
    }
    if (names != packs.folderSize + 2) { // with "." and ".."
        state.SkipWithError("the listing is incomplete");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names));
}
BENCHMARK(BM_ListPackedFolder)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The folder index's share of a mount: indexing the 20,000 names of the mount benchmark's pack.
void BM_FolderIndexOfAMount(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i) {
        names.push_back("many\\level" + std::to_string(i % 50) + "\\mesh_" + std::to_string(i) + ".b3d");
    }
    std::sort(names.begin(), names.end()); // a directory lists each folder's names together
    for (auto _ : state) {
        FolderIndex folders;
        for (std::size_t i = 0; i < names.size(); ++i) {
            folders.Add(names[i], static_cast<std::uint32_t>(i));
        }
        benchmark::DoNotOptimize(folders.IsFolder("many\\level7"));
    }
}
BENCHMARK(BM_FolderIndexOfAMount)->Unit(benchmark::kMillisecond);

// One 64 KB file, packed at level 9 into a real pack file, and also written plainly next to it.
struct FileOutput final : PackOutput {
    std::FILE* file;
    explicit FileOutput(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}
    ~FileOutput() override { std::fclose(file); }
    bool Write(std::span<const std::uint8_t> bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    bool IsOutputFile(const std::string&) override { return false; }
};

const std::string kDir = "/tmp/bench_vfs_" + std::to_string(::getpid());
constexpr int kMountEntries = 20000;

// A pack of kMountEntries small compressed files in 50 folders, as a large game's data folder might be.
void PrepareMountPack() {
    packvfs::testing::FakeFileSystem tree;
    const std::string top = kDir + "/many";
    tree.AddFolder(top);
    for (int folder = 0; folder < 50; ++folder) {
        tree.AddFolder(top + "/level" + std::to_string(folder));
    }
    for (int i = 0; i < kMountEntries; ++i) {
        tree.AddFile(top + "/level" + std::to_string(i % 50) + "/mesh_" + std::to_string(i) + ".b3d",
                     packvfs::testing::Compressible(200 + i % 300, static_cast<char>('a' + i % 20)));
    }
    FileOutput out(kDir + "/many.pak");
    PackWriterOptions options;
    options.level = 9;
    options.jobs = 2;
    WritePack(tree, top + "/", out, options);
}

void PrepareFiles() {
    std::vector<std::uint8_t> bytes(64 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>("frost valley lantern "[i % 21] + (i / 997) % 3);
    }
    ::mkdir(kDir.c_str(), 0755);
    packvfs::testing::FakeFileSystem tree;
    tree.AddFolder(kDir + "/data");
    tree.AddFile(kDir + "/data/level.dat", bytes);
    {
        FileOutput out(kDir + "/data.pak");
        PackWriterOptions options;
        options.level = 9;
        WritePack(tree, kDir + "/data/", out, options);
    }
    FileOutput plain(kDir + "/level.dat");
    plain.Write(bytes);
}

std::uint32_t ReadThrough(auto& files, const char* name) {
    const FileHandle h = files.CreateFileA(name, 0, 0, nullptr, 3, 0, 0);
    files.GetFileType(h);
    static std::vector<std::uint8_t> buffer(64 * 1024);
    std::uint32_t total = 0, got = 0;
    do {
        files.ReadFile(h, buffer.data(), 4096, &got, nullptr);
        total += got;
    } while (got != 0);
    files.CloseHandle(h);
    return total;
}

void BM_OpenReadPacked(benchmark::State& state) {
    PosixFiles real;
    FilePackSource packs{std::string(DirectoryKey())};
    NoDisplay display;
    VirtualFileSystem vfs(real, packs, display);
    if (vfs.InsertPack((kDir + "/data.pak").c_str()) != 0) {
        state.SkipWithError("pack not mounted");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadThrough(vfs, "game\\data\\level.dat"));
    }
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_OpenReadPacked);

void BM_OpenReadReal(benchmark::State& state) {
    PosixFiles real;
    const std::string path = kDir + "/level.dat";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadThrough(real, path.c_str()));
    }
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_OpenReadReal);

// What PACK_InsertPackFileToVFS costs for a large pack: open, trailer, directory, tables and index.
void BM_MountPack(benchmark::State& state) {
    PosixFiles real;
    FilePackSource packs{std::string(DirectoryKey())};
    NoDisplay display;
    const std::string path = kDir + "/many.pak";
    for (auto _ : state) {
        auto vfs = std::make_unique<VirtualFileSystem>(real, packs, display);
        if (vfs->InsertPack(path.c_str()) != 0 || vfs->EntryCount() != kMountEntries) {
            state.SkipWithError("pack not mounted");
            return;
        }
        state.PauseTiming(); // tearing the tables down is not part of a mount
        vfs.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MountPack)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            nanoseconds[run.benchmark_name()] =
                run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatio(const RatioReporter& r, const char* what, const std::string& a, const std::string& b) {
    const auto ia = r.nanoseconds.find(a), ib = r.nanoseconds.find(b);
    if (ia != r.nanoseconds.end() && ib != r.nanoseconds.end()) {
        std::printf("%s: %.1f ns vs %.1f ns, ratio %.2f\n", what, ia->second, ib->second,
                    ia->second / ib->second);
    }
}

} // namespace

int main(int argc, char** argv) {
    PrepareFiles();
    PrepareMountPack();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatio(reporter, "open of a packed name, 10000 vs 10 entries (goal <= 1.5)", "BM_OpenPacked/10000",
               "BM_OpenPacked/10");
    PrintRatio(reporter, "open of an unpacked name, 10000 vs 10 entries (goal <= 1.5)",
               "BM_OpenUnpacked/10000", "BM_OpenUnpacked/10");
    PrintRatio(reporter, "open+read 64 KB, packed vs real", "BM_OpenReadPacked", "BM_OpenReadReal");
    PrintRatio(reporter, "listing a packed folder of 10000 vs 10 names, 20000 mounted (about 1000: its size)",
               "BM_ListPackedFolder/10000", "BM_ListPackedFolder/10");
    std::remove((kDir + "/data.pak").c_str());
    std::remove((kDir + "/level.dat").c_str());
    std::remove((kDir + "/many.pak").c_str());
    ::rmdir(kDir.c_str());
    benchmark::Shutdown();
    return 0;
}
