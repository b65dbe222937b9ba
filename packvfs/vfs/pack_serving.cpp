// Which pack answers a handle or a name, for the load report. Read-only queries on the tables, kept apart
// from the file calls themselves.
#include "packvfs/vfs/virtual_files.h"

namespace packvfs {

PackServing VirtualFileSystem::ServingHandle(FileHandle handle) const {
    if (!HasVirtualForm(handle)) {
        return {};
    }
    const std::lock_guard lock(mutex_);
    if (const auto it = open_.find(handle); it != open_.end()) {
        return {static_cast<std::int32_t>(it->second->entry->pack), it->second->entry->size};
    }
    if (listings_.contains(handle)) {
        return {kServingListing, 0};
    }
    return {};
}

PackServing VirtualFileSystem::ServingName(const char* path) {
    if (!path) {
        return {};
    }
    // The same tidy-up and loose-or-packed choice as the call being reported.
    const std::string tidied = Tidied(path);
    if (const std::shared_ptr<VfsEntry> entry = ServedEntry(tidied)) {
        return {static_cast<std::int32_t>(entry->pack), entry->size};
    }
    // A packed folder: the pack of the name that brought it in.
    const std::lock_guard lock(mutex_);
    if (const auto folders = folders_.Find(tidied); !folders.empty()) {
        const auto& children = folders_.Children(folders.front());
        if (!children.empty()) {
            return {static_cast<std::int32_t>(entries_[children.front().firstPosition]->pack), 0};
        }
    }
    return {};
}

} // namespace packvfs
