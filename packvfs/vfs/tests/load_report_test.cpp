// The load report: its lines read back as the records written, the writer keeps every thread's records whole
// and in order while several threads add at once, and the tables answer which pack serves a handle or name.
#include "packvfs/vfs/load_report.h"
#include "packvfs/vfs/load_report_writer.h"
#include "packvfs/vfs/tests/vfs_fakes.h"
#include "packvfs/vfs/virtual_files.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace packvfs {
namespace {

LoadRecord Record(LoadCall call, std::int32_t servedBy, std::string name, std::uint32_t handle = 0) {
    LoadRecord record;
    record.call = call;
    record.servedBy = servedBy;
    record.name = std::move(name);
    record.handle = handle;
    return record;
}

TEST(LoadReportText, RecordsReadBackAsWritten) {
    std::vector<LoadRecord> records;
    LoadRecord open = Record(LoadCall::CreateFileA, 3, "C:\\Game\\Data Files\\pic.bmp", 65537);
    open.startNs = 18446744073709551615ull;
    open.tookNs = 1234;
    open.detail = 'r';
    open.bytes = 4096;
    records.push_back(open);
    LoadRecord seek = Record(LoadCall::SetFilePointer, kServedByDisk, "levels/one.txt", 0x1230);
    seek.detail = '2';
    seek.asked = -8;
    seek.bytes = 92;
    records.push_back(seek);
    LoadRecord missing = Record(LoadCall::CreateFileA, kServedByDisk, "missing.txt", 0xFFFFFFFF);
    missing.ok = false;
    records.push_back(missing);
    records.push_back(Record(LoadCall::FindFirstFileA, kServedByPacks, "media\\*", 65541));
    records.push_back(Record(LoadCall::XFileLoad, 0, "meshes\\arm.x"));
    records.push_back(Record(LoadCall::CloseHandle, kServedByDisk, "", 0x1230)); // a name may be empty

    std::string text(kLoadReportHeader);
    for (const LoadRecord& record : records) {
        AppendLoadRecord(record, text);
    }
    std::istringstream in(text);
    LoadReport report;
    std::string error;
    ASSERT_TRUE(ReadLoadReport(in, report, error)) << error;
    EXPECT_EQ(report.records, records);
}

TEST(LoadReportText, BreaksInsideANameKeepTheLineWhole) {
    std::string text;
    AppendLoadRecord(Record(LoadCall::CreateFileA, kServedByDisk, "a\tb\nc\r.txt"), text);
    ASSERT_EQ(text.find('\n'), text.size() - 1);
    LoadRecord back;
    ASSERT_TRUE(ParseLoadRecord(std::string_view(text).substr(0, text.size() - 1), back));
    EXPECT_EQ(back.name, "a b c .txt");
}

TEST(LoadReportText, LinesThatAreNoRecordAreRefused) {
    const char* const kBad[] = {
        "",
        "1\t2\tOpenFile\tdisk\tok\t-\t0\t0\t0\tname",    // unknown call
        "1\t2\tReadFile\tpack -1\tok\t-\t0\t0\t0\tname", // no such pack
        "1\t2\tReadFile\tpack\tok\t-\t0\t0\t0\tname",    // pack without index
        "1\t2\tReadFile\tdisk\tmaybe\t-\t0\t0\t0\tname", // unknown result
        "1\t2\tReadFile\tdisk\tok\trw\t0\t0\t0\tname",   // detail of two letters
        "x\t2\tReadFile\tdisk\tok\t-\t0\t0\t0\tname",    // time not a number
        "1\t2\tReadFile\tdisk\tok\t-\t0\t0\t-5\tname",   // negative handle
        "1\t2\tReadFile\tdisk\tok\t-\t0\t0",             // columns missing
    };
    for (const char* line : kBad) {
        LoadRecord record;
        EXPECT_FALSE(ParseLoadRecord(line, record)) << line;
    }
    std::istringstream in(std::string(kLoadReportHeader) + "1\t2\tReadFile\tdisk\tok\t-\t0\t0\t7\tok.txt\n" +
                          "garbage\n");
    LoadReport report;
    std::string error;
    EXPECT_FALSE(ReadLoadReport(in, report, error));
    EXPECT_EQ(error, "line 4 is no load record");
}

// The report's text, kept outside the writer, which owns (and ends with) its sink.
struct WrittenText {
    std::mutex mutex;
    std::string text;
};

struct StringSink final : ReportSink {
    explicit StringSink(WrittenText& written) : written_(written) {}
    void Write(std::string_view text) override {
        const std::lock_guard lock(written_.mutex);
        written_.text += text;
    }
    WrittenText& written_;
};

LoadReport Parsed(const std::string& text) {
    std::istringstream in(text);
    LoadReport report;
    std::string error;
    EXPECT_TRUE(ReadLoadReport(in, report, error)) << error;
    return report;
}

// Several threads open, read and close files of their own at once; every record reaches the report, each
// thread's in its order, and reads and closes carry the name their handle was opened with.
TEST(LoadReportWriter, ManyThreadsKeepTheirOrderAndNames) {
    constexpr int kThreads = 4;
    constexpr int kFilesPerThread = 300; // several batches of every size
    WrittenText sink;
    {
        LoadReportWriter writer(std::make_unique<StringSink>(sink));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&writer, t] {
                for (int f = 0; f < kFilesPerThread; ++f) {
                    const std::uint32_t handle = 0x10000 * (t + 1) + 4 * f;
                    const std::string name = "t" + std::to_string(t) + "\\f" + std::to_string(f) + ".dat";
                    LoadRecord open = Record(LoadCall::CreateFileA, kServedByDisk, name, handle);
                    open.startNs = writer.Now();
                    writer.Add(std::move(open));
                    LoadRecord read = Record(LoadCall::ReadFile, kServedByDisk, "", handle);
                    read.bytes = static_cast<std::uint64_t>(f);
                    writer.Add(std::move(read));
                    writer.Add(Record(LoadCall::CloseHandle, kServedByDisk, "", handle));
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    } // the writer's end writes everything added

    const LoadReport report = Parsed(sink.text);
    ASSERT_EQ(report.records.size(), static_cast<std::size_t>(kThreads * kFilesPerThread * 3));
    std::map<std::uint32_t, int> nextStep; // per thread (handle's high word): 3 * file + call
    std::map<std::uint32_t, std::uint64_t> lastStart;
    for (const LoadRecord& record : report.records) {
        const std::uint32_t thread = record.handle >> 16;
        const int file = static_cast<int>((record.handle & 0xFFFF) / 4);
        const int step = nextStep[thread]++;
        ASSERT_EQ(step / 3, file) << record.name;
        constexpr LoadCall kSteps[] = {LoadCall::CreateFileA, LoadCall::ReadFile, LoadCall::CloseHandle};
        ASSERT_EQ(record.call, kSteps[step % 3]);
        EXPECT_EQ(record.name, "t" + std::to_string(thread - 1) + "\\f" + std::to_string(file) + ".dat");
        if (record.call == LoadCall::ReadFile) {
            EXPECT_EQ(record.bytes, static_cast<std::uint64_t>(file));
        }
        if (record.call == LoadCall::CreateFileA) {
            EXPECT_GE(record.startNs, lastStart[thread]);
            lastStart[thread] = record.startNs;
        }
    }
}

// A handle that a failed open gave, or one closed and given again, never lends a stale name.
TEST(LoadReportWriter, NamesFollowTheHandleOnlyWhileItIsOpen) {
    WrittenText sink;
    LoadReportWriter writer(std::make_unique<StringSink>(sink));
    writer.Add(Record(LoadCall::CreateFileA, 0, "first.txt", 65537));
    writer.Add(Record(LoadCall::CloseHandle, 0, "", 65537));
    writer.Add(Record(LoadCall::ReadFile, kServedByDisk, "", 65537)); // after the close: no name
    LoadRecord failed = Record(LoadCall::CreateFileA, kServedByDisk, "missing.txt", 0xFFFFFFFF);
    failed.ok = false;
    writer.Add(std::move(failed));
    writer.Add(Record(LoadCall::ReadFile, kServedByDisk, "", 0xFFFFFFFF));
    writer.Add(Record(LoadCall::FindFirstFileA, kServedByPacks, "media\\*", 65541));
    writer.Add(Record(LoadCall::FindNextFileA, kServedByPacks, "", 65541));
    writer.Close();
    writer.Add(Record(LoadCall::CreateFileA, kServedByDisk, "after.txt", 9)); // dropped

    const LoadReport report = Parsed(sink.text);
    ASSERT_EQ(report.records.size(), 7u);
    EXPECT_EQ(report.records[1].name, "first.txt");
    EXPECT_EQ(report.records[2].name, "");
    EXPECT_EQ(report.records[4].name, "");
    EXPECT_EQ(report.records[6].name, "media\\*");
}

// A process that ends calls WritePendingNow: what was added reaches the sink at once, without Close.
TEST(LoadReportWriter, PendingRecordsAreWrittenAtProcessEnd) {
    WrittenText sink;
    LoadReportWriter writer(std::make_unique<StringSink>(sink));
    writer.Add(Record(LoadCall::CreateFileA, 1, "a.txt", 65537));
    writer.Add(Record(LoadCall::GetFileType, 1, "", 65537));
    writer.WritePendingNow();
    {
        const std::lock_guard lock(sink.mutex);
        const LoadReport report = Parsed(sink.text);
        ASSERT_EQ(report.records.size(), 2u);
        EXPECT_EQ(report.records[1].name, "a.txt");
    }
    writer.Add(Record(LoadCall::CloseHandle, 1, "", 65537)); // the report has ended
    writer.Close();
    EXPECT_EQ(Parsed(sink.text).records.size(), 2u);
}

TEST(PackServing, HandlesAndNamesNameTheirPack) {
    testing::RecordingRealFiles real;
    testing::MemoryPacks packs;
    testing::RecordingDisplay display;
    packs.packs["a.pak"] = {{"data\\shared.txt", {1, 2, 3}}, {"data\\only_a.txt", {4}}};
    packs.packs["b.pak"] = {{"data\\shared.txt", {5, 6}}, {"media\\sub\\only_b.bmp", {7, 8, 9, 10}}};
    VirtualFileSystem vfs(real, packs, display);
    ASSERT_EQ(vfs.InsertPack("a.pak"), 0u);
    ASSERT_EQ(vfs.InsertPack("b.pak"), 1u);

    struct Case {
        const char* name;
        std::int32_t pack;
        std::uint32_t size;
    };
    const Case kNames[] = {
        {"C:\\Game\\DATA\\shared.txt", 0, 3}, // the first-mounted pack wins
        {"media/sub/only_b.bmp", 1, 4},
        {"game\\media\\SUB", 1, 0}, // a packed folder
        {"media\\sub\\missing.bmp", kServingNone, 0},
        {nullptr, kServingNone, 0},
    };
    for (const Case& c : kNames) {
        const PackServing served = vfs.ServingName(c.name);
        EXPECT_EQ(served.pack, c.pack) << (c.name ? c.name : "null");
        EXPECT_EQ(served.size, c.size) << (c.name ? c.name : "null");
    }

    const FileHandle handle = vfs.CreateFileA("x\\media\\sub\\only_b.bmp", 0, 0, nullptr, 3, 0, 0);
    EXPECT_EQ(vfs.ServingHandle(handle).pack, 1);
    EXPECT_EQ(vfs.ServingHandle(handle).size, 4u);
    FindData found{};
    const FileHandle listing = vfs.FindFirstFileA("media\\*", &found);
    EXPECT_EQ(vfs.ServingHandle(listing).pack, kServingListing);
    vfs.CloseHandle(handle);
    EXPECT_EQ(vfs.ServingHandle(handle).pack, kServingNone);
    EXPECT_EQ(vfs.ServingHandle(0x1230).pack, kServingNone); // a real handle
}

} // namespace
} // namespace packvfs
