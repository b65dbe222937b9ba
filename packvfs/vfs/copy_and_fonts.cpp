// Copies from packed files, writing bytes to real files, and packed fonts (see virtual_files.h, "Folders").
#include "packvfs/vfs/virtual_files.h"

#include <algorithm>

namespace packvfs {

namespace {

// The largest piece handed to one real write.
constexpr std::uint32_t kWriteChunk = 1u << 20;

} // namespace

bool VirtualFileSystem::WriteAll(FileHandle file, const FileBytes& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const auto chunk =
            static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - done, kWriteChunk));
        std::uint32_t written = 0;
        if (!real_.WriteFile(file, bytes.data() + done, chunk, &written) || written != chunk) {
            return false;
        }
        done += written;
    }
    return true;
}

std::uint32_t VirtualFileSystem::CopyFileA(const char* source, const char* target,
                                           std::uint32_t failIfExists) {
    const std::string tidiedSource = Tidied(source);
    const std::string tidiedTarget = Tidied(target);
    const std::shared_ptr<VfsEntry> entry = ServedEntry(tidiedSource);
    if (!entry) {
        if (target) {
            MakePackedFolders(FolderPart(tidiedTarget));
        }
        const std::uint32_t copied = real_.CopyFileA(source, target, failIfExists);
        if (!copied && real_.FileWriteTime(tidiedSource.c_str()) == 0) {
            ErrorAsOnDisk(tidiedSource); // the source is missing, not the target's folder
        }
        return copied;
    }
    if (!target) {
        real_.SetLastError(kErrorPathNotFound);
        return 0;
    }
    if (FoldedName(tidiedTarget) == FoldedName(tidiedSource)) {
        // A file copied onto itself: refused as an existing target, else as a file the copy holds open.
        real_.SetLastError(failIfExists ? kErrorFileExists : kErrorSharingViolation);
        return 0;
    }
    const std::shared_ptr<const FileBytes> bytes = SharedBytes(entry);
    if (!bytes) {
        real_.SetLastError(kErrorFileNotFound);
        return 0;
    }
    // The target is opened by the real function, never matched against the packs: a copy writes to disk only,
    // under the target's own rules (an existing file is refused when asked, a read-only one by Windows).
    MakePackedFolders(FolderPart(tidiedTarget));
    const FileHandle file =
        real_.CreateFileA(target, kGenericWrite, 0, nullptr, failIfExists ? kCreateNew : kCreateAlways,
                          kFileAttributeNormal, 0);
    if (file == kInvalidHandleValue) {
        ErrorAsOnDisk(tidiedTarget);
        return 0;
    }
    const bool ok = WriteAll(file, *bytes);
    const std::uint32_t writeError = ok ? 0 : real_.LastError();
    real_.CloseHandle(file);
    if (!ok) {
        // A copy that stopped part-way (a full disk) leaves no target, as Windows' own copy does.
        real_.RemoveFile(target);
        real_.SetLastError(writeError);
        return 0;
    }
    return 1;
}

std::uint32_t VirtualFileSystem::AddFontResourceA(const char* name) {
    bool matched = false;
    const std::shared_ptr<const FileBytes> bytes = LoadPackedFile(name, matched);
    if (!matched) {
        const std::uint32_t added = real_.AddFontResourceA(name);
        if (added != 0 && name) {
            // Kept only where a memory font of the path is registered, so removals go latest first.
            const std::lock_guard lock(mutex_);
            if (auto it = fonts_.find(FoldedName(name)); it != fonts_.end()) {
                it->second.push_back(kDiskFont);
            }
        }
        return added;
    }
    std::uint32_t fonts = 0;
    const std::uint32_t token =
        bytes ? real_.AddFontMemory(bytes->data(), static_cast<std::uint32_t>(bytes->size()), &fonts) : 0;
    if (token == 0) {
        return 0;
    }
    std::string key = FoldedName(Tidied(name));
    const std::lock_guard lock(mutex_);
    fonts_[std::move(key)].push_back(token);
    return fonts;
}

std::uint32_t VirtualFileSystem::RemoveFontResourceA(const char* name) {
    std::uint32_t token = kDiskFont;
    if (name) {
        const std::string key = FoldedName(Tidied(name));
        const std::lock_guard lock(mutex_);
        if (auto it = fonts_.find(key); it != fonts_.end()) {
            token = it->second.back();
            it->second.pop_back();
            if (it->second.empty()) {
                fonts_.erase(it);
            }
        }
    }
    if (token == kDiskFont) {
        return real_.RemoveFontResourceA(name);
    }
    return real_.RemoveFontMemory(token) ? 1 : 0;
}

} // namespace packvfs
