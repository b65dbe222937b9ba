// A requested path tidied the way Windows tidies a path before it looks it up, so that every spelling of a
// name that reaches a file on disk reaches the same packed file:
// - '/' and '\' are one separator, and runs of separators collapse (the leading "\\" of a network path
// stays);
// - "." parts drop, and ".." drops the part before it, never climbing above the root (a drive, or a network
//   path's server and share);
// - a folder part loses one trailing dot ("data.\a.txt" is "data\a.txt"), and the last part loses all its
//   trailing dots and spaces ("a.txt. ." is "a.txt");
// - a relative path is resolved against the current folder, a path from the root ("\Game") against the
//   current folder's drive, and a drive-relative one ("C:data") against the current folder when it lies on
//   that drive, else against the drive's root.
// Paths that start "\\?\" or "\\.\" are the system's device names and are taken as they are. An empty request
// stays empty: it names nothing.
#pragma once

#include <string>
#include <string_view>

namespace packvfs {

// Whether tidying the request needs the current folder.
bool NeedsCurrentFolder(std::string_view request);

// The tidied full path; currentFolder is a full path ("C:\Game", "C:\" or "\\server\share\dir") and is looked
// at only when NeedsCurrentFolder(request).
std::string TidyRequest(std::string_view request, std::string_view currentFolder);

// The folder part of a tidied path (everything before its last separator) and its last part.
std::string_view FolderPart(std::string_view tidied);
std::string_view LastPart(std::string_view tidied);

} // namespace packvfs
