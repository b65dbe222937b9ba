// The pack tool's summary of a load report, through the command line as a programmer runs it.
#include "tools/packtool/pack_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace packtool {
namespace {
namespace fs = std::filesystem;

// A game's start: a loose picture read twice (once as media/Sky.bmp, once made absolute against the current
// folder), a packed mesh opened three times under two spellings, settings written and read back, a missing
// file, a loose font and a loose .x mesh.
constexpr char kReport[] = "# packvfs load report 1\n"
                           "# start_ns\ttook_ns\tcall\tserved\tresult\tdetail\tasked\tbytes\thandle\tname\n"
                           "100\t5000\tCreateFileA\tdisk\tok\tr\t0\t0\t100\tmedia/Sky.bmp\n"
                           "200\t1000\tGetFileType\tdisk\tok\t-\t0\t0\t100\tmedia/Sky.bmp\n"
                           "300\t2000\tReadFile\tdisk\tok\t-\t4096\t4096\t100\tmedia/Sky.bmp\n"
                           "400\t2000\tReadFile\tdisk\tok\t-\t4096\t1000\t100\tmedia/Sky.bmp\n"
                           "500\t1000\tCloseHandle\tdisk\tok\t-\t0\t0\t100\tmedia/Sky.bmp\n"
                           "600\t3000\tCreateFileA\tpack 0\tok\tr\t0\t700\t65537\tlevels\\rock.3ds\n"
                           "700\t9000\tGetFileType\tpack 0\tok\t-\t0\t700\t65537\tlevels\\rock.3ds\n"
                           "800\t1000\tReadFile\tpack 0\tok\t-\t700\t700\t65537\tlevels\\rock.3ds\n"
                           "900\t1000\tCloseHandle\tpack 0\tok\t-\t0\t0\t65537\tlevels\\rock.3ds\n"
                           "1000\t4000\tCreateFileA\tdisk\tok\tr\t0\t0\t104\tC:\\Game\\MEDIA\\sky.bmp\n"
                           "1100\t2000\tReadFile\tdisk\tok\t-\t5096\t5096\t104\tMEDIA\\sky.bmp\n"
                           "1200\t1000\tCloseHandle\tdisk\tok\t-\t0\t0\t104\tMEDIA\\sky.bmp\n"
                           "1300\t6000\tCreateFileA\tdisk\tok\tw\t0\t0\t108\tsave.ini\n"
                           "1400\t1000\tWriteFile\tdisk\tok\t-\t12\t12\t108\tsave.ini\n"
                           "1500\t1000\tCloseHandle\tdisk\tok\t-\t0\t0\t108\tsave.ini\n"
                           "1600\t2000\tCreateFileA\tdisk\tok\tr\t0\t0\t108\tsave.ini\n"
                           "1700\t1000\tCloseHandle\tdisk\tok\t-\t0\t0\t108\tsave.ini\n"
                           "1800\t3000\tCreateFileA\tdisk\tfailed\tr\t0\t0\t4294967295\tmissing.txt\n"
                           "1900\t2000\tCreateFileA\tpack 0\tok\tr\t0\t700\t65541\tlevels/Rock.3ds\n"
                           "2000\t1000\tCloseHandle\tpack 0\tok\t-\t0\t0\t65541\tlevels/Rock.3ds\n"
                           "2100\t2000\tCreateFileA\tpack 0\tok\tr\t0\t700\t65545\tlevels\\rock.3ds\n"
                           "2200\t1000\tCloseHandle\tpack 0\tok\t-\t0\t0\t65545\tlevels\\rock.3ds\n"
                           "2300\t8000\tAddFontResourceA\tdisk\tok\t-\t0\t0\t0\tfonts\\Title.ttf\n"
                           "2400\t7000\tXFileLoad\tdisk\tok\t-\t0\t0\t0\tmeshes\\arm.x\n";

// Each test starts from a freshly written copy of kReport, which holds 2 header lines and 24
// records, so the report file is 26 lines long.
class ReportCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        path = fs::path(::testing::TempDir()) / "packtool_load_summary.report";
        // The file is written in binary mode so the records keep their bare "\n" line ends on
        // every platform.
        std::ofstream(path, std::ios::binary) << kReport;
    }
    void TearDown() override { fs::remove(path); }

    // On a wrong exit code, the error stream is printed with the failure. The two streams are
    // returned joined, so the searches in each test cover whatever the tool wrote to either
    // stream.
    std::string Run(const std::vector<std::string>& args, int expectedCode) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunPackTool(args, out, err), expectedCode) << err.str();
        return out.str() + err.str();
    }
    // The lines of a section, from its heading to the blank line after it.
    static std::string Section(const std::string& text, const std::string& heading) {
        // A heading that is not found gives "", so the EXPECT_EQ that follows fails and shows the
        // whole expected section.
        const std::size_t start = text.find(heading);
        if (start == std::string::npos) {
            return "";
        }
        // When no blank line follows the heading, the section runs to the end of the text.
        const std::size_t end = text.find("\n\n", start);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    fs::path path;
};

TEST_F(ReportCommand, ListsWhatToPackRepeatsTimesAndOrder) {
    // The 10192 bytes are the three ReadFile results on the two Sky handles: 4096 + 1000 + 5096.
    // The lower-case absolute open is expected to be counted as the same file as media/Sky.bmp.
    // save.ini is opened twice, but it also appears in neither list.
    const std::string text = Run({"report", path.string()}, kExitOk);

    // The file the program writes stays out of the list, and so do the missing and the packed ones.
    EXPECT_EQ(Section(text, "Read from the disk"),
              "Read from the disk, could be packed: 3 files, 10192 bytes read\n"
              "  media/Sky.bmp  (2 opens, 10192 bytes)\n"
              "  fonts\\Title.ttf  (1 open, 0 bytes)\n"
              "  meshes\\arm.x  (1 open, 0 bytes)");

    // The times are the sums of took_ns over every record of each file. For rock.3ds that is 3000
    // + 9000 + 1000 + 1000 + 2000 + 1000 + 2000 + 1000 = 20000 ns, which is 0.020 ms. For Sky it
    // is 11000 + 7000 = 18000 ns.
    EXPECT_EQ(Section(text, "Read more than once"),
              "Read more than once: 2 files\n"
              "  levels\\rock.3ds  3 opens, 700 bytes, 0.020 ms (pack 0)\n"
              "  media/Sky.bmp  2 opens, 10192 bytes, 0.018 ms (disk)");

    // The 24 records sum to 67000 ns, which prints as 0.067 ms.
    const std::string times = Section(text, "Time in the library");
    EXPECT_NE(times.find("24 calls, 0.067 ms"), std::string::npos) << times;
    // CreateFileA: 8 calls, 27 us in all, 3 from packs for 7 us.
    EXPECT_NE(times.find("CreateFileA                 8        0.027        3.4          3        0.007"),
              std::string::npos)
        << times;
    // The columns are calls, total ms, mean µs, calls from packs and pack ms. For GetFileType that
    // is 1000 + 9000 ns over 2 calls, so 5.0 µs each, and the one pack call took 9000 ns, which is
    // 0.009 ms.
    EXPECT_NE(times.find("GetFileType                 2        0.010        5.0          1        0.009"),
              std::string::npos)
        << times;

    // The order follows each file's first successful open: Sky at 100, rock at 600, save.ini at
    // 1300, Title at 2300, arm at 2400. The failed missing.txt is skipped. No blank line follows
    // this section, so it keeps its final newline.
    EXPECT_EQ(Section(text, "First opened"), "First opened, in order: 5 files\n"
                                             "  1. media/Sky.bmp  (disk)\n"
                                             "  2. levels\\rock.3ds  (pack 0)\n"
                                             "  3. save.ini  (disk)\n"
                                             "  4. fonts\\Title.ttf  (disk)\n"
                                             "  5. meshes\\arm.x  (disk)\n");
}

// There are three refusals: a path that does not exist gives exit code 1, a non-record line gives
// exit code 1, and "report" without a path is a usage error.
TEST_F(ReportCommand, RefusesWhatIsNoReport) {
    EXPECT_NE(
        Run({"report", (path.parent_path() / "no_such.report").string()}, kExitFailure).find("cannot open"),
        std::string::npos);
    std::ofstream(path, std::ios::app) << "not a record\n";
    EXPECT_NE(Run({"report", path.string()}, kExitFailure).find("is not a load report: line 27"),
              std::string::npos);
    Run({"report"}, kExitUsage);
}

} // namespace
} // namespace packtool
