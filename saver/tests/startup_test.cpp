#include "startup.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

struct Command_Case {
    std::vector<std::string> arguments;
    std::string mode;
    std::uint32_t parent;
};

TEST(Startup, CommandLineSelectsModeAndParent) {
    const Command_Case cases[] = {
        {{}, "", 0},
        {{"/s"}, "", 0},
        {{"/S"}, "", 0},
        {{"s"}, "", 0},
        {{"xs"}, "", 0},
        {{"/x"}, "", 0},
        {{""}, "", 0},
        {{"/c"}, "c", 0},
        {{"-C"}, "c", 0},
        {{"/c:1234"}, "c", 0},
        {{"c"}, "c", 0},
        {{"xc"}, "c", 0},
        {{"/r"}, "c", 0},
        {{"R"}, "c", 0},
        {{"/p", "1234"}, "p", 1234},
        {{"/P", "1234"}, "p", 1234},
        {{"xp", "77"}, "p", 77},
        {{"/p", ""}, "p", 0},
        {{"/p"}, "p", 0},
        {{"/a", "1234"}, "a", 1234},
        {{"A"}, "a", 0},
        {{"/s", "0x10"}, "", 16},
        {{"/p", "-1"}, "p", 0xFFFFFFFFu},
    };
    for (const Command_Case& c : cases) {
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        const Startup_State state = Make_Startup_State(std::nullopt, c.arguments);
        EXPECT_EQ(state.Saver_Mode, c.mode) << shown;
        EXPECT_EQ(state.Parent_Window, c.parent) << shown;
    }
}

TEST(Startup, SecondArgumentThatIsNoNumberIsAConversionError) {
    for (const char* text : {"abc", "12x", " ", "0x", "99999999999"}) {
        try {
            Make_Startup_State(std::nullopt, {"/p", text});
            ADD_FAILURE() << "no error for " << text;
        } catch (const Conversion_Error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
    EXPECT_THROW(Str_To_Int(""), Conversion_Error);
}

TEST(Startup, InstallPathFromRegistryValue) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"C:\\Saver", "C:\\Saver\\"},
        {"C:\\Saver\\", "C:\\Saver\\\\"},
        {"", "\\"},
        {std::nullopt, "h:\\all-Frostvale-inst\\"},
    };
    for (const auto& [value, expected] : cases) {
        const Startup_State state = Make_Startup_State(value, {});
        EXPECT_EQ(state.Install_Path, expected);
        EXPECT_EQ(state.Info_Path, expected + "Info\\");
    }
}

TEST(Startup, WebAddressesShareTheMakersSite) {
    const Startup_State state = Make_Startup_State(std::nullopt, {});
    EXPECT_EQ(Page_Name("Frostvale 3D Screensaver"), "frostvale-3d-screensaver");
    EXPECT_EQ(Page_Name("Ab Z\xC4"), "ab-z\xC4"); // only A..Z are folded
    EXPECT_EQ(state.Home_Page_Address, std::string(Maker_Site_Address) + "frostvale-3d-screensaver.shtml");
    EXPECT_EQ(state.Support_Page_Address, std::string(Maker_Site_Address) + "support.shtml");
    EXPECT_EQ(Maker_Site_Address.back(), '/');
}

} // namespace
} // namespace saver
