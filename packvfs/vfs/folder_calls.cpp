// The attribute query and the folder listing over mounted packs (see virtual_files.h, "Folders").
#include "packvfs/vfs/name_pattern.h"
#include "packvfs/vfs/virtual_files.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace packvfs {

namespace {

bool IsDots(std::string_view name) {
    return name == "." || name == "..";
}

std::uint8_t UpperByte(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)
               ? static_cast<std::uint8_t>(b - 0x20)
               : b;
}

// The order in which Windows lists a folder of NTFS (and Wine any folder): by the names' upper-case forms.
bool ListedBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return UpperByte(x) < UpperByte(y); });
}

} // namespace

std::uint32_t VirtualFileSystem::GetFileAttributesA(const char* name) {
    if (!name) {
        return real_.GetFileAttributesA(name);
    }
    const std::string tidied = Tidied(name);
    if (ServedEntry(tidied)) {
        return kPackedFileAttributes;
    }
    if (IsPackedFolder(tidied)) {
        return kFileAttributeDirectory;
    }
    const std::uint32_t attributes = real_.GetFileAttributesA(name);
    if (attributes == kInvalidFileAttributes) {
        ErrorAsOnDisk(tidied);
    }
    return attributes;
}

bool VirtualFileSystem::PackedNames(std::string_view folder, std::string_view leaf,
                                    std::vector<Listed>& names) const {
    const std::vector<std::uint32_t> folders = folders_.Find(folder);
    if (folders.empty()) {
        return false;
    }
    // The children of every matching folder, in table order (the first-mounted pack first), each name once.
    std::vector<FolderIndex::Child> children;
    for (std::uint32_t id : folders) {
        const auto& more = folders_.Children(id);
        children.insert(children.end(), more.begin(), more.end());
    }
    if (folders.size() > 1) {
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.firstPosition < b.firstPosition; });
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(children.size());
    for (const auto& child : children) {
        const std::string_view name = LeafName(child.folder ? std::string_view(folders_.Name(child.target))
                                                            : entries_[child.target]->name);
        if (!MatchesPattern(leaf, name) || !seen.insert(name).second) {
            continue;
        }
        if (child.folder) {
            names.push_back({EntryIndex::kNone, std::string(name), kFileAttributeDirectory, 0});
        } else {
            const VfsEntry& entry = *entries_[child.target];
            names.push_back({EntryIndex::kNone, std::string(name), kPackedFileAttributes, entry.size,
                             packTimes_[entry.pack]});
        }
    }
    // A packed folder is there even when no name of it matches the pattern: the listing is then empty of
    // packed names but still the pack's.
    return true;
}

FileHandle VirtualFileSystem::FindFirstFileA(const char* pattern, FindData* found) {
    if (!pattern || !found) {
        return real_.FindFirstFileA(pattern, found);
    }
    auto listing = std::make_shared<Listing>();
    std::vector<Listed> packed;
    const std::string tidied = Tidied(pattern);
    // The pattern's last part is matched as written: the tidy-up would take the dot off "*.".
    const std::string_view raw = pattern;
    const std::string_view leaf = raw.substr(raw.find_last_of("\\/:") + 1);
    if (HasWildcards(leaf)) {
        const std::lock_guard lock(mutex_);
        if (!PackedNames(FolderPart(tidied), leaf, packed)) {
            return real_.FindFirstFileA(pattern, found);
        }
    } else if (LastPart(tidied).empty()) {
        // A folder with a trailing separator and no name: Windows finds nothing.
        if (!IsPackedFolder(tidied)) {
            return real_.FindFirstFileA(pattern, found);
        }
        real_.SetLastError(kErrorFileNotFound);
        return kInvalidHandleValue;
    } else if (const std::shared_ptr<VfsEntry> entry = ServedEntry(tidied)) {
        // One name (the runtime's file-size query): a packed file, else a packed folder.
        packed.push_back(
            {EntryIndex::kNone, std::string(LeafName(entry->name)), kPackedFileAttributes, entry->size});
    } else if (IsPackedFolder(tidied)) {
        packed.push_back({EntryIndex::kNone, FoldedName(LastPart(tidied)), kFileAttributeDirectory, 0});
    } else {
        const FileHandle handle = real_.FindFirstFileA(pattern, found);
        if (handle == kInvalidHandleValue) {
            ErrorAsOnDisk(tidied);
        }
        return handle;
    }
    if (HasWildcards(leaf)) {
        // The real entries, whose names the packs do not hold; "." and ".." lead as Windows gives them, and
        // a folder that is only in the packs gets them too.
        FindData real{};
        if (const FileHandle h = real_.FindFirstFileA(pattern, &real); h != kInvalidHandleValue) {
            do {
                listing->real.push_back(real);
            } while (real_.FindNextFileA(h, &real));
            real_.FindClose(h);
        }
        std::unordered_map<std::string, std::size_t> packedNames; // folded name to its place in packed
        packedNames.reserve(packed.size());
        for (std::size_t i = 0; i < packed.size(); ++i) {
            packedNames.emplace(FoldedName(packed[i].name), i);
        }
        for (const std::string_view dots : {".", ".."}) {
            const auto real = std::find_if(listing->real.begin(), listing->real.end(),
                                           [&](const FindData& f) { return f.name == dots; });
            if (real != listing->real.end()) {
                listing->names.push_back(
                    {static_cast<std::uint32_t>(real - listing->real.begin()), {}, 0, 0});
            } else if (MatchesPattern(leaf, dots)) {
                listing->names.push_back({EntryIndex::kNone, std::string(dots), kFileAttributeDirectory, 0});
            }
        }
        for (Listed& name : packed) {
            listing->names.push_back(std::move(name));
        }
        const std::size_t packedStart = listing->names.size() - packed.size();
        for (std::uint32_t i = 0; i < listing->real.size(); ++i) {
            const FindData& real = listing->real[i];
            if (IsDots(real.name)) {
                continue;
            }
            const auto same = packedNames.find(FoldedName(real.name));
            if (same == packedNames.end()) {
                listing->names.push_back({i, {}, 0, 0});
                continue;
            }
            // A loose file written after its pack is the one the name opens: it is listed in the packed one's
            // place.
            Listed& listed = listing->names[packedStart + same->second];
            const std::uint64_t realTime =
                (static_cast<std::uint64_t>(real.lastWriteTime[1]) << 32) | real.lastWriteTime[0];
            if (listed.attributes == kPackedFileAttributes && !(real.attributes & kFileAttributeDirectory) &&
                realTime > listed.packTime) {
                listed = {i, {}, 0, 0};
            }
        }
        // Packed and loose names, of every pack, in one name order after the dots.
        const auto nameOf = [&](const Listed& listed) {
            return listed.real != EntryIndex::kNone ? std::string_view(listing->real[listed.real].name)
                                                    : std::string_view(listed.name);
        };
        std::stable_sort(
            listing->names.begin() + static_cast<std::ptrdiff_t>(packedStart), listing->names.end(),
            [&](const Listed& a, const Listed& b) { return ListedBefore(nameOf(a), nameOf(b)); });
    } else {
        listing->names = std::move(packed);
    }
    if (listing->names.empty()) {
        real_.SetLastError(kErrorFileNotFound);
        return kInvalidHandleValue;
    }
    Fill(*listing, listing->names.front(), *found);
    listing->next = 1;
    const std::lock_guard lock(mutex_);
    const FileHandle handle = NextHandle();
    listings_.emplace(handle, std::move(listing));
    return handle;
}

void VirtualFileSystem::Fill(const Listing& listing, const Listed& listed, FindData& found) {
    if (listed.real != EntryIndex::kNone) {
        found = listing.real[listed.real];
        return;
    }
    found = FindData{};
    found.attributes = listed.attributes;
    found.sizeLow = listed.size;
    const std::size_t length = std::min(listed.name.size(), sizeof found.name - 1);
    std::memcpy(found.name, listed.name.data(), length);
}

std::shared_ptr<VirtualFileSystem::Listing> VirtualFileSystem::OpenListing(FileHandle handle) const {
    if (!HasVirtualForm(handle)) {
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    auto it = listings_.find(handle);
    return it == listings_.end() ? nullptr : it->second;
}

std::uint32_t VirtualFileSystem::FindNextFileA(FileHandle handle, FindData* found) {
    const std::shared_ptr<Listing> listing = OpenListing(handle);
    if (!listing) {
        return FailsAsInvalid(handle) ? 0 : real_.FindNextFileA(handle, found);
    }
    std::uint32_t error = 0;
    {
        const std::lock_guard lock(mutex_);
        if (listing->next >= listing->names.size()) {
            error = kErrorNoMoreFiles;
        } else if (!found) {
            error = kErrorInvalidParameter;
        } else {
            Fill(*listing, listing->names[listing->next++], *found);
        }
    }
    if (error != 0) {
        real_.SetLastError(error);
        return 0;
    }
    return 1;
}

std::uint32_t VirtualFileSystem::FindClose(FileHandle handle) {
    std::shared_ptr<Listing> listing;
    if (HasVirtualForm(handle)) {
        const std::lock_guard lock(mutex_);
        if (auto it = listings_.find(handle); it != listings_.end()) {
            listing = std::move(it->second);
            listings_.erase(it);
        }
    }
    if (!listing) {
        return FailsAsInvalid(handle) ? 0 : real_.FindClose(handle);
    }
    return 1;
}

} // namespace packvfs
