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

inline constexpr std::string_view Product_Display_Name = "Frostvale 3D Screensaver";
inline constexpr std::string_view Install_Path_Fallback = "h:\\all-Frostvale-inst\\";
// The maker's web site (scheme, host, trailing slash) under which both product pages live.
inline constexpr std::string_view Maker_Site_Address = "https://www.quillon-software.example/";

// A text that should have been a whole number; what() is "'<text>' is not a valid integer value".
class Conversion_Error : public std::runtime_error {
  public:
    explicit Conversion_Error(const std::string& text);
};

// Converts like the program's integer conversion: optional sign, decimal or "0x" hexadecimal, 32 bits.
std::int32_t Str_To_Int(const std::string& text);

// The first argument reduced to one letter: its second character when longer than one, else as it is.
std::string Reduce_Switch(const std::string& first_argument);

// "a", "c", "p" or empty (full-screen) for a reduced switch; "r" selects configuration as "c" does.
std::string Saver_Mode_For(const std::string& reduced_switch);

// The registry value "Path" as read (nothing when missing or unreadable) to the install folder:
// one backslash is always appended; an empty result falls back to the fixed folder.
std::string Install_Path_From(const std::optional<std::string>& registry_path);

// Product display name with blanks as hyphens, A..Z lower-cased: the home page's name.
std::string Page_Name(std::string_view display_name);

struct Startup_State {
    std::string Install_Path;
    std::string Info_Path;
    std::uint32_t Parent_Window = 0;
    std::string Saver_Mode;
    std::string Home_Page_Address;
    std::string Support_Page_Address;
};

// Builds the start-up state from the registry value and the command-line arguments (program name excluded).
// Throws Conversion_Error when a present, non-empty second argument is not a whole number.
Startup_State Make_Startup_State(const std::optional<std::string>& registry_path,
                                 const std::vector<std::string>& arguments);

} // namespace saver
