/*
 * Turns the registry's install path and the screen-saver command line into a StartupState: the
 * install and info folders, the two web page addresses, the parent window handle and a one-letter
 * saver mode. MakeStartupState drives the work by calling InstallPathFrom, PageName, TextToInt,
 * ReduceSwitch and SaverModeFor. None of these helpers keeps state, so they can run in any order.
 * Number text goes through settings::ParseWholeNumber, and a failure reaches the caller as
 * ConversionError.
 */
#include "saver/core/startup.h"

#include "settings/whole_number.h"

namespace saver {

ConversionError::ConversionError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value") {}

// Turns the parser's optional result into an exception, so a caller gets either a value or a
// ConversionError that quotes the text.
std::int32_t TextToInt(const std::string& text) {
    const auto value = settings::ParseWholeNumber(text);
    if (!value) {
        throw ConversionError(text);
    }
    return *value;
}

// "/c" and "-p" both reduce to their second character. A one-character or empty argument comes
// back unchanged, so a bare "c" still selects a mode.
std::string ReduceSwitch(const std::string& firstArgument) {
    if (firstArgument.size() > 1) {
        return firstArgument.substr(1, 1);
    }
    return firstArgument;
}

// The whole reduced string is compared. Anything unmatched, "s" and empty included, gives "", the
// full-screen mode.
std::string SaverModeFor(const std::string& reducedSwitch) {
    if (reducedSwitch == "a" || reducedSwitch == "A") {
        return "a";
    }
    if (reducedSwitch == "c" || reducedSwitch == "C") {
        return "c";
    }
    if (reducedSwitch == "p" || reducedSwitch == "P") {
        return "p";
    }
    if (reducedSwitch == "r" || reducedSwitch == "R") {
        return "c";
    }
    return "";
}

// The fallback applies only when the value is missing: a present empty value still gives a single
// backslash. For example, "C:\Saver" becomes "C:\Saver\".
std::string InstallPathFrom(const std::optional<std::string>& registryPath) {
    std::string path = registryPath ? *registryPath + "\\" : std::string();
    if (path.empty()) {
        path = kInstallPathFallback;
    }
    return path;
}

// Only ASCII A..Z is lower-cased, and every other character is kept, so "Ab Cd" becomes "ab-cd".
std::string PageName(std::string_view displayName) {
    std::string name(displayName);
    for (char& c : name) {
        if (c == ' ') {
            c = '-';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

StartupState MakeStartupState(const std::optional<std::string>& registryPath,
                              const std::vector<std::string>& arguments) {
    StartupState state;
    state.installPath = InstallPathFrom(registryPath);
    // This relies on installPath already ending in a backslash.
    state.infoPath = state.installPath + "Info\\";
    state.homePageAddress = std::string(kMakerSiteAddress) + PageName(kProductDisplayName) + ".shtml";
    state.supportPageAddress = std::string(kMakerSiteAddress) + "support.shtml";
    // With no second argument, or an empty one, parentWindow stays 0.
    if (arguments.size() > 1 && !arguments[1].empty()) {
        // Window handles are 32-bit words: a negative number names the same handle bits.
        state.parentWindow = static_cast<std::uint32_t>(TextToInt(arguments[1]));
    }
    // An empty argument list reduces to an empty switch, which selects the full-screen mode.
    state.saverMode = SaverModeFor(ReduceSwitch(arguments.empty() ? std::string() : arguments[0]));
    return state;
}

} // namespace saver
