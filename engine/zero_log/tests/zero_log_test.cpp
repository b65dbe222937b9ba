#include "engine/zero_log/zero_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every write appends to what earlier writes (and earlier runs) left; fields and markers end in CR LF and a
// copied file goes in byte for byte.
TEST(ZeroLog, AppendsFieldsMarkersAndRawBytes) {
    const auto path = std::filesystem::temp_directory_path() / "zero_log_test.log";
    std::filesystem::remove(path);
    {
        const zero_log::ZeroLog log(path.string());
        log.Field("quit_tick", "42");
        log.Line("controls_cfg_begin");
        log.Raw("[a]\nk=1\r\n");
    }
    zero_log::ZeroLog(path.string()).Field("working_folder", "C:\\x y");
    EXPECT_EQ(Contents(path), "quit_tick=42\r\ncontrols_cfg_begin\r\n[a]\nk=1\r\nworking_folder=C:\\x y\r\n");
    std::filesystem::remove(path);
}

TEST(ZeroLog, NamedByTheEnvironmentElseTheFallback) {
    ::unsetenv(zero_log::kPathVariable);
    EXPECT_FALSE(zero_log::ZeroLog::FromEnvironment("").Active());
    EXPECT_EQ(zero_log::ZeroLog::FromEnvironment("zero.log").Path(), "zero.log");
    ::setenv(zero_log::kPathVariable, "/tmp/named.log", 1);
    EXPECT_EQ(zero_log::ZeroLog::FromEnvironment("zero.log").Path(), "/tmp/named.log");
    ::unsetenv(zero_log::kPathVariable);
}

} // namespace
