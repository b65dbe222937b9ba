/*
 * Checks pack entry names before anything is extracted. SafeRelativeComponents splits a name on
 * either slash. It refuses the whole name at the first unsafe part and leaves a reason, and it
 * asks IsDeviceName about each component when the caller wants device names refused.
 * FirstLinkBelow then walks the accepted components under a root and returns the first one that
 * already exists as a symbolic link.
 */
#include "tools/packtool/safe_path.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace packtool {

bool IsDeviceName(std::string_view component) {
    // Only the text before the first dot counts, with trailing spaces trimmed. So "aux .txt" and
    // "PRN.a.b" reduce to "aux" and "PRN".
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    std::string upper(base);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kFixed.begin(), kFixed.end(), upper) != kFixed.end()) {
        return true;
    }
    // COM and LPT need exactly one digit from 1 to 9. "com0", "com10" and "lpt" fall through as
    // plain names.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

std::vector<std::string> SafeRelativeComponents(std::string_view name, std::string& reason,
                                                bool refuseDeviceNames) {
    reason.clear();
    if (name.empty()) {
        reason = "empty name";
        return {};
    }
    // A colon anywhere refuses the name, which covers both "c:\\x" and the drive-relative "c:x".
    if (name.find(':') != std::string_view::npos) {
        reason = "drive or stream path";
        return {};
    }
    if (name.front() == '\\' || name.front() == '/') {
        reason = "absolute path";
        return {};
    }
    std::vector<std::string> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of("\\/", start);
        const std::string_view component =
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty piece comes from doubled separators ("data\\\\x") or a trailing one ("data\\").
        if (component.empty()) {
            reason = "empty path component";
            return {};
        }
        // A component made only of dots and spaces, such as ".", ".." or ".. ", is refused. "..x"
        // and ".hidden" contain other characters and are kept.
        if (component.find_first_not_of(". ") == std::string_view::npos) {
            reason = "\".\" or \"..\" component";
            return {};
        }
        if (refuseDeviceNames && IsDeviceName(component)) {
            reason.assign(component).append(" is a device name");
            return {};
        }
        components.emplace_back(component);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return components;
}

std::string FirstLinkBelow(const std::filesystem::path& root, const std::vector<std::string>& components) {
    std::filesystem::path path = root;
    for (const std::string& component : components) {
        path /= component;
        std::error_code error;
        // symlink_status does not follow the link, so a link whose target is missing still counts.
        // When the path is absent the call fails into the error code, is_symlink is false, and the
        // walk goes on to the next component.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path.string();
        }
    }
    return {};
}

} // namespace packtool
