// Start-up state of the saver: the install folder, the web addresses and the mode chosen by the
// screen-saver command line. Set once before the dispatch, then only read.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace saver {

inline constexpr std::string_view kProductDisplayName = "Frostvale 3D Screensaver";
inline constexpr std::string_view kInstallPathFallback = "h:\\all-Frostvale-inst\\";
// The maker's web site (scheme, host, trailing slash) under which both product pages live.
inline constexpr std::string_view kMakerSiteAddress = "https://www.quillon-software.example/";

// A text that should have been a whole number; what() is "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& text);
};

// Converts with the settings files' whole-number rule (settings/whole_number.h).
std::int32_t TextToInt(const std::string& text);

// The first argument reduced to one letter: its second character when longer than one, else as it is.
std::string ReduceSwitch(const std::string& firstArgument);

// "a", "c", "p" or empty (full-screen) for a reduced switch; "r" selects configuration as "c" does.
std::string SaverModeFor(const std::string& reducedSwitch);

// The registry value "Path" as read (nothing when missing or unreadable) to the install folder:
// one backslash is always appended; an empty result falls back to the fixed folder.
std::string InstallPathFrom(const std::optional<std::string>& registryPath);

// Product display name with blanks as hyphens, A..Z lower-cased: the home page's name.
std::string PageName(std::string_view displayName);

struct StartupState {
    std::string installPath;
    std::string infoPath;
    std::uint32_t parentWindow = 0;
    std::string saverMode;
    std::string homePageAddress;
    std::string supportPageAddress;
};

// Builds the start-up state from the registry value and the command-line arguments (program name excluded).
// Throws ConversionError when a present, non-empty second argument is not a whole number.
StartupState MakeStartupState(const std::optional<std::string>& registryPath,
                              const std::vector<std::string>& arguments);

} // namespace saver
