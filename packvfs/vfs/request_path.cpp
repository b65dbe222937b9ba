/*
 * Turns a request into one canonical full path. FullPath first resolves it against the current
 * folder by its form (drive, network, rooted or relative). TidyRequest then unifies separators,
 * finds the root with RootLength, and rebuilds the parts one by one, dropping "." and ".." and
 * trimming dots and spaces. FolderPart and LastPart split the result at its last separator.
 */
#include "packvfs/vfs/request_path.h"

#include <algorithm>
#include <cctype>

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
    // This also matches "\\?\" and "\\.\", so callers that must treat device paths apart test
    // IsDevicePath first.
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
    // Skips two parts, server then share. For "\\server\share\dir", at passes "server" to 8, then
    // "\" and "share" to 14, giving the root "\\server\share".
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

// The request made a full path, not yet tidied.
std::string FullPath(std::string_view request, std::string_view currentFolder) {
    if (HasDrive(request)) {
        if (request.size() > 2 && IsSeparator(request[2])) {
            return std::string(request);
        }
        // "C:data" against "C:\Game" gives "C:\Game\data". Against "D:\Game" it gives "C:\data".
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
        // "\Game" against "C:\Old" keeps the root "C:" and gives "C:\Game".
        return std::string(currentFolder.substr(0, RootLength(currentFolder))) + std::string(request);
    }
    return std::string(currentFolder) + "\\" + std::string(request);
}

} // namespace

bool NeedsCurrentFolder(std::string_view request) {
    if (request.empty() || IsNetworkPath(request)) {
        return false;
    }
    // Device paths start with two separators, so the network test above already returns false for
    // them, matching TidyRequest, which ignores currentFolder for them.
    return !(HasDrive(request) && request.size() > 2 && IsSeparator(request[2]));
}

std::string TidyRequest(std::string_view request, std::string_view currentFolder) {
    // Returned verbatim, even with '/' left unreplaced.
    if (request.empty() || IsDevicePath(request)) {
        return std::string(request);
    }
    std::string full = FullPath(request, currentFolder);
    // Done before RootLength, so "//server/share" finds its root too.
    std::replace(full.begin(), full.end(), '/', '\\');
    const std::size_t rootLength = RootLength(full);
    // One pass over the parts after the root; out always ends with a separator after a folder part.
    std::string out;
    out.reserve(full.size() + 1);
    out.append(full, 0, rootLength);
    out += '\\';
    // floor marks the first byte after the root's separator. ".." and the trimming below never cut
    // below it.
    const std::size_t floor = out.size();
    const std::size_t end = full.size();
    std::size_t at = rootLength;
    // Extra separators after the root, as in "C:\\\a", are skipped.
    while (at < end && full[at] == '\\') {
        ++at;
    }
    while (at < end) {
        const std::size_t partEnd = std::min(full.find('\\', at), end);
        std::string_view part(full.data() + at, partEnd - at);
        const bool separatorAfter = partEnd < end;
        at = partEnd;
        while (at < end && full[at] == '\\') {
            ++at;
        }
        if (part == "." || part == "..") {
            if (part == ".." && out.size() > floor) {
                // out ends in '\', so searching from size-2 finds the separator before the last
                // folder. "C:\a\b\" becomes "C:\a\". At floor, as in "C:\..", nothing is removed
                // and the result stays "C:\".
                out.resize(out.find_last_of('\\', out.size() - 2) + 1); // the part before goes
            }
            if (!separatorAfter && out.size() > floor) {
                // "C:\a\." becomes "C:\a". A lone "C:\." keeps "C:\", because out is at floor.
                out.pop_back(); // a final "." or ".." names the folder itself
            }
            continue;
        }
        // part is never empty here, since runs of separators were skipped, so back() is valid.
        if (separatorAfter && part.back() == '.') {
            part.remove_suffix(1); // a folder part loses one trailing dot
        }
        out += part;
        if (separatorAfter) {
            out += '\\';
        }
    }
    // The last part's trailing dots and spaces go, never into the root.
    while (out.size() > floor && (out.back() == '.' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

std::string_view FolderPart(std::string_view tidied) {
    const std::size_t separator = tidied.find_last_of('\\');
    // "C:\a.txt" gives "C:", the root without its separator. A path with no separator gives an
    // empty view.
    return separator == std::string_view::npos ? std::string_view() : tidied.substr(0, separator);
}

std::string_view LastPart(std::string_view tidied) {
    const std::size_t separator = tidied.find_last_of('\\');
    return separator == std::string_view::npos ? tidied : tidied.substr(separator + 1);
}

} // namespace packvfs
