#include "safe_path.h"

namespace packtool {

std::vector<std::string> SafeRelativeComponents(std::string_view name, std::string& reason) {
    reason.clear();
    if (name.empty()) {
        reason = "empty name";
        return {};
    }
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
        if (component.empty()) {
            reason = "empty path component";
            return {};
        }
        if (component.find_first_not_of(". ") == std::string_view::npos) {
            reason = "\".\" or \"..\" component";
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

} // namespace packtool
