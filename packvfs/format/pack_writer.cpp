#include "pack_writer.h"

#include "jcalg1.h"

#include <new>

namespace packvfs {

std::uint32_t WindowForLevel(int level) {
    static constexpr std::uint32_t kWindowKb[8] = {2, 4, 8, 16, 32, 40, 56, 64};
    if (level <= 0) {
        return 0;
    }
    return kWindowKb[level > 8 ? 7 : level - 1] * 1024;
}

namespace {

struct ProgressContext {
    PackProgress* progress;
    std::uint32_t length;
};

bool ReportProgress(void* context, std::uint32_t inputRead, std::uint32_t outputWritten) {
    const auto& target = *static_cast<const ProgressContext*>(context);
    // An encoder that has written more than the file's length will not be kept (the file is stored), so
    // the display never needs more than the whole file on either bar.
    target.progress->Advance(inputRead < target.length ? inputRead : target.length,
                             outputWritten < target.length ? outputWritten : target.length);
    return true; // pack creation never stops the encoder
}

class Walk {
  public:
    Walk(PackFileSystem& fileSystem, PackOutput& output, const PackWriterOptions& options,
         PackSummary& summary)
        : fileSystem_(fileSystem), output_(output), options_(options), summary_(summary),
          window_(WindowForLevel(options.level)) {}

    // Walks folderPath (ending with the separator); relativeName is the names' prefix for its files, ending
    // with "\". Returns false only on a write error, which ends the walk.
    bool CollectFolder(const std::string& folderPath, const std::string& relativeName, int depth) {
        std::vector<FolderEntry> entries;
        if (!fileSystem_.ListFolder(folderPath, entries)) {
            if (depth == 0) {
                topFolderUnreadable = true;
            }
            return true;
        }
        for (const FolderEntry& entry : entries) {
            if (entry.name == "." || entry.name == "..") {
                continue;
            }
            if (entry.isFolder) {
                if (!CollectFolder(folderPath + entry.name + fileSystem_.Separator(),
                                   relativeName + entry.name + "\\", depth + 1)) {
                    return false;
                }
            } else if (!CollectFile(folderPath + entry.name, LowerName(relativeName + entry.name))) {
                return false;
            }
        }
        return true;
    }

    bool topFolderUnreadable = false;
    std::uint32_t dataOffset = 0;

  private:
    void Skip(const std::string& walkedPath, SkipReason reason) {
        summary_.skipped.push_back({walkedPath, reason});
    }

    bool CollectFile(const std::string& walkedPath, const std::string& name) {
        if (output_.IsOutputFile(walkedPath)) {
            Skip(walkedPath, SkipReason::PackItself);
            return true;
        }
        if (name.size() > kMaxNameLength) {
            Skip(walkedPath, SkipReason::NameTooLong);
            return true;
        }
        std::vector<std::uint8_t> bytes;
        try {
            if (!fileSystem_.ReadWholeFile(walkedPath, bytes)) {
                Skip(walkedPath, SkipReason::Unreadable);
                return true;
            }
        } catch (const std::bad_alloc&) { // more than this process can hold (about 1 GB in 32 bits)
            Skip(walkedPath, SkipReason::TooLarge);
            return true;
        }
        // A kept block is never longer than the file, so this bounds every later offset too.
        if (bytes.size() > kMaxFieldValue - dataOffset) {
            Skip(walkedPath, SkipReason::TooLarge);
            return true;
        }
        const auto length = static_cast<std::uint32_t>(bytes.size());
        DirectoryRecord record{0, length, dataOffset, name};
        if (length == 0) {
            summary_.records.push_back(std::move(record));
            return true;
        }
        if (options_.progress != nullptr) {
            options_.progress->FileStarted(walkedPath, length);
        }
        std::vector<std::uint8_t> block = Compress(bytes);
        if (block.empty() || block.size() >= bytes.size()) {
            block = std::move(bytes);
            if (options_.progress != nullptr) {
                options_.progress->Advance(length, length);
            }
        }
        record.storedSize = static_cast<std::uint32_t>(block.size());
        ScrambleBlock(block, name);
        if (!output_.Write(block)) {
            return false;
        }
        dataOffset += record.storedSize;
        summary_.records.push_back(std::move(record));
        return true;
    }

    // Empty when the file is to be stored (level <= 0 or the encoder could not run).
    std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes) {
        if (window_ == 0) {
            return {};
        }
        ProgressContext context{options_.progress, static_cast<std::uint32_t>(bytes.size())};
        const jcalg1::Progress progress{&ReportProgress, &context};
        try {
            return jcalg1::Encode(bytes, window_, options_.progress != nullptr ? &progress : nullptr);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    PackFileSystem& fileSystem_;
    PackOutput& output_;
    const PackWriterOptions& options_;
    PackSummary& summary_;
    std::uint32_t window_;
};

bool IsSeparator(char c, char separator) {
    return c == '/' || c == separator;
}

PackResult WritePackUnchecked(PackFileSystem& fileSystem, std::string_view folderPath, PackOutput& output,
                              const PackWriterOptions& options, PackSummary& summary) {
    const char separator = fileSystem.Separator();
    std::string folder(folderPath);
    while (folder.size() > 1 && IsSeparator(folder.back(), separator)) {
        folder.pop_back();
    }
    std::size_t lastSeparator = folder.size();
    while (lastSeparator > 0 && !IsSeparator(folder[lastSeparator - 1], separator)) {
        --lastSeparator;
    }
    const std::string baseName = folder.substr(lastSeparator);
    if (folder.empty() || !IsSeparator(folder.back(), separator)) {
        folder += separator;
    }

    Walk walk(fileSystem, output, options, summary);
    if (!walk.CollectFolder(folder, baseName.empty() ? std::string() : baseName + "\\", 0)) {
        return {PackStatus::WriteError, {}, {}};
    }
    std::vector<std::uint8_t> directoryBlock =
        BuildDirectoryBlock(summary.records, options.directoryKey, summary.trailer);
    if (!output.Write(directoryBlock) || !output.Write(EncodeTrailer(summary.trailer))) {
        return {PackStatus::WriteError, {}, {}};
    }
    if (walk.topFolderUnreadable) {
        return {PackStatus::FolderUnreadable, {}, std::string(folderPath)};
    }
    return {};
}

} // namespace

PackResult WritePack(PackFileSystem& fileSystem, std::string_view folderPath, PackOutput& output,
                     const PackWriterOptions& options, PackSummary* summary) {
    PackSummary local;
    PackSummary& result = summary != nullptr ? *summary : local;
    result = PackSummary{};
    try {
        return WritePackUnchecked(fileSystem, folderPath, output, options, result);
    } catch (const std::bad_alloc&) {
        return {PackStatus::OutOfMemory, {}, {}};
    }
}

} // namespace packvfs
