// The load report in a process of its own (a library that reports stays loaded until the process ends): with
// PACKVFS_LOAD_REPORT set before packvfs.dll loads, the stand-in runtime's file calls read exactly what they
// read without it, keep their last-error codes, and each reaches the report with its pack, name and bytes.
#include "packvfs/packvfs.h"
#include "packvfs/vfs/load_report.h"
#include "tests/support/win32/library_calls.h"
#include "tests/support/win32/test_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps each "\r\n" as two bytes, so the bytes on disk match the string's size.
    std::ofstream(path, std::ios::binary) << text;
}

// The report as written so far, once it holds a record naming `last`; the writer writes a few times a second.
packvfs::LoadReport ReportOnceItNames(const std::string& path, const std::string& last) {
    packvfs::LoadReport report;
    // The report is polled up to 200 times, 100 ms apart, which is about 20 seconds. If it runs
    // out, the failure is recorded and an empty report is returned.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The raw text is searched first, so the report is parsed only once it holds the wanted
        // name.
        if (text.str().find(last) != std::string::npos) {
            std::string error;
            EXPECT_TRUE(packvfs::ReadLoadReport(text, report, error)) << error;
            return report;
        }
        Sleep(100);
    }
    ADD_FAILURE() << "the report never named " << last;
    return report;
}

const packvfs::LoadRecord* Find(const packvfs::LoadReport& report, packvfs::LoadCall call,
                                const std::string& name) {
    // Gives the first record with this call and name, or nullptr if there is none.
    for (const auto& record : report.records) {
        if (record.call == call && record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

TEST(LoadReportHost, CallsReadAsBeforeAndReachTheReport) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string reportPath = std::string(temp) + "packvfs_load_report_host_test.report";
    // Set before either LoadLibraryA call, so the variable is already in place when packvfs.dll
    // loads.
    ASSERT_TRUE(SetEnvironmentVariableA("PACKVFS_LOAD_REPORT", reportPath.c_str()));

    HMODULE runtime = LoadLibraryA("runtime.dll");
    ASSERT_NE(runtime, nullptr);
    HMODULE library = LoadLibraryA("packvfs.dll");
    ASSERT_NE(library, nullptr);
    const auto create =
        test_support::ExportOf<packvfs::CreatePackFileFunction>(library, packvfs::kCreatePackFileName);
    const auto insert =
        test_support::ExportOf<packvfs::InsertPackFileFunction>(library, packvfs::kInsertPackFileName);
    const auto open = test_support::ExportOf<HANDLE (*)(const char*)>(runtime, "Runtime_Open");
    const auto type = test_support::ExportOf<DWORD (*)(HANDLE)>(runtime, "Runtime_Type");
    const auto read = test_support::ExportOf<BOOL (*)(HANDLE, void*, DWORD, DWORD*)>(runtime, "Runtime_Read");
    const auto seek = test_support::ExportOf<DWORD (*)(HANDLE, LONG, DWORD)>(runtime, "Runtime_Seek");
    const auto close = test_support::ExportOf<BOOL (*)(HANDLE)>(runtime, "Runtime_Close");
    ASSERT_TRUE(create && insert && open && type && read && seek && close);

    const test_support::TempFolder folder("packvfs-load-report");
    std::string text;
    // The string grows until it is at least 5000 bytes. Each line carries the length so far, so no
    // two lines are the same.
    while (text.size() < 5000) {
        text += "frost on the lake, line " + std::to_string(text.size()) + "\r\n";
    }
    CreateDirectoryA((folder.Path() + "Data").c_str(), nullptr);
    WriteText(folder.Path() + "Data\\A.txt", text);
    WriteText(folder.Path() + "loose.txt", "on the disk");
    const std::string pack = folder.Path() + "data.pak";
    // Its result is not checked; a bad pack shows up in the insert that follows.
    create(pack.c_str(), (folder.Path() + "Data").c_str(), 9, 0);
    ASSERT_EQ(insert(pack.c_str()), 0u);

    // A packed file and a loose one, read through the runtime's slots as without a report.
    const std::string packedName = "C:\\Game\\DATA\\a.txt";
    // No such folder exists on disk, and "DATA" differs in case from the packed folder, so only
    // the pack can answer this open.
    HANDLE packed = open(packedName.c_str());
    ASSERT_NE(packed, INVALID_HANDLE_VALUE);
    // 1 is FILE_TYPE_DISK.
    EXPECT_EQ(type(packed), 1u);
    // A seek to the end returns the new position, which equals the file's length.
    EXPECT_EQ(seek(packed, 0, FILE_END), text.size());
    EXPECT_EQ(seek(packed, 0, FILE_BEGIN), 0u);
    // The buffer is 10 bytes larger than the file, so the read asks for more than there is.
    // `count` is the amount actually delivered, and the report's asked field must show text.size()
    // + 10.
    std::string got(text.size() + 10, '\0');
    DWORD count = 0;
    EXPECT_TRUE(read(packed, got.data(), static_cast<DWORD>(got.size()), &count));
    got.resize(count);
    EXPECT_EQ(got, text);
    EXPECT_TRUE(close(packed));

    const std::string looseName = folder.Path() + "loose.txt";
    HANDLE loose = open(looseName.c_str());
    ASSERT_NE(loose, INVALID_HANDLE_VALUE);
    char looseText[32] = {};
    // 32 bytes is more than the 11-byte file, so one read takes all of it.
    EXPECT_TRUE(read(loose, looseText, sizeof looseText, &count));
    EXPECT_EQ(std::string(looseText, count), "on the disk");
    EXPECT_TRUE(close(loose));

    // A failed open keeps the real function's error code.
    SetLastError(0);
    const std::string missingName = folder.Path() + "missing.txt";
    EXPECT_EQ(open(missingName.c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // The open of missing.txt is the last call made, so waiting for its name waits for all the
    // earlier records as well.
    const packvfs::LoadReport report = ReportOnceItNames(reportPath, "missing.txt");
    using packvfs::LoadCall;
    const auto* openPacked = Find(report, LoadCall::CreateFileA, packedName);
    ASSERT_NE(openPacked, nullptr);
    // Pack calls report servedBy 0, while loose files report kServedByDisk.
    EXPECT_EQ(openPacked->servedBy, 0);
    EXPECT_EQ(openPacked->detail, 'r');
    EXPECT_EQ(openPacked->bytes, text.size());
    const auto* readPacked = Find(report, LoadCall::ReadFile, packedName);
    ASSERT_NE(readPacked, nullptr); // named after the open of its handle
    EXPECT_EQ(readPacked->servedBy, 0);
    EXPECT_EQ(readPacked->asked, static_cast<std::int64_t>(text.size() + 10));
    EXPECT_EQ(readPacked->bytes, text.size());
    const auto* typePacked = Find(report, LoadCall::GetFileType, packedName);
    ASSERT_NE(typePacked, nullptr);
    EXPECT_EQ(typePacked->bytes, text.size());
    ASSERT_NE(Find(report, LoadCall::CloseHandle, packedName), nullptr);
    EXPECT_EQ(Find(report, LoadCall::CloseHandle, packedName)->servedBy, 0);

    const auto* readLoose = Find(report, LoadCall::ReadFile, looseName);
    ASSERT_NE(readLoose, nullptr);
    EXPECT_EQ(readLoose->servedBy, packvfs::kServedByDisk);
    // 11 is the length of "on the disk".
    EXPECT_EQ(readLoose->bytes, 11u);
    const auto* openMissing = Find(report, LoadCall::CreateFileA, missingName);
    ASSERT_NE(openMissing, nullptr);
    EXPECT_FALSE(openMissing->ok);
    EXPECT_EQ(openMissing->servedBy, packvfs::kServedByDisk);
    // In the order they were made.
    for (std::size_t i = 1; i < report.records.size(); ++i) {
        // Equal start times pass, so only a decrease counts as out of order.
        EXPECT_GE(report.records[i].startNs, report.records[i - 1].startNs);
    }
}

} // namespace
