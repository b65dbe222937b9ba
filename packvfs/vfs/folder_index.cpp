#include "packvfs/vfs/folder_index.h"

namespace packvfs {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

std::size_t LastSeparator(std::string_view name) {
    return name.find_last_of("\\/");
}

std::string_view LeafName(std::string_view name) {
    const std::size_t separator = LastSeparator(name);
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::uint32_t FolderIndex::FolderId(std::string_view name, std::uint32_t position) {
    // Up from the folder to the nearest one already known (or past the top), then the missing ones made
    // downwards: a loop, not a recursion, so a name of any depth costs no stack.
    const std::string folded = FoldedName(name);
    std::vector<std::size_t> missing; // lengths of the folders to make, deepest first
    std::uint32_t parent = EntryIndex::kNone;
    for (std::size_t length = folded.size();;) {
        if (auto it = ids_.find(folded.substr(0, length)); it != ids_.end()) {
            parent = it->second;
            break;
        }
        missing.push_back(length);
        const std::size_t separator = LastSeparator(std::string_view(folded).substr(0, length));
        if (separator == std::string_view::npos || separator == 0) {
            break;
        }
        length = separator;
    }
    for (auto length = missing.rbegin(); length != missing.rend(); ++length) {
        std::string key = folded.substr(0, *length);
        const auto id = static_cast<std::uint32_t>(folders_.size());
        folders_.push_back({key, {}});
        names_.Add(key, id);
        ids_.emplace(std::move(key), id);
        if (parent != EntryIndex::kNone) {
            folders_[parent].children.push_back({id, position, true});
        }
        parent = id;
    }
    return parent;
}

void FolderIndex::Add(std::string_view name, std::uint32_t position) {
    const std::size_t separator = LastSeparator(name);
    if (separator == std::string_view::npos || separator == 0) {
        return;
    }
    const std::string_view folder = name.substr(0, separator);
    if (lastFolderId_ == EntryIndex::kNone || folder != lastFolder_) {
        lastFolderId_ = FolderId(folder, position);
        lastFolder_.assign(folder);
    }
    folders_[lastFolderId_].children.push_back({position, position, false});
}

std::vector<std::uint32_t> FolderIndex::Find(std::string_view folderPath) const {
    while (!folderPath.empty() && IsSeparator(folderPath.back())) {
        folderPath.remove_suffix(1);
    }
    folderPath = folderPath.substr(0, EntryIndex::kMaxRequestLength);
    if (folderPath.empty()) {
        return {};
    }
    // Unlike a file name, a folder name matches only whole parts of the path: "data" is not a folder of
    // C:\Game\MyData.
    std::vector<std::uint32_t> found = names_.FindAll(folderPath);
    std::erase_if(found, [&](std::uint32_t id) {
        const std::size_t length = folders_[id].name.size();
        return length < folderPath.size() && !IsSeparator(folderPath[folderPath.size() - length - 1]);
    });
    return found;
}

bool FolderIndex::IsFolder(std::string_view folderPath) const {
    return !Find(folderPath).empty();
}

} // namespace packvfs
