// Where a pack reader gets its bytes: a tiny random-access interface, so parsers and their tests do not care
// whether the pack is a file, a memory buffer or something reached through Windows calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace packvfs {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Total length in bytes.
    virtual std::uint64_t Size() const = 0;
    // Fills out with the bytes at offset; false when they cannot all be read (nothing is promised about out).
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// Reads from a buffer the caller keeps alive.
class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

  private:
    std::span<const std::uint8_t> bytes_;
};

// Reads from a file opened with the C library (single-byte path). Open returns null when it cannot be opened.
class FileSource final : public ByteSource {
  public:
    static std::unique_ptr<FileSource> Open(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

  private:
    FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    std::FILE* file_;
    std::uint64_t size_;
};

} // namespace packvfs
