#include "virtual_files.h"

#include <algorithm>
#include <cstring>

namespace packvfs {

namespace {

// Serials run out only after about 2^31 mounted entries; from then on mounts are refused.
constexpr std::uint32_t kMaxSerial = 0x7FFFFFFF - VirtualHandleBase;

} // namespace

std::uint32_t VirtualFileSystem::InsertPack(const char* packPath) {
    const std::string path = packPath ? packPath : "";
    std::vector<DirectoryRecord> records;
    switch (packs_.ReadDirectory(path, records)) {
    case MountStatus::CannotOpen:
        display_.ShowPackError("Can't find file: ''" + path + "''");
        return kMountFailed;
    case MountStatus::Damaged:
        display_.ShowPackError("Damaged pack file: ''" + path + "''");
        return kMountFailed;
    case MountStatus::Ok:
        break;
    }
    if (records.size() > kMaxSerial - nextSerial_) {
        display_.ShowPackError("Damaged pack file: ''" + path + "''");
        return kMountFailed;
    }
    const auto packIndex = static_cast<std::uint32_t>(packPaths_.size());
    std::vector<std::shared_ptr<VfsEntry>> added;
    added.reserve(records.size());
    for (auto& record : records) {
        auto entry = std::make_shared<VfsEntry>();
        entry->name = LowerName(record.name);
        entry->pack = packIndex;
        entry->serial = nextSerial_ + static_cast<std::uint32_t>(added.size());
        entry->storedSize = record.storedSize;
        entry->size = record.size;
        entry->offset = record.offset;
        added.push_back(std::move(entry));
    }
    entries_.reserve(entries_.size() + added.size());
    packPaths_.push_back(path);
    nextSerial_ += static_cast<std::uint32_t>(added.size());
    for (auto& entry : added) {
        index_.Add(entry->name, static_cast<std::uint32_t>(entries_.size()));
        entries_.push_back(std::move(entry));
    }
    return packIndex;
}

void VirtualFileSystem::RemovePack(std::uint32_t packIndex) {
    // The new table and index are built aside and swapped in, so a failed allocation leaves both as they
    // were.
    std::vector<std::shared_ptr<VfsEntry>> kept;
    kept.reserve(entries_.size());
    for (const auto& entry : entries_) {
        if (entry->pack != packIndex) {
            kept.push_back(entry);
        }
    }
    if (kept.size() == entries_.size()) {
        return;
    }
    EntryIndex index;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        index.Add(kept[i]->name, static_cast<std::uint32_t>(i));
    }
    entries_.swap(kept);
    index_ = std::move(index);
}

FileHandle VirtualFileSystem::FindEntry(const char* requestedPath) {
    const std::string_view request = requestedPath ? std::string_view(requestedPath) : std::string_view();
    const std::uint32_t position = index_.Find(request);
    if (position == EntryIndex::kNone) {
        return 0;
    }
    const auto& entry = entries_[position];
    if (entry->handle == 0) {
        entry->handle = VirtualHandleBase + entry->serial;
        open_[entry->handle] = entry;
    }
    return entry->handle;
}

VfsEntry* VirtualFileSystem::OpenEntry(FileHandle handle) const {
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second.get();
}

std::uint32_t VirtualFileSystem::LoadEntryData(FileHandle handle) {
    VfsEntry* entry = OpenEntry(handle);
    if (!entry) {
        return 0;
    }
    DirectoryRecord record{entry->storedSize, entry->size, entry->offset, entry->name};
    std::vector<std::uint8_t> data;
    const std::string& packPath = packPaths_[entry->pack];
    if (!packs_.LoadEntry(packPath, record, data) || data.size() != entry->size) {
        entry->data.clear();
        entry->load = VfsEntry::Load::Failed;
        display_.ShowPackError("Error loading file '" + packPath + "'");
        return 0;
    }
    entry->data = std::move(data);
    entry->load = VfsEntry::Load::Loaded;
    return 1;
}

bool VirtualFileSystem::EnsureLoaded(VfsEntry& entry) {
    // A read or seek before the type query loads first; a load that already failed is not shown again.
    if (entry.load == VfsEntry::Load::None) {
        LoadEntryData(entry.handle);
    }
    return entry.load == VfsEntry::Load::Loaded;
}

FileHandle VirtualFileSystem::CreateFileA(const char* name, std::uint32_t access, std::uint32_t share,
                                          void* security, std::uint32_t disposition, std::uint32_t flags,
                                          FileHandle templateFile) {
    if (const FileHandle handle = FindEntry(name)) {
        return handle;
    }
    return real_.CreateFileA(name, access, share, security, disposition, flags, templateFile);
}

std::uint32_t VirtualFileSystem::GetFileType(FileHandle handle) {
    if (!OpenEntry(handle)) {
        return real_.GetFileType(handle);
    }
    return LoadEntryData(handle);
}

std::uint32_t VirtualFileSystem::ReadFile(FileHandle handle, void* buffer, std::uint32_t count,
                                          std::uint32_t* countRead, void* overlapped) {
    VfsEntry* entry = OpenEntry(handle);
    if (!entry) {
        return real_.ReadFile(handle, buffer, count, countRead, overlapped);
    }
    if (!EnsureLoaded(*entry)) {
        if (countRead) {
            *countRead = 0;
        }
        return 0;
    }
    // Only bytes inside the loaded data are ever copied; at or past the end a read succeeds with 0 bytes.
    const std::int64_t available =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(entry->size) - entry->position);
    const auto copied = static_cast<std::uint32_t>(std::min<std::int64_t>(count, available));
    if (copied != 0) {
        std::memcpy(buffer, entry->data.data() + entry->position, copied);
        entry->position += copied;
    }
    if (countRead) {
        *countRead = copied;
    }
    return 1;
}

std::uint32_t VirtualFileSystem::SetFilePointer(FileHandle handle, std::int32_t distance,
                                                std::int32_t* distanceHigh, std::uint32_t method) {
    VfsEntry* entry = OpenEntry(handle);
    if (!entry) {
        return real_.SetFilePointer(handle, distance, distanceHigh, method);
    }
    if (!EnsureLoaded(*entry)) {
        real_.SetLastError(kErrorInvalidParameter);
        return kInvalidSetFilePointer;
    }
    std::int64_t target = entry->position;
    switch (method) {
    case 0:
        target = distance;
        break;
    case 1:
        target = entry->position + distance;
        break;
    case 2:
        target = static_cast<std::int64_t>(entry->size) + distance;
        break;
    default:
        break;
    }
    // Like the real function without a high word: a negative target fails and leaves the position alone,
    // and so does one that a 32-bit result cannot carry.
    if (target < 0) {
        real_.SetLastError(kErrorNegativeSeek);
        return kInvalidSetFilePointer;
    }
    if (target >= kInvalidSetFilePointer) {
        real_.SetLastError(kErrorInvalidParameter);
        return kInvalidSetFilePointer;
    }
    entry->position = target;
    return static_cast<std::uint32_t>(target);
}

std::uint32_t VirtualFileSystem::CloseHandle(FileHandle handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) {
        return real_.CloseHandle(handle);
    }
    VfsEntry& entry = *it->second;
    entry.handle = 0;
    entry.data.clear();
    entry.data.shrink_to_fit();
    entry.load = VfsEntry::Load::None;
    entry.position = 0;
    open_.erase(it);
    return 1;
}

} // namespace packvfs
