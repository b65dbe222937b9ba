// In-memory file system and pack output for writer and reader tests.
#pragma once

#include "packvfs/format/pack_reader.h"
#include "packvfs/format/pack_writer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace packvfs::testing {

// prefix + decimal(number) + suffix, built by appending (GCC 12 warns falsely on "literal" + to_string).
inline std::string Numbered(std::string prefix, int number, std::string_view suffix = {}) {
    // Appends rather than concatenating a literal with to_string; the result is the same.
    prefix += std::to_string(number);
    prefix += suffix;
    return prefix;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Repetitive text that the codec shrinks well.
inline std::vector<std::uint8_t> Compressible(std::size_t length, char seed = 'a') {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Each byte is seed + i % 7 + (i / 97) % 3, so with seed 'a' every byte stays within 'a'
        // to 'a' + 8. For example, i = 100 gives 'a' + 2 + 1 = 'd'.
        bytes[i] = static_cast<std::uint8_t>(seed + (i % 7) + ((i / 97) % 3));
    }
    return bytes;
}

// Bytes that do not compress (xorshift noise).
inline std::vector<std::uint8_t> Noise(std::size_t length, std::uint32_t seed = 12345) {
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) {
        // Xorshift with shifts 13, 17 and 5; only the top byte of each state is kept.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// Paths use '/' and folders are listed in the order their entries were added.
class FakeFileSystem final : public PackFileSystem {
  public:
    void AddFolder(const std::string& path) { AddEntry(path, true); }
    // Adding a path again lists it twice in folder listings, while files_ keeps only the last
    // bytes.
    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes) {
        AddEntry(path, false);
        files_[path] = std::move(bytes);
    }
    void AddUnreadableFile(const std::string& path) {
        AddEntry(path, false);
        // An entry that lists normally but that ReadWholeFile refuses.
        files_[path] = std::nullopt;
    }

    char Separator() const override { return '/'; }
    bool ListFolder(const std::string& folderPath, std::vector<FolderEntry>& entries) override {
        // folderPath must end with '/'. The separator is dropped to match the names given to
        // AddFolder, so "data/" checks "data".
        std::string folder = folderPath.substr(0, folderPath.size() - 1);
        if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) {
            return false;
        }
        // Listings start with "." and ".." as a real folder listing does.
        entries = {{".", true}, {"..", true}};
        for (const auto& [path, isFolder] : order_) {
            // Only direct children pass: longer than folderPath, starting with it, and with no
            // further '/'. So "data/sub/a.txt" is left out of "data/", and entries are returned
            // relative to the folder.
            if (path.size() > folderPath.size() && path.compare(0, folderPath.size(), folderPath) == 0 &&
                path.find('/', folderPath.size()) == std::string::npos) {
                entries.push_back({path.substr(folderPath.size()), isFolder});
            }
        }
        return true;
    }
    bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) override {
        auto it = files_.find(path);
        // Fails both for a path never added and for one added by AddUnreadableFile.
        if (it == files_.end() || !it->second) {
            return false;
        }
        bytes = *it->second;
        return true;
    }

  private:
    void AddEntry(const std::string& path, bool isFolder) {
        order_.emplace_back(path, isFolder);
        if (isFolder) {
            folders_.push_back(path);
        }
    }
    std::vector<std::pair<std::string, bool>> order_;
    std::vector<std::string> folders_;
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> files_;
};

class MemoryOutput final : public PackOutput {
  public:
    explicit MemoryOutput(std::string path = "") : path_(std::move(path)) {}
    bool Write(std::span<const std::uint8_t> bytes) override {
        // A write that would carry the total past the limit fails whole and stores nothing. With
        // FailAfter(10) and 8 bytes stored, a 3-byte write fails but a 2-byte one succeeds.
        if (failAfter_ && bytes_.size() + bytes.size() > *failAfter_) {
            return false;
        }
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }
    // Only the path given at construction is treated as the pack's own output file.
    bool IsOutputFile(const std::string& path) override { return path == path_; }
    void FailAfter(std::size_t bytes) { failAfter_ = bytes; }
    std::vector<std::uint8_t> bytes_;

  private:
    std::string path_;
    std::optional<std::size_t> failAfter_;
};

struct WrittenPack {
    PackResult result;
    PackSummary summary;
    std::vector<std::uint8_t> bytes;
};

// Runs WritePack on folder of fs into a fresh MemoryOutput. It returns the result, the summary and
// every byte written, including those of a write that later failed.
inline WrittenPack Pack(FakeFileSystem& fs, std::string_view folder, int level,
                        PackProgress* progress = nullptr, std::string outputPath = "", unsigned jobs = 1) {
    MemoryOutput output(std::move(outputPath));
    PackWriterOptions options;
    options.level = level;
    options.progress = progress;
    options.jobs = jobs;
    WrittenPack written;
    written.result = WritePack(fs, folder, output, options, &written.summary);
    written.bytes = std::move(output.bytes_);
    return written;
}

} // namespace packvfs::testing
