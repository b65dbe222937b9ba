#include "packvfs/vfs/virtual_files.h"

#include <algorithm>
#include <cstring>

namespace packvfs {

namespace {

// Serials run out only after about 2^31 mounted entries; from then on mounts are refused.
constexpr std::uint32_t kMaxSerial = 0x7FFFFFFF - kVirtualHandleBase;

// What the real ReadFile reports for a buffer it cannot write to.
constexpr std::uint32_t kErrorNoAccess = 998;

// Virtual handles start at kVirtualHandleBase: anything below is real without looking at the tables.
bool MayBeVirtual(FileHandle handle) {
    return handle >= kVirtualHandleBase;
}

} // namespace

std::uint32_t VirtualFileSystem::InsertPack(const char* packPath) {
    const std::string path = packPath ? packPath : "";
    // A pack whose trailer or directory does not hold together cannot be read any more than a missing one,
    // and the engine knows only the one message for both.
    const std::string cannotRead = "Can't find file: ''" + path + "''";
    std::vector<DirectoryRecord> records;
    if (packs_.ReadDirectory(path, records) != MountStatus::Ok) {
        display_.ShowPackError(cannotRead);
        return kMountFailed;
    }

    // Everything that allocates happens before the commit below, on copies, so running out of memory
    // anywhere here leaves the tables as they were.
    const std::lock_guard mountLock(mountMutex_);
    if (records.size() > kMaxSerial - nextSerial_) {
        display_.ShowPackError(cannotRead);
        return kMountFailed;
    }
    // Only mounts and removals change the tables' shape, and they hold mountMutex_: reading entries_,
    // packPaths_ and index_ here needs no other lock.
    const auto packIndex = static_cast<std::uint32_t>(packPaths_.size());
    std::vector<std::shared_ptr<VfsEntry>> added;
    added.reserve(records.size());
    EntryIndex index = index_;
    for (auto& record : records) {
        auto entry = std::make_shared<VfsEntry>();
        entry->name = LowerName(record.name);
        entry->pack = packIndex;
        entry->serial = nextSerial_ + static_cast<std::uint32_t>(added.size());
        entry->storedSize = record.storedSize;
        entry->size = record.size;
        entry->offset = record.offset;
        index.Add(entry->name, static_cast<std::uint32_t>(entries_.size() + added.size()));
        added.push_back(std::move(entry));
    }
    std::string storedPath = path;

    const std::lock_guard lock(mutex_);
    // Growing the capacity changes nothing visible and may throw; nothing after it can.
    packPaths_.reserve(packPaths_.size() + 1);
    entries_.reserve(entries_.size() + added.size());
    packPaths_.push_back(std::move(storedPath));
    for (auto& entry : added) {
        entries_.push_back(std::move(entry));
    }
    index_ = std::move(index);
    nextSerial_ += static_cast<std::uint32_t>(records.size());
    return packIndex;
}

void VirtualFileSystem::RemovePack(std::uint32_t packIndex) {
    const std::lock_guard mountLock(mountMutex_);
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
    const std::lock_guard lock(mutex_);
    entries_.swap(kept);
    index_ = std::move(index);
}

std::size_t VirtualFileSystem::PackCount() const {
    const std::lock_guard lock(mutex_);
    return packPaths_.size();
}

std::size_t VirtualFileSystem::EntryCount() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

VfsEntry VirtualFileSystem::EntryAt(std::size_t position) const {
    const std::lock_guard lock(mutex_);
    return *entries_.at(position);
}

bool VirtualFileSystem::IsVirtual(FileHandle handle) const {
    return OpenEntry(handle) != nullptr;
}

FileHandle VirtualFileSystem::FindEntry(const char* requestedPath) {
    const std::string_view request = requestedPath ? std::string_view(requestedPath) : std::string_view();
    const std::lock_guard lock(mutex_);
    const std::uint32_t position = index_.Find(request);
    if (position == EntryIndex::kNone) {
        return 0;
    }
    const auto& entry = entries_[position];
    if (entry->handle == 0) {
        const FileHandle handle = kVirtualHandleBase + entry->serial;
        open_[handle] = entry;
        entry->handle = handle;
    }
    return entry->handle;
}

std::shared_ptr<VfsEntry> VirtualFileSystem::OpenEntry(FileHandle handle) const {
    if (!MayBeVirtual(handle)) {
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second;
}

std::uint32_t VirtualFileSystem::LoadEntryData(FileHandle handle) {
    const std::shared_ptr<VfsEntry> entry = OpenEntry(handle);
    if (!entry) {
        return 0;
    }
    DirectoryRecord record;
    std::string packPath;
    {
        const std::lock_guard lock(mutex_);
        record = {entry->storedSize, entry->size, entry->offset, entry->name};
        packPath = packPaths_[entry->pack];
    }
    // The pack is read and the error shown without the lock, so other threads' file calls go on meanwhile.
    std::vector<std::uint8_t> data;
    const bool loaded = packs_.LoadEntry(packPath, record, data) && data.size() == record.size;
    {
        const std::lock_guard lock(mutex_);
        if (entry->handle == handle) { // not closed meanwhile
            if (loaded) {
                entry->data.swap(data);
            } else {
                entry->data.clear();
            }
            entry->load = loaded ? VfsEntry::Load::Loaded : VfsEntry::Load::Failed;
        }
    }
    if (!loaded) {
        display_.ShowPackError("Error loading file '" + packPath + "'");
        return 0;
    }
    return 1;
}

bool VirtualFileSystem::EnsureLoaded(FileHandle handle, const std::shared_ptr<VfsEntry>& entry) {
    // A read or seek before the type query loads first; a load that already failed is not shown again.
    bool unloaded = false;
    {
        const std::lock_guard lock(mutex_);
        unloaded = entry->load == VfsEntry::Load::None;
    }
    if (unloaded) {
        LoadEntryData(handle);
    }
    const std::lock_guard lock(mutex_);
    return entry->load == VfsEntry::Load::Loaded;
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
    const std::shared_ptr<VfsEntry> entry = OpenEntry(handle);
    if (!entry) {
        return real_.ReadFile(handle, buffer, count, countRead, overlapped);
    }
    if (!EnsureLoaded(handle, entry)) {
        if (countRead) {
            *countRead = 0;
        }
        return 0;
    }
    std::uint32_t copied = 0;
    bool noBuffer = false;
    {
        const std::lock_guard lock(mutex_);
        // The data may have gone with a close on another thread since EnsureLoaded looked.
        if (entry->load == VfsEntry::Load::Loaded) {
            // The count is lowered to what is left before the buffer is looked at: at or past the end a read
            // succeeds with 0 bytes, buffer or not, and only bytes inside the loaded data are ever copied.
            const std::int64_t available =
                std::max<std::int64_t>(0, static_cast<std::int64_t>(entry->size) - entry->position);
            copied = static_cast<std::uint32_t>(std::min<std::int64_t>(count, available));
            if (copied != 0 && buffer == nullptr) {
                // Like the real function, a buffer that is not there fails the read instead of being written.
                noBuffer = true;
                copied = 0;
            } else if (copied != 0) {
                std::memcpy(buffer, entry->data.data() + entry->position, copied);
                entry->position += copied;
            }
        }
    }
    if (noBuffer) {
        if (countRead) {
            *countRead = 0;
        }
        real_.SetLastError(kErrorNoAccess);
        return 0;
    }
    if (countRead) {
        *countRead = copied;
    }
    return 1;
}

std::uint32_t VirtualFileSystem::SetFilePointer(FileHandle handle, std::int32_t distance,
                                                std::int32_t* distanceHigh, std::uint32_t method) {
    const std::shared_ptr<VfsEntry> entry = OpenEntry(handle);
    if (!entry) {
        return real_.SetFilePointer(handle, distance, distanceHigh, method);
    }
    if (!EnsureLoaded(handle, entry)) {
        real_.SetLastError(kErrorInvalidParameter);
        return kInvalidSetFilePointer;
    }
    std::uint32_t error = 0;
    std::int64_t target = 0;
    {
        const std::lock_guard lock(mutex_);
        target = entry->position;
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
        // Like the real function without a high word: a negative target fails and leaves the position
        // alone, and so does one that a 32-bit result cannot carry.
        if (target < 0) {
            error = kErrorNegativeSeek;
        } else if (target >= kInvalidSetFilePointer) {
            error = kErrorInvalidParameter;
        } else {
            entry->position = target;
        }
    }
    if (error != 0) {
        real_.SetLastError(error);
        return kInvalidSetFilePointer;
    }
    return static_cast<std::uint32_t>(target);
}

std::uint32_t VirtualFileSystem::CloseHandle(FileHandle handle) {
    std::shared_ptr<VfsEntry> entry;
    if (MayBeVirtual(handle)) {
        const std::lock_guard lock(mutex_);
        if (auto it = open_.find(handle); it != open_.end()) {
            entry = std::move(it->second);
            open_.erase(it);
            entry->handle = 0;
            entry->data.clear();
            entry->data.shrink_to_fit();
            entry->load = VfsEntry::Load::None;
            entry->position = 0;
        }
    }
    if (!entry) {
        return real_.CloseHandle(handle);
    }
    return 1;
}

} // namespace packvfs
