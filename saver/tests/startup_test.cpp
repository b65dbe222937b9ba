/*
 * Checks MakeStartupState and its helpers as plain functions, with no Windows calls. It covers how
 * the argument list picks the saver mode and the parent window number, and how a second argument
 * that is not a number raises ConversionError with its message. It also covers how the optional
 * registry value becomes the install and Info paths, and how the page name and web addresses are
 * built.
 */
#include "saver/core/startup.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

// One table row: the arguments, the expected mode letter ("" for a full-screen run) and the
// expected parent window number.
struct CommandCase {
    std::vector<std::string> arguments;
    std::string mode;
    std::uint32_t parent;
};

TEST(Startup, CommandLineSelectsModeAndParent) {
    // The rows show that case is ignored and a leading slash, dash or other character is optional.
    // Text after the letter, as in "/c:1234", gives no number, and "r" picks configuration like
    // "c". The second argument is converted even under "/s", hex included ("0x10" gives 16), and
    // "-1" wraps to 0xFFFFFFFF.
    const CommandCase cases[] = {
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
    // The first argument, or "(none)", labels a failing row.
    for (const CommandCase& c : cases) {
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        const StartupState state = MakeStartupState(std::nullopt, c.arguments);
        EXPECT_EQ(state.saverMode, c.mode) << shown;
        EXPECT_EQ(state.parentWindow, c.parent) << shown;
    }
}

TEST(Startup, SecondArgumentThatIsNoNumberIsAConversionError) {
    // "99999999999" is all digits but too large for 32 bits; "0x" has no digits after its prefix.
    for (const char* text : {"abc", "12x", " ", "0x", "99999999999"}) {
        try {
            MakeStartupState(std::nullopt, {"/p", text});
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
    // An empty second argument after "/p" gave 0 above, yet TextToInt itself rejects "".
    EXPECT_THROW(TextToInt(""), ConversionError);
}

TEST(Startup, InstallPathFromRegistryValue) {
    // A backslash is always appended, even to an empty value or one that already ends in a
    // backslash; with no value a fixed default folder is used.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"C:\\Saver", "C:\\Saver\\"},
        {"C:\\Saver\\", "C:\\Saver\\\\"},
        {"", "\\"},
        {std::nullopt, "h:\\all-Frostvale-inst\\"},
    };
    for (const auto& [value, expected] : cases) {
        const StartupState state = MakeStartupState(value, {});
        EXPECT_EQ(state.installPath, expected);
        EXPECT_EQ(state.infoPath, expected + "Info\\");
    }
}

TEST(Startup, WebAddressesShareTheMakersSite) {
    const StartupState state = MakeStartupState(std::nullopt, {});
    // A to Z are lowered and spaces become dashes.
    EXPECT_EQ(PageName("Frostvale 3D Screensaver"), "frostvale-3d-screensaver");
    EXPECT_EQ(PageName("Ab Z\xC4"), "ab-z\xC4"); // only A..Z are folded
    // The home page is the site, the page name of the program title, and ".shtml".
    EXPECT_EQ(state.homePageAddress, std::string(kMakerSiteAddress) + "frostvale-3d-screensaver.shtml");
    EXPECT_EQ(state.supportPageAddress, std::string(kMakerSiteAddress) + "support.shtml");
    EXPECT_EQ(kMakerSiteAddress.back(), '/');
}

} // namespace
} // namespace saver
