/*
 * Gives pack readers random access to bytes held in memory or in a C-library file, checking every
 * read against the source's length before any bytes move.
 */
#include "packvfs/format/byte_source.h"

#include <cstring>

namespace packvfs {
namespace {

bool SeekTo(std::FILE* file, std::uint64_t offset, int origin) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), origin) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), origin) == 0;
#endif
}

long long TellPosition(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

// Offset is checked first so that size - offset cannot wrap: offset 10, length 5 and size 12 give
// 5 <= 2, which is false.
bool InRange(std::uint64_t offset, std::size_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

} // namespace

bool MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!InRange(offset, out.size(), bytes_.size())) {
        return false;
    }
    // An empty read at offset == size succeeds without touching memory.
    if (!out.empty()) {
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
    }
    return true;
}

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    long long size = -1;
    // The length is where a seek to the end lands, and the file is closed when that fails.
    if (SeekTo(file, 0, SEEK_END)) {
        size = TellPosition(file);
    }
    if (size < 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(file, static_cast<std::uint64_t>(size)));
}

FileSource::~FileSource() {
    std::fclose(file_);
}

bool FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!InRange(offset, out.size(), size_)) {
        return false;
    }
    if (out.empty()) {
        return true;
    }
    // Each read seeks first, because the position is left wherever Open or the last read put it; a
    // short fread fails the read.
    return SeekTo(file_, offset, SEEK_SET) && std::fread(out.data(), 1, out.size(), file_) == out.size();
}

} // namespace packvfs
