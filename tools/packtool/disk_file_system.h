// The tool's file system for the pack writer: std::filesystem, each folder's entries sorted by name the way
// Windows' file system lists them (case-insensitive ordinal), so the same folder gives the same pack
// anywhere.
#pragma once

#include "packvfs/format/pack_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace packtool {

// Case-insensitive ordinal order: bytes compared after folding lower-case letters (a-z, 0xE0-0xFE) up;
// names equal that way fall back to their raw bytes, so the order is total.
bool NameLess(const std::string& a, const std::string& b);

// Lists regular files and real folders only: a link to a folder is not followed (so no link loop can be
// walked) and pipes, devices and sockets are never opened (reading them could block); both are left out and
// remembered. A link to a regular file is packed as that file.
class DiskFileSystem final : public packvfs::PackFileSystem {
  public:
    struct LeftOut {
        std::string path;
        const char* reason;
    };

    char Separator() const override;
    bool ListFolder(const std::string& folderPath, std::vector<packvfs::FolderEntry>& entries) override;
    bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) override;

    // Entries the listings left out, in the order met.
    const std::vector<LeftOut>& LeftOutEntries() const { return leftOut_; }

  private:
    std::vector<LeftOut> leftOut_;
};

// Writes the pack to a file created (or emptied) at path.
class FileOutput final : public packvfs::PackOutput {
  public:
    explicit FileOutput(const std::string& path);
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Write(std::span<const std::uint8_t> bytes) override;
    bool IsOutputFile(const std::string& path) override;
    // Flushes and closes; false when anything failed to reach the file.
    bool Close();

  private:
    std::filesystem::path path_;
    std::FILE* file_;
    bool failed_ = false;
};

} // namespace packtool
