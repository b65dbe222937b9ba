#include "packvfs/vfs/request_path.h"

#include <cctype>
#include <vector>

namespace packvfs {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

bool IsDevicePath(std::string_view path) {
    return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
           (path[2] == '?' || path[2] == '.') && IsSeparator(path[3]);
}

bool IsNetworkPath(std::string_view path) {
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// Where the root of a full path ends: after "C:" or after "\\server\share".
std::size_t RootLength(std::string_view path) {
    if (HasDrive(path)) {
        return 2;
    }
    if (!IsNetworkPath(path)) {
        return 0;
    }
    std::size_t at = 2;
    for (int part = 0; part < 2; ++part) {
        while (at < path.size() && IsSeparator(path[at])) {
            ++at;
        }
        while (at < path.size() && !IsSeparator(path[at])) {
            ++at;
        }
    }
    return at;
}

std::string WithBackslashes(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '/') {
            c = '\\';
        }
    }
    return out;
}

// The request made a full path, not yet tidied.
std::string FullPath(std::string_view request, std::string_view currentFolder) {
    if (HasDrive(request)) {
        if (request.size() > 2 && IsSeparator(request[2])) {
            return std::string(request);
        }
        const bool sameDrive =
            HasDrive(currentFolder) && std::toupper(static_cast<unsigned char>(currentFolder[0])) ==
                                           std::toupper(static_cast<unsigned char>(request[0]));
        return (sameDrive ? std::string(currentFolder) : std::string(request.substr(0, 2))) + "\\" +
               std::string(request.substr(2));
    }
    if (IsNetworkPath(request)) {
        return std::string(request);
    }
    if (!request.empty() && IsSeparator(request[0])) {
        return std::string(currentFolder.substr(0, RootLength(currentFolder))) + std::string(request);
    }
    return std::string(currentFolder) + "\\" + std::string(request);
}

} // namespace

bool NeedsCurrentFolder(std::string_view request) {
    if (request.empty() || IsNetworkPath(request)) {
        return false;
    }
    return !(HasDrive(request) && request.size() > 2 && IsSeparator(request[2]));
}

std::string TidyRequest(std::string_view request, std::string_view currentFolder) {
    if (request.empty() || IsDevicePath(request)) {
        return std::string(request);
    }
    const std::string full = WithBackslashes(FullPath(request, currentFolder));
    const std::size_t rootLength = RootLength(full);
    std::string out = full.substr(0, rootLength);

    // The parts after the root; empty ones are runs of separators.
    std::vector<std::string_view> parts;
    const std::string_view rest = std::string_view(full).substr(rootLength);
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('\\', start), rest.size());
        if (end > start) {
            parts.push_back(rest.substr(start, end - start));
        }
        start = end + 1;
    }
    const bool endsInSeparator = !rest.empty() && rest.back() == '\\';

    std::vector<std::string_view> kept;
    bool trailingSeparator = endsInSeparator;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part == "." || part == "..") {
            if (part == ".." && !kept.empty()) {
                kept.pop_back();
            }
            if (last && !endsInSeparator) {
                trailingSeparator = false;
            }
            continue;
        }
        if ((!last || endsInSeparator) && part.back() == '.') {
            part.remove_suffix(1); // a folder part loses one trailing dot
        }
        kept.push_back(part);
    }
    out += '\\';
    for (std::size_t i = 0; i < kept.size(); ++i) {
        out += kept[i];
        if (i + 1 < kept.size() || trailingSeparator) {
            out += '\\';
        }
    }
    // The last part's trailing dots and spaces go, never into the root.
    const std::size_t floor = rootLength + 1;
    while (out.size() > floor && (out.back() == '.' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

std::string_view FolderPart(std::string_view tidied) {
    const std::size_t separator = tidied.find_last_of('\\');
    return separator == std::string_view::npos ? std::string_view() : tidied.substr(0, separator);
}

std::string_view LastPart(std::string_view tidied) {
    const std::size_t separator = tidied.find_last_of('\\');
    return separator == std::string_view::npos ? tidied : tidied.substr(separator + 1);
}

} // namespace packvfs
