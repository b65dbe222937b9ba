#include "packvfs/vfs/virtual_files.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace packvfs {

namespace {

// Entries run out only after about 2^31 mounted names; from then on mounts are refused.
constexpr std::uint32_t kMaxEntries = 0x7FFFFFFF;

constexpr std::uint32_t kHandleSlots = (kLastVirtualHandle - kFirstVirtualHandle) / 4 + 1;

// What the real ReadFile reports for a buffer it cannot write to.
constexpr std::uint32_t kErrorNoAccess = 998;

} // namespace

std::uint32_t VirtualFileSystem::InsertPack(const char* packPath) {
    const std::string path = packPath ? packPath : "";
    // A pack whose trailer or directory does not hold together cannot be read any more than a missing one,
    // and the engine knows only the one message for both.
    const std::string cannotRead = "Can't find file: ''" + path + "''";
    std::vector<DirectoryRecord> records;
    const std::uint64_t packTime = real_.FileWriteTime(path.c_str());
    if (packs_.ReadDirectory(path, records) != MountStatus::Ok) {
        display_.ShowPackError(cannotRead);
        return kMountFailed;
    }

    // Everything that allocates happens before the commit below, on copies, so running out of memory
    // anywhere here leaves the tables as they were.
    const std::lock_guard mountLock(mountMutex_);
    if (records.size() > kMaxEntries - entries_.size()) {
        display_.ShowPackError(cannotRead);
        return kMountFailed;
    }
    // Only mounts and removals change the tables' shape, and they hold mountMutex_: reading entries_,
    // packPaths_ and index_ here needs no other lock.
    const auto packIndex = static_cast<std::uint32_t>(packPaths_.size());
    std::vector<std::shared_ptr<VfsEntry>> added;
    added.reserve(records.size());
    EntryIndex index = index_;
    FolderIndex folders = folders_;
    for (auto& record : records) {
        auto entry = std::make_shared<VfsEntry>();
        entry->name = LowerName(record.name);
        entry->pack = packIndex;
        entry->storedSize = record.storedSize;
        entry->size = record.size;
        entry->offset = record.offset;
        const auto position = static_cast<std::uint32_t>(entries_.size() + added.size());
        index.Add(entry->name, position);
        folders.Add(entry->name, position);
        added.push_back(std::move(entry));
    }
    std::string storedPath = path;

    const std::lock_guard lock(mutex_);
    // Growing the capacity changes nothing visible and may throw; nothing after it can.
    packPaths_.reserve(packPaths_.size() + 1);
    packTimes_.reserve(packTimes_.size() + 1);
    entries_.reserve(entries_.size() + added.size());
    packPaths_.push_back(std::move(storedPath));
    packTimes_.push_back(packTime);
    for (auto& entry : added) {
        entries_.push_back(std::move(entry));
    }
    index_ = std::move(index);
    folders_ = std::move(folders);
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
    FolderIndex folders;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        index.Add(kept[i]->name, static_cast<std::uint32_t>(i));
        folders.Add(kept[i]->name, static_cast<std::uint32_t>(i));
    }
    std::vector<std::shared_ptr<VfsEntry>> removed;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry->pack == packIndex) {
                entry->inTables = false;
                removed.push_back(entry);
            }
        }
        entries_.swap(kept);
        index_ = std::move(index);
        folders_ = std::move(folders);
    }
    // Out of the tables, no new stream can open the pack's entries; the open ones get their bytes while its
    // path still names this pack (the engine cannot replace the file before this call returns), and from then
    // on nothing reads that path for them.
    std::vector<Preloaded> preloaded = PreloadOpenStreams(packIndex);
    const std::lock_guard lock(mutex_);
    for (const auto& entry : removed) {
        entry->mounted = false;
    }
    for (auto& [stream, data] : preloaded) {
        if (stream->load != Stream::Load::Loaded) {
            stream->data = data;
            stream->load = Stream::Load::Loaded;
        }
        if (!stream->entry->data.lock()) {
            stream->entry->data = data;
        }
    }
}

std::vector<VirtualFileSystem::Preloaded> VirtualFileSystem::PreloadOpenStreams(std::uint32_t packIndex) {
    std::vector<std::shared_ptr<Stream>> waiting;
    std::string packPath;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [handle, stream] : open_) {
            if (stream->entry->pack == packIndex && stream->load != Stream::Load::Loaded) {
                waiting.push_back(stream);
            }
        }
        if (waiting.empty()) {
            return {};
        }
        packPath = packPaths_[packIndex];
    }
    // Read without the lock, as any load, while the path still names this pack.
    std::vector<Preloaded> preloaded;
    std::unordered_map<const VfsEntry*, std::shared_ptr<const FileBytes>> byEntry;
    for (const auto& stream : waiting) {
        // A stream whose bytes cannot be had now fails when it is read, as any stream of a removed pack
        // without bytes; the removal itself always completes.
        try {
            std::shared_ptr<const FileBytes>& data = byEntry[stream->entry.get()];
            if (!data) {
                const VfsEntry& entry = *stream->entry;
                auto loaded = std::make_shared<FileBytes>();
                if (!packs_.LoadEntry(packPath, {entry.storedSize, entry.size, entry.offset, entry.name},
                                      *loaded) ||
                    loaded->size() != entry.size) {
                    continue;
                }
                data = std::move(loaded);
            }
            preloaded.push_back({stream, data});
        } catch (const std::bad_alloc&) {
        }
    }
    return preloaded;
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
    return OpenStream(handle) != nullptr;
}

bool VirtualFileSystem::HandleInUse(FileHandle handle) const {
    return open_.contains(handle) || listings_.contains(handle);
}

FileHandle VirtualFileSystem::NextHandle() {
    // Skips handles still open: after a wrap-around a long-lived stream keeps its number.
    for (;;) {
        const FileHandle handle = kFirstVirtualHandle + 4 * nextOpen_;
        if (++nextOpen_ == kHandleSlots) {
            nextOpen_ = 0;
            handlesWrapped_ = true;
        }
        if (!HandleInUse(handle)) {
            return handle;
        }
    }
}

bool VirtualFileSystem::HandedOut(FileHandle handle) const {
    return HasVirtualForm(handle) && (handlesWrapped_ || (handle - kFirstVirtualHandle) / 4 < nextOpen_);
}

bool VirtualFileSystem::FailsAsInvalid(FileHandle handle) {
    if (!HasVirtualForm(handle)) {
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        if (!HandedOut(handle)) {
            return false;
        }
    }
    real_.SetLastError(kErrorInvalidHandle);
    return true;
}

std::string VirtualFileSystem::Tidied(const char* request) {
    const std::string_view raw = request ? std::string_view(request) : std::string_view();
    return TidyRequest(raw, NeedsCurrentFolder(raw) ? real_.CurrentFolder() : std::string());
}

std::shared_ptr<VfsEntry> VirtualFileSystem::ServedEntry(const std::string& tidied) {
    std::shared_ptr<VfsEntry> entry;
    std::uint64_t packTime = 0;
    {
        const std::lock_guard lock(mutex_);
        const std::uint32_t position = index_.Find(tidied);
        if (position == EntryIndex::kNone) {
            return nullptr;
        }
        entry = entries_[position];
        packTime = packTimes_[entry->pack];
    }
    // A loose copy written after the pack was made is what the program saved over the packed name.
    if (real_.FileWriteTime(tidied.c_str()) > packTime) {
        return nullptr;
    }
    return entry;
}

FileHandle VirtualFileSystem::OpenStreamOn(std::shared_ptr<VfsEntry> entry) {
    if (!entry) {
        return 0;
    }
    auto stream = std::make_shared<Stream>();
    stream->entry = std::move(entry);
    const std::lock_guard lock(mutex_);
    if (!stream->entry->inTables) {
        return 0;
    }
    const FileHandle handle = NextHandle();
    open_.emplace(handle, std::move(stream));
    return handle;
}

FileHandle VirtualFileSystem::FindEntry(const char* requestedPath) {
    const std::string tidied = Tidied(requestedPath);
    for (;;) {
        const std::shared_ptr<VfsEntry> entry = ServedEntry(tidied);
        if (!entry) {
            return 0;
        }
        if (const FileHandle handle = OpenStreamOn(entry)) {
            return handle;
        }
    }
}

std::shared_ptr<VirtualFileSystem::Stream> VirtualFileSystem::OpenStream(FileHandle handle) const {
    if (!HasVirtualForm(handle)) {
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second;
}

std::shared_ptr<const FileBytes> VirtualFileSystem::SharedBytes(const std::shared_ptr<VfsEntry>& entry) {
    DirectoryRecord record;
    std::string packPath;
    {
        const std::lock_guard lock(mutex_);
        // Another stream of the entry holds its bytes: share them, the pack is not read again.
        if (auto shared = entry->data.lock()) {
            return shared;
        }
        if (!entry->mounted) {
            return nullptr;
        }
        record = {entry->storedSize, entry->size, entry->offset, entry->name};
        packPath = packPaths_[entry->pack];
    }
    // The pack is read and the error shown without the lock, so other threads' file calls go on meanwhile.
    auto data = std::make_shared<FileBytes>();
    const bool loaded = packs_.LoadEntry(packPath, record, *data) && data->size() == record.size;
    {
        const std::lock_guard lock(mutex_);
        // Two loads at once end up sharing whichever bytes were stored first, and a failed one takes them
        // too.
        if (auto shared = entry->data.lock()) {
            return shared;
        }
        // Removed while it was read: the file may already have been another pack.
        if (!entry->mounted) {
            return nullptr;
        }
        if (loaded) {
            entry->data = data;
            return data;
        }
    }
    display_.ShowPackError("Error loading file '" + packPath + "'");
    return nullptr;
}

std::uint32_t VirtualFileSystem::LoadEntryData(FileHandle handle) {
    const std::shared_ptr<Stream> stream = OpenStream(handle);
    if (!stream) {
        return 0;
    }
    {
        const std::lock_guard lock(mutex_);
        if (stream->load == Stream::Load::Loaded) {
            return 1;
        }
    }
    std::shared_ptr<const FileBytes> data = SharedBytes(stream->entry);
    const std::lock_guard lock(mutex_);
    if (stream->load == Stream::Load::Loaded) {
        return 1; // another first read of this stream finished meanwhile: its outcome stands
    }
    if (!data) {
        stream->load = Stream::Load::Failed;
        return 0;
    }
    stream->data = std::move(data);
    stream->load = Stream::Load::Loaded;
    return 1;
}

std::shared_ptr<const FileBytes> VirtualFileSystem::LoadPackedFile(const char* path, bool& matched) {
    const std::shared_ptr<VfsEntry> entry = ServedEntry(Tidied(path));
    matched = entry != nullptr;
    return matched ? SharedBytes(entry) : nullptr;
}

bool VirtualFileSystem::EnsureLoaded(FileHandle handle, const std::shared_ptr<Stream>& stream) {
    // A read or seek before the type query loads first; a load that already failed is not shown again.
    bool unloaded = false;
    {
        const std::lock_guard lock(mutex_);
        unloaded = stream->load == Stream::Load::None;
    }
    if (unloaded) {
        LoadEntryData(handle);
    }
    const std::lock_guard lock(mutex_);
    return stream->load == Stream::Load::Loaded;
}

FileHandle VirtualFileSystem::CreateFileA(const char* name, std::uint32_t access, std::uint32_t share,
                                          void* security, std::uint32_t disposition, std::uint32_t flags,
                                          FileHandle templateFile) {
    const std::string tidied = Tidied(name);
    const std::shared_ptr<VfsEntry> entry = ServedEntry(tidied);
    constexpr std::uint32_t kWriteAccess = kGenericWrite | kGenericAll | kFileWriteData | kFileAppendData;
    const bool truncates = disposition == kCreateAlways || disposition == kTruncateExisting;
    const bool writes = (access & kWriteAccess) != 0 || truncates;
    if (entry && disposition == kCreateNew) {
        real_.SetLastError(kErrorFileExists); // the packed file is there
        return kInvalidHandleValue;
    }
    if (entry && !writes) {
        const FileHandle handle = OpenStreamOn(entry);
        if (!handle) { // its pack was removed meanwhile: the tables as they are now answer
            return CreateFileA(name, access, share, security, disposition, flags, templateFile);
        }
        // As an open of a file that is there: "already exists" where the open could have made it.
        real_.SetLastError(disposition == kOpenAlways ? kErrorAlreadyExists : 0);
        return handle;
    }
    if (entry) {
        // The program changes the file it sees: from now on that is the loose copy, which this makes.
        PutOnDisk(tidied, entry, !truncates);
    } else if (disposition == kCreateNew || disposition == kCreateAlways || disposition == kOpenAlways) {
        MakePackedFolders(FolderPart(tidied));
    }
    const FileHandle handle =
        real_.CreateFileA(name, access, share, security, disposition, flags, templateFile);
    if (handle == kInvalidHandleValue) {
        ErrorAsOnDisk(tidied);
        // A packed file's name with a separator after it is no valid file name.
        if (!tidied.empty() && tidied.back() == '\\' && ServedEntry(tidied.substr(0, tidied.size() - 1))) {
            real_.SetLastError(kErrorInvalidName);
        }
    }
    return handle;
}

bool VirtualFileSystem::IsPackedFolder(std::string_view tidied) const {
    const std::lock_guard lock(mutex_);
    return folders_.IsFolder(tidied);
}

void VirtualFileSystem::MakePackedFolders(std::string_view folder) {
    // Up to the first folder the disk has, every one on the way a packed folder; then made from the top down.
    std::vector<std::string> missing;
    while (!folder.empty() &&
           real_.GetFileAttributesA(std::string(folder).c_str()) == kInvalidFileAttributes) {
        if (!IsPackedFolder(folder)) {
            return; // not there for the packs either: the real call fails as on disk
        }
        missing.emplace_back(folder);
        folder = FolderPart(folder);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        real_.CreateFolder(it->c_str());
    }
}

void VirtualFileSystem::PutOnDisk(const std::string& tidied, const std::shared_ptr<VfsEntry>& entry,
                                  bool withBytes) {
    MakePackedFolders(FolderPart(tidied));
    std::shared_ptr<const FileBytes> bytes;
    if (withBytes && entry->size != 0) {
        bytes = SharedBytes(entry);
        if (!bytes) {
            return; // after the error display; the real open answers for the disk as it is
        }
    }
    const FileHandle file =
        real_.CreateFileA(tidied.c_str(), kGenericWrite, 0, nullptr, kCreateAlways, kFileAttributeNormal, 0);
    if (file == kInvalidHandleValue) {
        return;
    }
    const bool complete = !bytes || WriteAll(file, *bytes);
    real_.CloseHandle(file);
    if (!complete) {
        // A partial copy would be taken for the program's own writes: the packed file stays the one served.
        real_.RemoveFile(tidied.c_str());
    }
}

void VirtualFileSystem::ErrorAsOnDisk(const std::string& tidied) {
    const std::uint32_t error = real_.LastError();
    if (error != kErrorFileNotFound && error != kErrorPathNotFound) {
        return;
    }
    if (IsPackedFolder(tidied)) {
        real_.SetLastError(kErrorAccessDenied);
    } else if (error == kErrorPathNotFound && IsPackedFolder(FolderPart(tidied))) {
        real_.SetLastError(kErrorFileNotFound);
    }
}

std::uint32_t VirtualFileSystem::GetFileType(FileHandle handle) {
    if (!OpenStream(handle)) {
        return FailsAsInvalid(handle) ? kFileTypeUnknown : real_.GetFileType(handle);
    }
    return LoadEntryData(handle);
}

std::uint32_t VirtualFileSystem::ReadFile(FileHandle handle, void* buffer, std::uint32_t count,
                                          std::uint32_t* countRead, void* overlapped) {
    const std::shared_ptr<Stream> stream = OpenStream(handle);
    if (!stream) {
        if (FailsAsInvalid(handle)) {
            if (countRead) {
                *countRead = 0;
            }
            return 0;
        }
        return real_.ReadFile(handle, buffer, count, countRead, overlapped);
    }
    if (!EnsureLoaded(handle, stream)) {
        if (countRead) {
            *countRead = 0;
        }
        return 0;
    }
    std::uint32_t copied = 0;
    bool noBuffer = false;
    const std::uint8_t* from = nullptr;
    {
        const std::lock_guard lock(mutex_);
        // The count is lowered to what is left before the buffer is looked at: at or past the end a read
        // succeeds with 0 bytes, buffer or not, and only bytes inside the loaded data are ever copied.
        const std::int64_t available =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(stream->data->size()) - stream->position);
        copied = static_cast<std::uint32_t>(std::min<std::int64_t>(count, available));
        if (copied != 0 && buffer == nullptr) {
            // Like the real function, a buffer that is not there fails the read instead of being written.
            noBuffer = true;
            copied = 0;
        } else if (copied != 0) {
            // A loaded stream's bytes never change and live as long as the stream, which this call holds.
            from = stream->data->data() + stream->position;
            stream->position += copied;
        }
    }
    if (copied != 0) {
        std::memcpy(buffer, from, copied);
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
    const std::shared_ptr<Stream> stream = OpenStream(handle);
    if (!stream) {
        return FailsAsInvalid(handle) ? kInvalidSetFilePointer
                                      : real_.SetFilePointer(handle, distance, distanceHigh, method);
    }
    if (!EnsureLoaded(handle, stream)) {
        real_.SetLastError(kErrorInvalidParameter);
        return kInvalidSetFilePointer;
    }
    std::uint32_t error = 0;
    std::int64_t target = 0;
    {
        const std::lock_guard lock(mutex_);
        target = stream->position;
        switch (method) {
        case 0:
            target = distance;
            break;
        case 1:
            target = stream->position + distance;
            break;
        case 2:
            target = static_cast<std::int64_t>(stream->entry->size) + distance;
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
            stream->position = target;
        }
    }
    if (error != 0) {
        real_.SetLastError(error);
        return kInvalidSetFilePointer;
    }
    return static_cast<std::uint32_t>(target);
}

std::uint32_t VirtualFileSystem::CloseHandle(FileHandle handle) {
    std::shared_ptr<Stream> stream;
    if (HasVirtualForm(handle)) {
        const std::lock_guard lock(mutex_);
        if (auto it = open_.find(handle); it != open_.end()) {
            stream = std::move(it->second);
            open_.erase(it);
        }
    }
    if (!stream) {
        return FailsAsInvalid(handle) ? 0 : real_.CloseHandle(handle);
    }
    // The last stream of an entry frees its bytes here, outside the lock.
    return 1;
}

std::uint32_t VirtualFileSystem::WriteFile(FileHandle handle, const void* buffer, std::uint32_t count,
                                           std::uint32_t* countWritten) {
    if (OpenStream(handle)) {
        if (countWritten) {
            *countWritten = 0;
        }
        real_.SetLastError(kErrorAccessDenied);
        return 0;
    }
    if (FailsAsInvalid(handle)) {
        if (countWritten) {
            *countWritten = 0;
        }
        return 0;
    }
    return real_.WriteFile(handle, buffer, count, countWritten);
}

} // namespace packvfs
