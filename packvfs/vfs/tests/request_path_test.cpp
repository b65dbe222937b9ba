// Requests tidied as Windows tidies them (the answers Wine gives for GetFullPathNameA on the same strings).
#include "packvfs/vfs/request_path.h"

#include <gtest/gtest.h>

namespace packvfs {
namespace {

TEST(RequestPath, TidiedAsWindowsTidiesThem) {
    const struct {
        const char* request;
        const char* tidied;
    } cases[] = {
        {"C:\\Game\\data\\a.txt", "C:\\Game\\data\\a.txt"},
        {"C:\\Game\\data\\\\a.txt", "C:\\Game\\data\\a.txt"},
        {"C:/Game//data/\\a.txt", "C:\\Game\\data\\a.txt"},
        {"C:\\Game\\data\\.\\a.txt", "C:\\Game\\data\\a.txt"},
        {"C:\\Game\\data\\sub\\..\\a.txt", "C:\\Game\\data\\a.txt"},
        {"C:\\Game\\data\\sub\\deeper\\..\\..\\*", "C:\\Game\\data\\*"},
        {"C:\\Game\\data\\sub\\.\\..\\*", "C:\\Game\\data\\*"},
        {"C:\\..\\..\\Game\\a.txt", "C:\\Game\\a.txt"}, // never above the root
        {"C:\\Game\\..\\..", "C:\\"},
        {"C:\\Game\\data\\.", "C:\\Game\\data"},
        {"C:\\Game\\data\\sub\\..", "C:\\Game\\data"},
        {"C:\\Game\\data\\sub\\..\\", "C:\\Game\\data\\"},
        {"C:\\Game\\data\\", "C:\\Game\\data\\"},
        {"C:\\Game\\data\\a.txt.", "C:\\Game\\data\\a.txt"},
        {"C:\\Game\\data\\a.txt. . ", "C:\\Game\\data\\a.txt"},
        {"C:\\Game\\data.\\a.txt", "C:\\Game\\data\\a.txt"},    // one dot of a folder part
        {"C:\\Game\\data. \\a.txt", "C:\\Game\\data. \\a.txt"}, // but not a space
        {"C:\\Game\\data\\*.", "C:\\Game\\data\\*"},
        {"C:\\ .", "C:\\"},
        {"\\\\server\\share\\..\\x.txt", "\\\\server\\share\\x.txt"},
        {"//server/share//a/./b", "\\\\server\\share\\a\\b"},
        // Relative to the current folder C:\Game\data, its drive, or another drive's root.
        {"a.txt", "C:\\Game\\data\\a.txt"},
        {"sub\\..\\a.txt", "C:\\Game\\data\\a.txt"},
        {"..\\data\\a.txt", "C:\\Game\\data\\a.txt"},
        {".", "C:\\Game\\data"},
        {"\\Game\\data\\a.txt", "C:\\Game\\data\\a.txt"},
        {"c:a.txt", "C:\\Game\\data\\a.txt"},
        {"D:a.txt", "D:\\a.txt"},
        // Device names and nothing at all are taken as they are.
        {"\\\\?\\C:\\Game\\.\\a.txt", "\\\\?\\C:\\Game\\.\\a.txt"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(TidyRequest(c.request, "C:\\Game\\data"), c.tidied);
    }
    // A current folder at a root or on a network share.
    EXPECT_EQ(TidyRequest("data\\a.txt", "C:\\"), "C:\\data\\a.txt");
    EXPECT_EQ(TidyRequest("..\\..\\a.txt", "\\\\server\\share\\game"), "\\\\server\\share\\a.txt");
    EXPECT_EQ(TidyRequest("\\a.txt", "\\\\server\\share\\game"), "\\\\server\\share\\a.txt");
}

TEST(RequestPath, OnlyRelativeRequestsNeedTheCurrentFolder) {
    EXPECT_FALSE(NeedsCurrentFolder("C:\\Game\\a.txt"));
    EXPECT_FALSE(NeedsCurrentFolder("c:/Game"));
    EXPECT_FALSE(NeedsCurrentFolder("\\\\server\\share\\a"));
    EXPECT_FALSE(NeedsCurrentFolder(""));
    EXPECT_TRUE(NeedsCurrentFolder("a.txt"));
    EXPECT_TRUE(NeedsCurrentFolder("C:a.txt"));
    EXPECT_TRUE(NeedsCurrentFolder("\\Game"));
    EXPECT_TRUE(NeedsCurrentFolder("/Game"));
}

} // namespace
} // namespace packvfs
