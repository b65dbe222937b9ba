#include "packvfs/format/pack_writer.h"

#include "packvfs/codec/jcalg1.h"
#include "packvfs/format/ordered_work.h"

#include <new>
#include <optional>

namespace packvfs {

std::uint32_t WindowForLevel(int level) {
    if (level <= 0) {
        return 0;
    }
    const std::size_t topLevel = kLevelWindows.size();
    return kLevelWindows[std::min(static_cast<std::size_t>(level), topLevel) - 1];
}

namespace {

// How far helper threads may run ahead of the writer: files, and bytes of finished blocks.
constexpr std::size_t kAheadFiles = 1024;
constexpr std::size_t kHeldBlockBytes = 64 * 1024 * 1024;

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

// One file of the walk, from its name to the block that goes into the pack.
struct FileJob {
    std::string walkedPath;
    std::string name;                // the directory name, lower-cased
    std::optional<SkipReason> skip;  // set when the file is left out
    std::uint32_t length = 0;        // the file's length
    std::vector<std::uint8_t> block; // scrambled, ready to write (empty for a file of length 0)
};

class Walk {
  public:
    Walk(PackFileSystem& fileSystem, PackOutput& output, const PackWriterOptions& options,
         PackSummary& summary)
        : fileSystem_(fileSystem), output_(output), options_(options), summary_(summary),
          window_(WindowForLevel(options.level)) {}

    // Lists folderPath (ending with the separator) depth-first into jobs_; relativeName is the names' prefix
    // for its files, ending with "\".
    void CollectFolder(const std::string& folderPath, const std::string& relativeName, int depth) {
        std::vector<FolderEntry> entries;
        if (!fileSystem_.ListFolder(folderPath, entries)) {
            if (depth == 0) {
                topFolderUnreadable = true;
            }
            return;
        }
        for (const FolderEntry& entry : entries) {
            if (entry.name == "." || entry.name == "..") {
                continue;
            }
            if (entry.isFolder) {
                CollectFolder(folderPath + entry.name + fileSystem_.Separator(),
                              relativeName + entry.name + "\\", depth + 1);
                continue;
            }
            FileJob job{folderPath + entry.name, LowerName(relativeName + entry.name), {}, 0, {}};
            // The pack itself is never read: it is being written.
            if (output_.IsOutputFile(job.walkedPath)) {
                job.skip = SkipReason::PackItself;
            } else if (job.name.size() > kMaxNameLength) {
                job.skip = SkipReason::NameTooLong;
            } else if (NameFault(job.name) != nullptr) {
                job.skip = SkipReason::BadName; // a pack that holds it could not be mounted
            }
            jobs_.push_back(std::move(job));
        }
    }

    // Reads, compresses and scrambles every file, jobs at a time, and writes them in the walk's order.
    // Returns false only on a write error, which ends the walk.
    bool WriteFiles() {
        const unsigned jobs = options_.jobs < 1 ? 1 : options_.jobs;
        if (jobs == 1) {
            // One thread: the codec's progress is shown as each file is compressed.
            encoders_.resize(1);
            return RunOrdered(
                jobs_.size(), 1, 1,
                [this](std::size_t i, unsigned) {
                    Prepare(jobs_[i], encoders_[0], options_.progress, dataOffset_);
                },
                [this](std::size_t i) { return Commit(jobs_[i], false); });
        }
        // Helpers run well ahead of the writer, so that one large file does not leave the others idle while
        // it is compressed; the finished blocks waiting for their turn are bounded in bytes.
        encoders_.resize(jobs);
        const HeldWeight held{kHeldBlockBytes, [this](std::size_t i) { return jobs_[i].block.size(); }};
        return RunOrdered(
            jobs_.size(), jobs, kAheadFiles,
            [this](std::size_t i, unsigned worker) { Prepare(jobs_[i], encoders_[worker], nullptr, 0); },
            [this](std::size_t i) { return Commit(jobs_[i], true); }, held);
    }

    bool topFolderUnreadable = false;

  private:
    // Everything that depends on the file alone; runs on any thread. progress is only given on the
    // writing thread; knownOffset is the data offset where it is known (files prepared in order), else 0.
    void Prepare(FileJob& job, jcalg1::BlockEncoder& encoder, PackProgress* progress,
                 std::uint32_t knownOffset) {
        if (job.skip) {
            return;
        }
        std::vector<std::uint8_t> bytes;
        try {
            if (!fileSystem_.ReadWholeFile(job.walkedPath, bytes)) {
                job.skip = SkipReason::Unreadable;
                return;
            }
        } catch (const std::bad_alloc&) { // more than this process can hold (about 1 GB in 32 bits)
            job.skip = SkipReason::TooLarge;
            return;
        }
        // A kept block is never longer than the file, so this bounds every later offset too; Commit checks
        // again with the data offset of the file's turn.
        if (bytes.size() > kMaxFieldValue - knownOffset) {
            job.skip = SkipReason::TooLarge;
            return;
        }
        job.length = static_cast<std::uint32_t>(bytes.size());
        if (job.length == 0) {
            return;
        }
        if (progress != nullptr) {
            progress->FileStarted(job.walkedPath, job.length);
        }
        job.block = Compress(encoder, bytes, progress);
        if (job.block.empty() || job.block.size() >= bytes.size()) {
            job.block = std::move(bytes);
            if (progress != nullptr) {
                progress->Advance(job.length, job.length);
            }
        }
        ScrambleBlock(job.block, job.name);
    }

    // Records and writes a prepared file, in the walk's order. reportProgress: the file's progress was not
    // shown while it was compressed, so it is shown now.
    bool Commit(FileJob& job, bool reportProgress) {
        if (!job.skip && job.length > kMaxFieldValue - dataOffset_) {
            job.skip = SkipReason::TooLarge;
        }
        if (job.skip) {
            summary_.skipped.push_back({std::move(job.walkedPath), *job.skip});
            return true;
        }
        const auto storedSize = static_cast<std::uint32_t>(job.block.size());
        if (reportProgress && options_.progress != nullptr && job.length != 0) {
            options_.progress->FileStarted(job.walkedPath, job.length);
            options_.progress->Advance(job.length, storedSize);
        }
        summary_.records.push_back(DirectoryRecord{storedSize, job.length, dataOffset_, std::move(job.name)});
        if (storedSize != 0 && !output_.Write(job.block)) {
            return false;
        }
        dataOffset_ += storedSize;
        job = FileJob{};
        return true;
    }

    // Empty when the file is to be stored (level <= 0, data that will not compress, or the encoder could
    // not run).
    std::vector<std::uint8_t> Compress(jcalg1::BlockEncoder& encoder, const std::vector<std::uint8_t>& bytes,
                                       PackProgress* progressTarget) {
        if (window_ == 0 || jcalg1::LooksIncompressible(bytes)) {
            return {};
        }
        ProgressContext context{progressTarget, static_cast<std::uint32_t>(bytes.size())};
        const jcalg1::Progress progress{&ReportProgress, &context};
        try {
            return encoder.Encode(bytes, window_, progressTarget != nullptr ? &progress : nullptr);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    PackFileSystem& fileSystem_;
    PackOutput& output_;
    const PackWriterOptions& options_;
    PackSummary& summary_;
    std::uint32_t window_;
    std::vector<FileJob> jobs_;
    std::vector<jcalg1::BlockEncoder> encoders_; // one per worker, kept from file to file
    std::uint32_t dataOffset_ = 0;               // where the next block goes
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
    walk.CollectFolder(folder, baseName.empty() ? std::string() : baseName + "\\", 0);
    if (!walk.WriteFiles()) {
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
