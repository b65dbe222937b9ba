/*
 * Implements the pack writer's file system on std::filesystem and its output on stdio. ListFolder
 * lists one folder, puts links to folders and anything neither file nor folder into leftOut_, and
 * sorts the rest with NameLess. ReadWholeFile then reads each listed file in 64 KB chunks.
 * FileOutput opens the pack in its constructor, latches the first write or close failure in
 * failed_, and closes in the destructor if Close was not called.
 */
#include "tools/packtool/disk_file_system.h"

#include <algorithm>

namespace packtool {
namespace fs = std::filesystem;

namespace {

// Moves a-z and bytes 0xE0-0xFE down by 0x20, e.g. 'q' becomes 'Q' and 0xE9 becomes 0xC9; every
// other byte is kept.
unsigned char FoldUp(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE)) {
        return static_cast<unsigned char>(c - 0x20);
    }
    return c;
}

} // namespace

bool NameLess(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldUp(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldUp(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y;
        }
    }
    // With a common prefix equal after folding, the shorter name sorts first, e.g. "ab" before
    // "AB1".
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // Names equal after folding and of equal length are ordered by unsigned raw bytes, so "ABC"
    // comes before "abc".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

char DiskFileSystem::Separator() const {
    return static_cast<char>(fs::path::preferred_separator);
}

bool DiskFileSystem::ListFolder(const std::string& folderPath, std::vector<packvfs::FolderEntry>& entries) {
    std::error_code error;
    fs::directory_iterator it(folderPath, error);
    if (error) {
        return false;
    }
    // Cleared only once the folder could be opened, so an opening failure leaves the caller's
    // entries untouched.
    entries.clear();
    // increment reports into error, which is checked after the loop and fails the whole listing.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        const fs::file_status own = it->symlink_status(typeError);
        // typeError is not checked: a failed status counts as not existing, so a broken link
        // passes the filter below and is listed as a file.
        const fs::file_status target = it->status(typeError); // what a link points at
        const std::string path = it->path().string();
        if (fs::is_symlink(own) && fs::is_directory(target)) {
            leftOut_.push_back({path, "link to a folder (not followed)"});
            continue;
        }
        if (!fs::is_directory(target) && !fs::is_regular_file(target) && fs::exists(target)) {
            leftOut_.push_back({path, "not a regular file"});
            continue;
        }
        entries.push_back({it->path().filename().string(), fs::is_directory(target)});
    }
    if (error) {
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const packvfs::FolderEntry& a, const packvfs::FolderEntry& b) {
                  return NameLess(a.name, b.name);
              });
    return true;
}

bool DiskFileSystem::ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    // is_regular_file follows links, so a link to a regular file reads as that file.
    if (!fs::is_regular_file(path, error)) { // replaced by something else since it was listed
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    std::uint8_t chunk[64 * 1024];
    bool ok = true;
    while (true) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means end of file or an error, and ferror tells them apart; a file of
        // exactly 64 KB takes one more read of zero bytes.
        if (got < sizeof chunk) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

FileOutput::FileOutput(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {}

FileOutput::~FileOutput() {
    Close();
}

bool FileOutput::Write(std::span<const std::uint8_t> bytes) {
    if (file_ == nullptr || failed_) {
        return false;
    }
    // An empty span succeeds without calling fwrite.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
    }
    return !failed_;
}

bool FileOutput::IsOutputFile(const std::string& path) {
    std::error_code error;
    // equivalent reports an error when either path does not exist, so a missing path is never the
    // output.
    return fs::equivalent(path_, path, error) && !error;
}

bool FileOutput::Close() {
    if (file_ == nullptr) {
        return false;
    }
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    // Cleared so the destructor's Close returns at once instead of closing twice.
    file_ = nullptr;
    return !failed_;
}

} // namespace packtool
