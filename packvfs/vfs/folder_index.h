// The folders of the mounted packs: every packed name's leading folders, each with its files and sub-folders
// in table order. A folder path is matched by its end, as a file path is ('/' and '\' alike, case folded),
// but only at a separator: C:\Game\Data\Sub names the packed folder data\sub, C:\Game\MyData does not name
// data. Listing a folder costs time in the size of that folder, not in the number of mounted names.
//
// Names without a folder (there are none in packs this library writes) belong to no listed folder.
#pragma once

#include "packvfs/vfs/entry_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace packvfs {

class FolderIndex {
  public:
    struct Child {
        std::uint32_t target;        // a folder's id, or a file's entry-table position
        std::uint32_t firstPosition; // the entry-table position of the name that brought it in
        bool folder;
    };

    // Names are added in entry-table order; name is already case-folded.
    void Add(std::string_view name, std::uint32_t position);

    // The ids of every folder the folder path (tidied as a request is) ends with, shortest first; empty when
    // none. A trailing separator names the same folder.
    std::vector<std::uint32_t> Find(std::string_view folderPath) const;
    bool IsFolder(std::string_view folderPath) const;

    // A folder's name from its pack's top (folded, '\' between parts) and its children.
    const std::string& Name(std::uint32_t id) const { return folders_[id].name; }
    const std::vector<Child>& Children(std::uint32_t id) const { return folders_[id].children; }

  private:
    struct Folder {
        std::string name;
        std::vector<Child> children;
    };

    // The folder's id, made (with the folders above it) when new.
    std::uint32_t FolderId(std::string_view name, std::uint32_t position);

    std::vector<Folder> folders_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    EntryIndex names_; // folder names to ids
    // Names come grouped by folder: the folder of the previous name saves a look-up.
    std::string lastFolder_;
    std::uint32_t lastFolderId_ = EntryIndex::kNone;
};

// Where the last separator ('\' or '/') of a name lies, or npos when it has none.
std::size_t LastSeparator(std::string_view name);
// The part of a name after its last separator.
std::string_view LeafName(std::string_view name);

} // namespace packvfs
