// Copies from packed files and packed fonts (see virtual_files.h, "Folders").
#include "packvfs/vfs/virtual_files.h"

#include <algorithm>

namespace packvfs {

namespace {

// The largest piece handed to one real write.
constexpr std::uint32_t kWriteChunk = 1u << 20;

} // namespace

std::uint32_t VirtualFileSystem::CopyFileA(const char* source, const char* target,
                                           std::uint32_t failIfExists) {
    bool matched = false;
    const std::shared_ptr<const FileBytes> bytes = LoadPackedFile(source, matched);
    if (!matched) {
        return real_.CopyFileA(source, target, failIfExists);
    }
    if (!bytes) {
        real_.SetLastError(kErrorFileNotFound);
        return 0;
    }
    // The target is opened by the real function, never matched against the packs: a copy writes to disk only,
    // under the target's own rules (an existing file is refused when asked, a read-only one by Windows).
    const FileHandle file =
        real_.CreateFileA(target, kGenericWrite, 0, nullptr, failIfExists ? kCreateNew : kCreateAlways,
                          kFileAttributeNormal, 0);
    if (file == kInvalidHandleValue) {
        return 0;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes->size()) {
        const auto chunk =
            static_cast<std::uint32_t>(std::min<std::size_t>(bytes->size() - done, kWriteChunk));
        std::uint32_t written = 0;
        ok = real_.WriteFile(file, bytes->data() + done, chunk, &written) && written == chunk;
        done += written;
    }
    real_.CloseHandle(file);
    return ok ? 1 : 0;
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
    const std::lock_guard lock(mutex_);
    fonts_[FoldedName(name)].push_back(token);
    return fonts;
}

std::uint32_t VirtualFileSystem::RemoveFontResourceA(const char* name) {
    std::uint32_t token = kDiskFont;
    if (name) {
        const std::lock_guard lock(mutex_);
        if (auto it = fonts_.find(FoldedName(name)); it != fonts_.end()) {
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
