// Replays load reports through the virtual-file core: the same calls in the same order, once against packs
// and once against the same files loose on disk, alternating in one run (warm cache), and prints packs over
// loose per kind of file and in total, with where the time goes (lookup, decode, copy, per-call overhead).
//
// Inputs: the reports recorded under Wine in bench/data/ (bench/record_load_reports.py re-records them), and
// a synthetic game of about 1,200 files of the kinds and sizes games ship, made here (deterministic). Each
// report's files are made on disk under a scratch folder with contents of their kind and the sizes the report
// shows, and packed one pack per top folder by the pack tool's own create command (level 9, its default).
//
//   load_replay [--rounds N] [REPORT...]     (no REPORT: bench/data/*.report and the synthetic game)
#include "packvfs/format/pack_format.h"
#include "packvfs/vfs/entry_index.h"
#include "packvfs/vfs/load_report.h"
#include "packvfs/vfs/load_report_writer.h"
#include "packvfs/vfs/pack_source.h"
#include "packvfs/vfs/tests/file_calls_only.h"
#include "packvfs/vfs/virtual_files.h"
#include "tools/packtool/pack_tool.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace packvfs;
using Clock = std::chrono::steady_clock;

// Takes the steady clock's time since start in nanoseconds; the steady clock never goes back, so a
// wall-clock change during a run cannot make a call's time negative.
std::uint64_t NsSince(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

// --- kinds of file
// ------------------------------------------------------------------------------------------

enum class Kind { Pictures, Meshes, Sounds, Text, Fonts, Folders, Other, Count };
// Indexed by a Kind's value, so the names must stay in the enum's order; Count is left out and
// sizes the array.
constexpr std::array<const char*, static_cast<std::size_t>(Kind::Count)> kKindNames = {
    "pictures", "meshes", "sounds", "text", "fonts", "folders", "other"};

// Returns the lowercased text after the last dot, or empty when there is no dot or the last dot
// sits in a folder part: "media\\v1.0\\readme" gives "", "A.BMP" gives "bmp".
std::string Extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t separator = name.find_last_of("\\/");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
        return "";
    }
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

// Sorts a name into a kind by its extension; any extension not in the table is Other.
Kind KindOf(std::string_view name) {
    static const std::map<std::string, Kind> kByExtension = {
        {"bmp", Kind::Pictures}, {"png", Kind::Pictures}, {"jpg", Kind::Pictures}, {"tga", Kind::Pictures},
        {"dds", Kind::Pictures}, {"x", Kind::Meshes},     {"3ds", Kind::Meshes},   {"b3d", Kind::Meshes},
        {"wav", Kind::Sounds},   {"ogg", Kind::Sounds},   {"txt", Kind::Text},     {"ini", Kind::Text},
        {"cfg", Kind::Text},     {"ttf", Kind::Fonts},    {"fon", Kind::Fonts}};
    const std::string extension = Extension(name);
    if (extension.empty()) {
        return Kind::Folders; // a folder's attributes or listing
    }
    const auto it = kByExtension.find(extension);
    return it == kByExtension.end() ? Kind::Other : it->second;
}

// --- contents of a kind, deterministic ---------------------------------------------------------------------

struct Random {
    // Xorshift state: a zero state stays zero forever, so callers seed it nonzero.
    std::uint64_t state;
    // Three shift-xor steps, then bits 11 and up of the 64-bit state, cut to 32 bits.
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 11);
    }
};

// Appends v little-endian, lowest byte first: 0x01020304 appends 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>(v >> (8 * i));
    }
}

// Makes size bytes shaped like the file's kind, so compression in packs meets data of roughly the
// right kind; the same name, size and seed always give the same bytes.
std::string Contents(std::string_view name, std::size_t size, std::uint64_t seed) {
    Random random{seed * 0x9E3779B97F4A7C15ull + 1};
    std::string out;
    out.reserve(size);
    const std::string extension = Extension(name);
    switch (KindOf(name)) {
    case Kind::Pictures:
        if (extension == "png" || extension == "jpg") { // already compressed: nearly random
            while (out.size() < size) {
                out += static_cast<char>(random.Next());
            }
        } else { // uncompressed pixels: smooth gradients with noise in the low bits
            // A 54-byte header: "BM", the four-byte size, then 48 zero bytes, before the pixels.
            out = "BM";
            PutU32(out, static_cast<std::uint32_t>(size));
            out.append(48, '\0');
            for (std::size_t i = 0; out.size() < size; ++i) {
                // The value climbs by one every 3 bytes (a pixel's three channels) and by two more
                // every 771 bytes, with only the low 3 bits random: bytes 0 to 2 are 0 to 7, bytes
                // 3 to 5 are 1 to 8.
                out += static_cast<char>(((i / 3) % 256 + (i / 771) * 2 + (random.Next() & 7)) & 0xFF);
            }
        }
        break;
    case Kind::Meshes: // vertex positions on a smooth surface, then triangle indices
        // Every third 4-byte word is the index i / 3; the other two are the float bits of the sine
        // or the row number i / 64, so nearby words repeat in pattern.
        for (std::uint32_t i = 0; out.size() < size; ++i) {
            const float values[3] = {static_cast<float>(i % 64), std::sin(static_cast<float>(i) * 0.05f),
                                     static_cast<float>(i / 64)};
            if (i % 3 == 0) {
                PutU32(out, i / 3);
            } else {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &values[i % 3], 4);
                PutU32(out, bits);
            }
        }
        break;
    case Kind::Sounds: // 16-bit samples: two tones and noise
        // A 40-byte header: "RIFF", the size field, "WAVEfmt " and 24 zero bytes, then two-byte
        // samples.
        out = "RIFF";
        // As in a RIFF header, the size counts everything after its first 8 bytes.
        PutU32(out, static_cast<std::uint32_t>(size - 8));
        out += "WAVEfmt ";
        out.append(24, '\0');
        for (std::uint32_t i = 0; out.size() < size; ++i) {
            // The two tones reach at most 8,500 and the noise adds -256 to 255, so the sum always
            // fits a 16-bit sample.
            const auto sample =
                static_cast<std::int16_t>(6000 * std::sin(i * 0.031) + 2500 * std::sin(i * 0.17) +
                                          static_cast<int>(random.Next() % 512) - 256);
            // Low byte first, as wave samples are stored.
            out += static_cast<char>(sample & 0xFF);
            out += static_cast<char>((sample >> 8) & 0xFF);
        }
        break;
    case Kind::Text: {
        static const char* const kWords[] = {"snow",   "frost",  "pine",  "lake",     "aurora",
                                             "valley", "level",  "spawn", "=",        "1",
                                             "0.5",    "player", "enemy", "[section]"};
        while (out.size() < size) {
            out += kWords[random.Next() % std::size(kWords)];
            // About one word in six ends its line with "\r\n"; the others are followed by a space.
            out += random.Next() % 6 == 0 ? "\r\n" : " ";
        }
        break;
    }
    default: // fonts and the rest: tables of small numbers among random bytes
        while (out.size() < size) {
            // A third of the bytes are fully random, the rest 0 to 15.
            out += static_cast<char>(random.Next() % 3 == 0 ? random.Next() : random.Next() % 16);
        }
        break;
    }
    // The loops above can overshoot by a word, a sample or a 4-byte value, and a header can be
    // longer than a small size; both are cut to exactly size bytes here.
    out.resize(size);
    return out;
}

// --- the synthetic game
// -------------------------------------------------------------------------------------

LoadRecord Call(LoadCall call, std::string name, std::uint32_t handle = 0) {
    // Only the call, name and handle are set; every other field keeps its default.
    LoadRecord record;
    record.call = call;
    record.name = std::move(name);
    record.handle = handle;
    return record;
}

// How the engine's runtime reads a file it loads: open, type query, size by seeking to the end and back, the
// reads, close.
void LoadFile(LoadReport& report, const std::string& name, std::size_t size, std::uint32_t handle,
              std::size_t piece) {
    // The 'r' detail marks a read open: GameFiles and Run treat a 'w' open as a written file and
    // skip it.
    LoadRecord open = Call(LoadCall::CreateFileA, name, handle);
    open.detail = 'r';
    report.records.push_back(open);
    report.records.push_back(Call(LoadCall::GetFileType, name, handle));
    LoadRecord seek = Call(LoadCall::SetFilePointer, name, handle);
    // The seek to the end ('2') reports the size as its bytes, which is where GameFiles takes the
    // file's size from; the seek back ('0') reports offset 0.
    seek.detail = '2';
    seek.bytes = size;
    report.records.push_back(seek);
    seek.detail = '0';
    seek.bytes = 0;
    report.records.push_back(seek);
    // With size 10,000 and piece 4,096 the reads get 4,096, 4,096 and 1,808 bytes; with size 8,192
    // a third read gets 0 bytes.
    for (std::size_t at = 0; at <= size; at += piece) { // the last read finds the end
        LoadRecord read = Call(LoadCall::ReadFile, name, handle);
        read.asked = static_cast<std::int64_t>(piece);
        read.bytes = std::min(piece, size - at);
        report.records.push_back(read);
    }
    report.records.push_back(Call(LoadCall::CloseHandle, name, handle));
}

// About 1,200 files in four top folders; the pictures are read in small pieces (a row at a time), the fonts
// opened again and again, a quarter of the pictures loaded twice (as an image and as a texture), and every
// folder listed and every name checked first, as games written for this engine do.
LoadReport SyntheticGame() {
    // A fixed seed, so every run builds the same game and the same sizes.
    Random random{20261214};
    struct File {
        std::string name;
        std::size_t size;
        std::size_t piece;
        int loads;
    };
    std::vector<File> files;
    // Draws from low up to high - 1: the high bound is never reached.
    const auto between = [&random](std::size_t low, std::size_t high) {
        return low + random.Next() % (high - low);
    };
    // 450 pictures: 150 each of bmp, png and jpg, 50 per set folder, so sets 0 to 8.
    for (int i = 0; i < 450; ++i) {
        const int form = i % 3;
        const std::string extension = form == 0 ? "bmp" : form == 1 ? "png" : "jpg";
        const std::size_t size = form == 0 ? between(3000, 200000) : between(1000, 40000);
        // 3 << (5 + i % 4) gives 96, 192, 384 or 768 bytes; only bmp files read in rows, the
        // others in 4,096-byte pieces.
        const std::size_t row = form == 0 ? 3 * std::size_t{1} << (5 + i % 4) : 4096; // 96 to 768 bytes
        files.push_back(
            {"media\\textures\\set" + std::to_string(i / 50) + "\\tex" + std::to_string(i) + "." + extension,
             size, row, i % 4 == 0 ? 2 : 1});
    }
    for (int i = 0; i < 220; ++i) {
        static const char* const kMeshForms[] = {"b3d", "3ds", "x"};
        files.push_back({"media\\meshes\\m" + std::to_string(i) + "." + kMeshForms[i % 3],
                         between(2000, 120000), 4096, 1});
    }
    for (int i = 0; i < 160; ++i) {
        files.push_back({"media\\sounds\\s" + std::to_string(i) + ".wav", between(8000, 300000), 4096, 1});
    }
    // 360 level parts in folders l0 to l11, alternating ini and txt.
    for (int i = 0; i < 360; ++i) {
        files.push_back(
            {"levels\\l" + std::to_string(i / 30) + "\\part" + std::to_string(i) + (i % 2 ? ".txt" : ".ini"),
             between(100, 6000), 4096, 1});
    }
    // Eight fonts, each loaded 12 times.
    for (int i = 0; i < 8; ++i) {
        files.push_back({"fonts\\face" + std::to_string(i) + ".ttf", between(30000, 90000), 4096, 12});
    }

    LoadReport report;
    // A set, so each folder is listed once and in sorted order.
    std::set<std::string> folders;
    for (const File& file : files) {
        // Adds every prefix ending before a backslash: "media\\meshes\\m0.b3d" adds "media" and
        // "media\\meshes".
        for (std::size_t at = file.name.find('\\'); at != std::string::npos;
             at = file.name.find('\\', at + 1)) {
            folders.insert(file.name.substr(0, at));
        }
    }
    // Handles start here and step by 4, so no two opens or listings share one; Run maps each to
    // whatever the replay's own call returns.
    std::uint32_t handle = 65537;
    for (const std::string& folder : folders) {
        LoadRecord attributes = Call(LoadCall::GetFileAttributesA, folder);
        report.records.push_back(attributes);
        // The listing, its three next calls and its close all carry this one handle.
        report.records.push_back(Call(LoadCall::FindFirstFileA, folder + "\\*", handle));
        for (int i = 0; i < 3; ++i) {
            // Three next calls whatever the folder holds; they carry no name and are matched by
            // handle alone.
            report.records.push_back(Call(LoadCall::FindNextFileA, "", handle));
        }
        report.records.push_back(Call(LoadCall::FindClose, "", handle));
        handle += 4;
    }
    for (const File& file : files) {
        // Each file's name is checked once, before all of its loads.
        report.records.push_back(Call(LoadCall::GetFileAttributesA, file.name));
        for (int load = 0; load < file.loads; ++load) {
            LoadFile(report, file.name, file.size, handle, file.piece);
            handle += 4;
        }
    }
    return report;
}

// --- the files a report reads
// -------------------------------------------------------------------------------

// A report's names turned into paths below the game's folder: an absolute name from the first of its parts
// that is one of the game's top folders.
class GameFiles {
  public:
    // Walks the report once: opens give each file a size and mark written files, and later calls
    // on an open read handle push its size up to the furthest offset seen.
    explicit GameFiles(const LoadReport& report) : byName_(FilesByName(report)) {
        std::unordered_map<std::uint32_t, std::pair<std::string, std::uint64_t>> position; // handle -> file
        std::set<std::uint32_t> written;
        for (const LoadRecord& record : report.records) {
            // Successful name-taking calls only; failed opens neither size a file nor track a
            // handle.
            if (OpensByName(record) && record.ok) {
                // A file opened for writing is the program's own output: its name is remembered
                // and it gets no size.
                if (record.detail == 'w') {
                    written.insert(record.handle);
                    writtenNames_.insert(FoldedName(record.name));
                    continue;
                }
                // A later read open on the same handle ends its written mark.
                written.erase(record.handle);
                const std::string file = Relative(record.name);
                if (file.empty()) {
                    continue;
                }
                // The size is the largest of what any open showed, what was seen before, and 1,024
                // for a whole-file mesh load.
                std::uint64_t& size = sizes_[file];
                size = std::max<std::uint64_t>(
                    {size, record.bytes, record.call == LoadCall::XFileLoad ? 1024ull : 0ull});
                if (record.call == LoadCall::CreateFileA) {
                    // Only CreateFileA handles are followed for reads and seeks, starting at
                    // offset 0.
                    position[record.handle] = {file, 0};
                }
            } else if (const auto it = position.find(record.handle); it != position.end()) {
                if (record.call == LoadCall::ReadFile) {
                    it->second.second += record.bytes;
                } else if (record.call == LoadCall::SetFilePointer && record.ok) {
                    // A successful seek's bytes are the offset it landed at.
                    it->second.second = record.bytes;
                } else if (record.call == LoadCall::CloseHandle) {
                    // A closed handle stops being followed; continue skips the size update below.
                    position.erase(it);
                    continue;
                }
                std::uint64_t& size = sizes_[it->second.first];
                // A file is at least as long as the furthest offset read or sought: seeking to the
                // end at 5,000 makes it 5,000 bytes.
                size = std::max(size, it->second.second);
            }
        }
        // The top folders are the first parts of the sized files' paths: "media\\sounds\\s0.wav"
        // gives "media".
        for (const auto& [file, size] : sizes_) {
            tops_.insert(file.substr(0, file.find('\\')));
        }
    }

    // The path below the game's folder ('\' between parts, folded), or empty for a name outside the game.
    std::string Relative(const std::string& name) const {
        // A name known to byName_ is first swapped for its mapped name.
        std::string folded = FoldedName(name);
        if (const auto it = byName_.find(folded); it != byName_.end()) {
            folded = it->second;
        }
        // A drive letter and colon, or a leading "\\\\", makes a name absolute; any other name is
        // already below the game's folder.
        const bool absolute = (folded.size() >= 3 && folded[1] == ':') || folded.starts_with("\\\\");
        if (!absolute) {
            return folded;
        }
        // Tries the rest after each backslash in turn: "c:\\games\\fv\\media\\a.bmp" with top
        // "media" returns "media\\a.bmp" at the third backslash.
        for (std::size_t at = folded.find('\\'); at != std::string::npos; at = folded.find('\\', at + 1)) {
            const std::string rest = folded.substr(at + 1);
            if (tops_.contains(rest.substr(0, rest.find('\\')))) {
                return rest;
            }
        }
        // An absolute name none of whose parts is a top folder lies outside the game.
        return "";
    }
    // True for any name some successful open had opened for writing.
    bool Written(const std::string& name) const { return writtenNames_.contains(FoldedName(name)); }
    const std::map<std::string, std::uint64_t>& Sizes() const { return sizes_; }
    const std::set<std::string>& Tops() const { return tops_; }

  private:
    std::unordered_map<std::string, std::string> byName_;
    std::map<std::string, std::uint64_t> sizes_;
    std::set<std::string> tops_;
    std::set<std::string> writtenNames_;
};

// --- the real functions: POSIX files, '\' taken as '/'
// --------------------------------------------------------

// The library tidies a request into a Windows path ("C:\\tmp\\game\\a.bmp" for "/tmp/game/a.bmp"); the drive
// is this replay's stand-in for the root.
std::string PosixPath(const char* name) {
    // Drops a leading drive ("C:") and turns backslashes to slashes: "C:\\tmp\\game\\a.bmp"
    // becomes "/tmp/game/a.bmp"; a null name becomes empty.
    std::string path = name ? name : "";
    if (path.size() >= 2 && path[1] == ':') {
        path.erase(0, 2);
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class PosixFiles final : public testing::FileCallsOnly {
  public:
    FileHandle CreateFileA(const char* name, std::uint32_t, std::uint32_t, void*, std::uint32_t,
                           std::uint32_t, FileHandle) override {
        // Opens read-only whatever access and disposition the call asks for.
        const int fd = ::open(PosixPath(name).c_str(), O_RDONLY);
        // fd 3 becomes handle 20, and Fd turns 20 back into 3; a failed open gives the invalid
        // handle.
        return fd < 0 ? kInvalidHandleValue
                      : static_cast<FileHandle>(4 * fd + 8); // kernel-like: multiples of 4
    }
    std::uint32_t ReadFile(FileHandle h, void* buffer, std::uint32_t count, std::uint32_t* countRead,
                           void*) override {
        // A failed read reports 0 bytes read and returns 0.
        const ssize_t n = ::read(Fd(h), buffer, count);
        *countRead = n < 0 ? 0 : static_cast<std::uint32_t>(n);
        return n >= 0;
    }
    std::uint32_t SetFilePointer(FileHandle h, std::int32_t distance, std::int32_t*,
                                 std::uint32_t method) override {
        // The method goes to lseek as its whence, so 0 seeks from the start and 2 from the end,
        // matching the report's '0' and '2' details; the high part of the distance is ignored.
        return static_cast<std::uint32_t>(::lseek(Fd(h), distance, static_cast<int>(method)));
    }
    std::uint32_t GetFileType(FileHandle h) override {
        struct stat info {};
        // Any descriptor that fstat accepts counts as a disk file.
        return ::fstat(Fd(h), &info) == 0 ? kFileTypeDisk : kFileTypeUnknown;
    }
    std::uint32_t CloseHandle(FileHandle h) override { return ::close(Fd(h)) == 0; }
    // The current folder is the drive root, so relative names resolve from the root.
    std::string CurrentFolder() override { return "C:\\"; }
    // 100 ns ticks, as the library compares a loose file's and its pack's; 0 when the name is no file.
    std::uint64_t FileWriteTime(const char* name) override {
        struct stat info {};
        // A missing name or a folder gives 0.
        if (::stat(PosixPath(name).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
            return 0;
        }
        // Seconds times 10,000,000 plus nanoseconds over 100, plus 1 so a file never gives 0: 1 s
        // and 500 ns give 10,000,006.
        return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 10'000'000u +
               static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100u + 1;
    }
    std::uint32_t GetFileAttributesA(const char* name) override {
        struct stat info {};
        // A name stat cannot find gives the invalid attributes; any other name is a folder or a
        // normal file.
        if (::stat(PosixPath(name).c_str(), &info) != 0) {
            return kInvalidFileAttributes;
        }
        return S_ISDIR(info.st_mode) ? kFileAttributeDirectory : kFileAttributeNormal;
    }
    // A pattern ending in '*' lists its folder; any other names one file.
    FileHandle FindFirstFileA(const char* pattern, FindData* found) override {
        std::string path = PosixPath(pattern);
        std::vector<std::string> names;
        // A pattern ending in '*' lists every entry of the folder before its last slash.
        if (!path.empty() && path.back() == '*') {
            const std::size_t slash = path.rfind('/');
            // A pattern with no slash lists the current working folder.
            const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
            if (DIR* dir = ::opendir(folder.c_str())) {
                while (const dirent* entry = ::readdir(dir)) {
                    // readdir's own "." and ".." entries are included, as Windows listings include
                    // them.
                    names.emplace_back(entry->d_name);
                }
                ::closedir(dir);
            }
        } else if (GetFileAttributesA(pattern) != kInvalidFileAttributes) {
            // A single existing name lists just its last part.
            names.push_back(path.substr(path.rfind('/') + 1));
        }
        // An empty listing (no folder, or no such file) gives the invalid handle and keeps
        // nothing.
        if (names.empty()) {
            return kInvalidHandleValue;
        }
        // Listing handles come from their own range, 4 apart.
        const FileHandle handle = nextListing_;
        nextListing_ += 4;
        listings_[handle] = {std::move(names), 0};
        // Like FindFirstFileA, fills found with the first entry, so the cursor moves to 1.
        FindNextFileA(handle, found);
        return handle;
    }
    std::uint32_t FindNextFileA(FileHandle handle, FindData* found) override {
        auto it = listings_.find(handle);
        // An unknown handle or a listing already used up gives 0.
        if (it == listings_.end() || it->second.second >= it->second.first.size()) {
            return 0;
        }
        *found = FindData{};
        // copy does not add a terminator; zeroing found first keeps the name terminated, and a
        // long name is cut to fit.
        it->second.first[it->second.second++].copy(found->name, sizeof found->name - 1);
        return 1;
    }
    // Returns 1 only for a handle that had a listing.
    std::uint32_t FindClose(FileHandle handle) override { return listings_.erase(handle) != 0; }

  private:
    // Inverse of the 4 * fd + 8 handle made in CreateFileA.
    static int Fd(FileHandle h) { return static_cast<int>((h - 8) / 4); }
    FileHandle nextListing_ = 0x40000000; // apart from the descriptors' handles and the library's
    std::unordered_map<FileHandle, std::pair<std::vector<std::string>, std::size_t>> listings_;
};

// The library's own pack reads, timed: reading a block and decoding it.
class TimedPacks final : public PackSource {
  public:
    explicit TimedPacks(PackSource& packs) : packs_(packs) {}
    // Directory reads pass through untimed; only block loads count as decode.
    MountStatus ReadDirectory(const std::string& path, std::vector<DirectoryRecord>& records) override {
        return packs_.ReadDirectory(path, records);
    }
    bool LoadEntry(const std::string& path, const DirectoryRecord& record,
                   std::vector<std::uint8_t>& data) override {
        // Times just the block read and decode, which the packs count under decode.
        const auto start = Clock::now();
        const bool loaded = packs_.LoadEntry(path, record, data);
        // Adds up; Run zeroes it before each call, so after a call it holds that call's decode
        // time only.
        loadNs += NsSince(start);
        return loaded;
    }
    std::uint64_t loadNs = 0;

  private:
    PackSource& packs_;
};

// Counts pack errors instead of showing them; Bench prints the count and warns when it is not
// zero.
struct CountingDisplay final : ErrorDisplay {
    int errors = 0;
    void ShowPackError(const std::string&) override { ++errors; }
};

// --- the replay
// ---------------------------------------------------------------------------------------------

enum class Cost { Lookup, Decode, Copy, PerCall, Count };
// Indexed by a Cost's value, so the names follow the enum's order.
constexpr std::array<const char*, static_cast<std::size_t>(Cost::Count)> kCostNames = {"lookup", "decode",
                                                                                       "copy", "per-call"};

// Nanoseconds per kind of file and per cost, summed over every call of every round a replay ran.
struct Costs {
    std::array<std::array<std::uint64_t, static_cast<std::size_t>(Cost::Count)>,
               static_cast<std::size_t>(Kind::Count)>
        ns{};
    // Sum over every kind and cost.
    std::uint64_t Total() const {
        std::uint64_t total = 0;
        for (const auto& kind : ns) {
            for (const std::uint64_t value : kind) {
                total += value;
            }
        }
        return total;
    }
    // Sum of one kind's row.
    std::uint64_t OfKind(Kind kind) const {
        std::uint64_t total = 0;
        for (const std::uint64_t value : ns[static_cast<std::size_t>(kind)]) {
            total += value;
        }
        return total;
    }
    // Sum of one cost's column across all kinds.
    std::uint64_t OfCost(Cost cost) const {
        std::uint64_t total = 0;
        for (const auto& kind : ns) {
            total += kind[static_cast<std::size_t>(cost)];
        }
        return total;
    }
};

// Reads and whole-file loads are copy; type queries, seeks and closes per-call; every other call
// (opens, attribute checks, listings) lookup. Decode time is split out of any of these in Run.
Cost CostOf(LoadCall call) {
    switch (call) {
    case LoadCall::ReadFile:
    case LoadCall::XFileLoad:
        return Cost::Copy;
    case LoadCall::GetFileType:
    case LoadCall::SetFilePointer:
    case LoadCall::CloseHandle:
        return Cost::PerCall;
    default:
        return Cost::Lookup;
    }
}

// One replay setting: the library with the game's packs mounted, or with nothing mounted over loose files.
class Replay {
  public:
    // With a writer, every call is recorded as the library does when its load report is on, and its time
    // includes the recording.
    Replay(const LoadReport& report, const GameFiles& files, const std::string& root, bool packed,
           LoadReportWriter* writer = nullptr)
        : report_(report), files_(files), root_(root), vfs_(real_, timedPacks_, display_), writer_(writer) {
        // Mounts one pack per top folder, each named after it under root; a mount that fails is
        // printed and the replay goes on with the others.
        if (packed) {
            for (const std::string& top : files.Tops()) {
                if (vfs_.InsertPack((root + "/" + top + ".pak").c_str()) == kMountFailed) {
                    std::fprintf(stderr, "cannot mount %s.pak\n", top.c_str());
                }
            }
        }
        // Every name once, as the runtime asks for it: a path below the game's folder.
        for (const LoadRecord& record : report.records) {
            // Works out each distinct name once here, so Run does no path work inside its timing.
            if (!record.name.empty() && !requests_.contains(record.name)) {
                const std::string relative = files.Relative(record.name);
                // A name outside the game gets an empty request, which Run skips.
                requests_[record.name] = relative.empty() ? "" : root + "\\" + relative;
            }
        }
        // One 1 MiB buffer for every read; Run clamps each read to its size.
        buffer_.resize(1 << 20);
    }

    // One pass over the report; adds each call's time to costs.
    void Run(Costs& costs) {
        // Local, so each run starts with no handles and leaves none behind.
        std::unordered_map<std::uint32_t, FileHandle> handles; // the report's handle -> this replay's
        std::set<std::uint32_t> skipped;                       // handles of files the program writes
        for (const LoadRecord& record : report_.records) {
            // An empty name, as next-file and close records carry, is not in the map and is added
            // here with an empty request.
            const std::string& request = requests_[record.name];
            // Opens for writing, names a written file had, and names outside the game are skipped,
            // and so is every later call on their handle.
            if (OpensByName(record) &&
                (record.detail == 'w' || files_.Written(record.name) || request.empty())) {
                skipped.insert(record.handle);
                continue;
            }
            // These calls are not replayed at all.
            if (record.call == LoadCall::WriteFile || record.call == LoadCall::CopyFileA ||
                record.call == LoadCall::AddFontResourceA || record.call == LoadCall::RemoveFontResourceA) {
                continue; // the program's own output, and calls the portable core answers from the system
            }
            const bool givesHandle =
                record.call == LoadCall::CreateFileA || record.call == LoadCall::FindFirstFileA;
            FileHandle handle = 0;
            // Calls that use a handle need the one this replay got for the report's handle.
            if (!givesHandle && record.call != LoadCall::GetFileAttributesA &&
                record.call != LoadCall::XFileLoad) {
                const auto it = handles.find(record.handle);
                // The handle was never opened in this replay (its open failed or was skipped), so
                // the call is skipped.
                if (it == handles.end() || skipped.contains(record.handle)) {
                    continue;
                }
                handle = it->second;
            }
            // An open, listing or attribute check of a name outside the game is not replayed.
            if ((givesHandle || record.call == LoadCall::GetFileAttributesA) && request.empty()) {
                continue;
            }
            // Cleared so decode time below is this call's only.
            timedPacks_.loadNs = 0;
            const auto start = Clock::now();
            // The writer's clock, for the record's start time.
            const std::uint64_t reportStart = writer_ ? writer_->Now() : 0;
            // Which pack serves the handle is taken before the call, since a close ends what the
            // handle is served by.
            const PackServing servingBefore = writer_ && handle ? vfs_.ServingHandle(handle) : PackServing{};
            std::uint32_t replayRead = 0;
            switch (record.call) {
            case LoadCall::CreateFileA:
                // Every open asks for the same read access and open flags, whatever the report
                // recorded.
                handle = vfs_.CreateFileA(request.c_str(), 0x80000000, 1, nullptr, 3, 0, 0);
                break;
            case LoadCall::GetFileType:
                vfs_.GetFileType(handle);
                break;
            case LoadCall::ReadFile: {
                std::uint32_t read = 0;
                // A negative ask reads 0 bytes and a larger one reads at most the buffer: an ask
                // of 2,000,000 reads at most 1,048,576.
                const auto asked = static_cast<std::uint32_t>(std::min<std::int64_t>(
                    std::max<std::int64_t>(record.asked, 0), static_cast<std::int64_t>(buffer_.size())));
                vfs_.ReadFile(handle, buffer_.data(), asked, &read, nullptr);
                bytesRead_ += read;
                replayRead = read;
                break;
            }
            case LoadCall::SetFilePointer:
                // The detail digit is the seek method: '2' gives 2, from the end.
                vfs_.SetFilePointer(handle, static_cast<std::int32_t>(record.asked), nullptr,
                                    static_cast<std::uint32_t>(record.detail - '0'));
                break;
            case LoadCall::CloseHandle:
                vfs_.CloseHandle(handle);
                break;
            case LoadCall::GetFileAttributesA:
                vfs_.GetFileAttributesA(request.c_str());
                break;
            case LoadCall::FindFirstFileA: {
                FindData found{};
                handle = vfs_.FindFirstFileA(request.c_str(), &found);
                break;
            }
            case LoadCall::FindNextFileA: {
                FindData found{};
                vfs_.FindNextFileA(handle, &found);
                break;
            }
            case LoadCall::FindClose:
                vfs_.FindClose(handle);
                break;
            case LoadCall::XFileLoad:
                // A mesh loaded whole goes through LoadWhole.
                LoadWhole(request);
                break;
            default:
                break;
            }
            // Recording is inside the timed span, so the reported replay's time includes it.
            if (writer_) {
                Record(record, request, handle, servingBefore, reportStart, replayRead);
            }
            // Time for the call (and any recording); the handle bookkeeping below is left out.
            const std::uint64_t took = NsSince(start);
            if (givesHandle) {
                // A failed open is not mapped, so later calls on its handle are skipped.
                if (handle != kInvalidHandleValue) {
                    handles[record.handle] = handle;
                }
            } else if (record.call == LoadCall::CloseHandle || record.call == LoadCall::FindClose) {
                handles.erase(record.handle);
            }
            // Listing calls count as folders; other calls take the kind of their request's name.
            auto& kind = costs.ns[static_cast<std::size_t>(record.call == LoadCall::FindFirstFileA ||
                                                                   record.call == LoadCall::FindNextFileA ||
                                                                   record.call == LoadCall::FindClose
                                                               ? Kind::Folders
                                                               : KindOf(request))];
            // Capped at the call's time so took - decode cannot wrap: a 50,000 ns read with 30,000
            // ns of decode adds 30,000 to decode and 20,000 to copy.
            const std::uint64_t decode = std::min(timedPacks_.loadNs, took);
            kind[static_cast<std::size_t>(Cost::Decode)] += decode;
            kind[static_cast<std::size_t>(CostOf(record.call))] += took - decode;
        }
        // A replay of a cut-off report leaves nothing open.
        for (const auto& [recorded, handle] : handles) {
            vfs_.CloseHandle(handle);
        }
    }
    // Pack errors over every run of this replay so far.
    int Errors() const { return display_.errors; }
    // Bytes the reads of every run so far got: the same from packs as from loose files, or the two replays
    // did not read the same game.
    std::uint64_t BytesRead() const { return bytesRead_; }

  private:
    // The record the library's recording replacement makes of a call, handed to the writer.
    void Record(const LoadRecord& call, const std::string& request, FileHandle handle,
                const PackServing& servingBefore, std::uint64_t start, std::uint32_t read) {
        // Builds the record afresh from this replay's request, handle and bytes read, keeping only
        // the call, detail and ask from the report's record.
        LoadRecord record;
        record.call = call.call;
        record.startNs = start;
        // tookNs runs from the writer-clock start through the call to now.
        record.tookNs = writer_->Now() - start;
        record.handle = handle;
        record.detail = call.detail;
        record.asked = call.asked;
        record.bytes = read;
        PackServing serving = servingBefore;
        // For calls that make a handle, what serves the new handle is asked after the call.
        if (call.call == LoadCall::CreateFileA || call.call == LoadCall::FindFirstFileA) {
            serving = vfs_.ServingHandle(handle);
            record.name = request;
        } else if (OpensByName(call) || call.call == LoadCall::GetFileAttributesA) {
            // Other name-taking calls ask what serves the name; calls without a name keep the
            // serving taken before the call.
            serving = vfs_.ServingName(request.c_str());
            record.name = request;
        }
        // A pack index when a pack serves it, packs as a whole for a listing from packs, otherwise
        // the disk.
        record.servedBy = serving.pack >= 0                 ? serving.pack
                          : serving.pack == kServingListing ? kServedByPacks
                                                            : kServedByDisk;
        writer_->Add(std::move(record));
    }

    // A .x mesh as the DirectX file library gets it: the packed file's bytes, or the loose file read whole.
    void LoadWhole(const std::string& request) {
        // A packed file is loaded in one call; once it matched a pack, the disk is not tried even
        // if the load failed.
        bool matched = false;
        if (vfs_.LoadPackedFile(request.c_str(), matched) || matched) {
            return;
        }
        const FileHandle handle = vfs_.CreateFileA(request.c_str(), 0x80000000, 1, nullptr, 3, 0, 0);
        std::uint32_t read = 0;
        // Reads the loose file in 1 MiB pieces until a read fails or returns 0 bytes.
        while (vfs_.ReadFile(handle, buffer_.data(), static_cast<std::uint32_t>(buffer_.size()), &read,
                             nullptr) &&
               read != 0) {
        }
        vfs_.CloseHandle(handle);
    }

    // Held by reference: the report and GameFiles must outlive the replay.
    const LoadReport& report_;
    const GameFiles& files_;
    std::string root_;
    // real_, packs_, timedPacks_ and display_ are declared before vfs_, so they are built before
    // it takes them.
    PosixFiles real_;
    FilePackSource packs_{std::string(DirectoryKey())};
    TimedPacks timedPacks_{packs_};
    CountingDisplay display_;
    VirtualFileSystem vfs_;
    // Each report name to its full request below root, or empty for a name outside the game.
    std::unordered_map<std::string, std::string> requests_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bytesRead_ = 0;
    LoadReportWriter* writer_;
};

// The report's text, written to a file as the library writes it.
class FileSink final : public ReportSink {
  public:
    // Opens the file in binary mode, so the report's text is written byte for byte.
    explicit FileSink(const fs::path& path) : out_(path, std::ios::binary) {}
    void Write(std::string_view text) override {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

  private:
    std::ofstream out_;
};

// --- a report's bench
// ---------------------------------------------------------------------------------------

bool MakeGame(const GameFiles& files, const fs::path& root) {
    // Starts from an empty folder, so no file from an earlier report stays in the packs or on
    // disk.
    fs::remove_all(root);
    std::uint64_t seed = 1;
    // The map gives the files in sorted order with seeds from 1, so the same report always makes
    // the same bytes.
    for (const auto& [file, size] : files.Sizes()) {
        fs::path path = root;
        std::string part;
        std::istringstream parts(file);
        // Each part between backslashes becomes one path part below root.
        while (std::getline(parts, part, '\\')) {
            path /= part;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Contents(file, size, seed++);
    }
    for (const std::string& top : files.Tops()) {
        std::ostringstream out;
        std::ostringstream err;
        const std::string pack = (root / (top + ".pak")).string();
        // One pack per top folder, made from that folder with two jobs; the first failure prints
        // the tool's errors and stops.
        if (packtool::RunPackTool({"create", pack, (root / top).string(), "--jobs", "2"}, out, err) != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return false;
        }
    }
    return true;
}

// Nanoseconds to milliseconds per round: 3,000,000 ns over 6 rounds is 0.5 ms.
double Ms(std::uint64_t ns, int rounds) {
    return static_cast<double>(ns) / 1e6 / rounds;
}

// Builds the report's game, times its replay from packs, from loose files and from packs with
// recording, prints the figures, and deletes the game.
void Bench(const std::string& title, const LoadReport& report, int minRounds, const fs::path& scratch) {
    fs::create_directories(scratch);
    const GameFiles files(report);
    const fs::path root = scratch / "game";
    if (!MakeGame(files, root)) {
        return;
    }
    std::uint64_t bytes = 0;
    // Total size of every file made, printed in MB.
    for (const auto& [file, size] : files.Sizes()) {
        bytes += size;
    }
    Replay packed(report, files, root.string(), true);
    Replay loose(report, files, root.string(), false);
    LoadReportWriter writer(std::make_unique<FileSink>(scratch / "replay.report"));
    // The third replay records each call to replay.report in the scratch folder.
    Replay reported(report, files, root.string(), true, &writer);

    // A warm-up of each (the cache, the allocator), then rounds alternating which goes first, enough for
    // a second of replay.
    Costs warm;
    // One pass of each replay warms up; its costs are dropped, and its time sizes the rounds.
    const auto warmStart = Clock::now();
    packed.Run(warm);
    loose.Run(warm);
    reported.Run(warm);
    const double pairSeconds = static_cast<double>(NsSince(warmStart)) / 1e9;
    // About one second's worth of rounds, at least minRounds and at most 2,000, then made even so
    // each order runs equally often: a 0.04 s pass gives 25 and then 24.
    const int rounds = std::clamp(static_cast<int>(1.0 / std::max(pairSeconds, 1e-6)), minRounds, 2000) & ~1;
    Costs packedCosts;
    Costs looseCosts;
    Costs reportedCosts;
    for (int round = 0; round < rounds; ++round) {
        // Even rounds run packs first and odd rounds run them last, so neither setting gains from
        // always following the other.
        if (round % 2 == 0) {
            packed.Run(packedCosts);
            loose.Run(looseCosts);
            reported.Run(reportedCosts);
        } else {
            reported.Run(reportedCosts);
            loose.Run(looseCosts);
            packed.Run(packedCosts);
        }
    }
    // Closed only after every run, so the report holds every recorded call.
    writer.Close();

    std::printf("\n%s: %zu calls, %zu files (%.1f MB), %d rounds each, alternating\n", title.c_str(),
                report.records.size(), files.Sizes().size(), static_cast<double>(bytes) / 1e6, rounds);
    // Both replays ran the same number of times, so equal games read equal totals.
    if (packed.BytesRead() != loose.BytesRead()) {
        std::printf("  the replays read %llu bytes from packs but %llu from loose files: not the same game\n",
                    static_cast<unsigned long long>(packed.BytesRead()),
                    static_cast<unsigned long long>(loose.BytesRead()));
    }
    if (packed.Errors() + loose.Errors() != 0) {
        std::printf("  %d pack errors: the figures below are not to be trusted\n",
                    packed.Errors() + loose.Errors());
    }
    std::printf("  %-10s %12s %12s %12s\n", "kind", "loose ms", "packs ms", "packs/loose");
    for (std::size_t k = 0; k < static_cast<std::size_t>(Kind::Count); ++k) {
        const std::uint64_t l = looseCosts.OfKind(static_cast<Kind>(k));
        const std::uint64_t p = packedCosts.OfKind(static_cast<Kind>(k));
        // A kind neither replay touched is not printed; the ratio is 0 when loose spent no time.
        if (l + p != 0) {
            std::printf("  %-10s %12.3f %12.3f %12.2f\n", kKindNames[k], Ms(l, rounds), Ms(p, rounds),
                        l ? static_cast<double>(p) / static_cast<double>(l) : 0.0);
        }
    }
    // The divisor is at least 1, so a total of zero loose time cannot divide by zero.
    std::printf("  %-10s %12.3f %12.3f %12.2f\n", "total", Ms(looseCosts.Total(), rounds),
                Ms(packedCosts.Total(), rounds),
                static_cast<double>(packedCosts.Total()) /
                    static_cast<double>(std::max<std::uint64_t>(1, looseCosts.Total())));
    std::printf("  cost split, ms per round:");
    for (const char* name : kCostNames) {
        std::printf(" %10s", name);
    }
    std::printf("\n");
    // One line per setting with its time in each cost.
    for (const auto& [name, costs] : {std::pair{"loose", &looseCosts}, std::pair{"packs", &packedCosts}}) {
        std::printf("  %-24s", name);
        for (std::size_t c = 0; c < static_cast<std::size_t>(Cost::Count); ++c) {
            std::printf(" %10.3f", Ms(costs->OfCost(static_cast<Cost>(c)), rounds));
        }
        std::printf("\n");
    }
    // What recording costs: packs with the report on over packs without it.
    std::printf("  with the load report on: packs %.3f ms per round, %.2f x packs without it\n",
                Ms(reportedCosts.Total(), rounds),
                static_cast<double>(reportedCosts.Total()) /
                    static_cast<double>(std::max<std::uint64_t>(1, packedCosts.Total())));
    // The scratch folder and replay.report stay until main removes them.
    fs::remove_all(root);
}

} // namespace

int main(int argc, char** argv) {
    // At least 6 rounds unless --rounds says otherwise.
    int minRounds = 6;
    std::vector<std::string> reports;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            // Never below 2, so both orders run; a value atoi cannot read gives 0 and so 2.
            minRounds = std::max(2, std::atoi(argv[++i]));
        } else {
            reports.push_back(arg);
        }
    }
    const bool defaults = reports.empty();
    if (defaults) {
        // With no report named, every .report file in the source tree's bench/data is replayed.
        for (const auto& entry : fs::directory_iterator(fs::path(FROSTVALE_SOURCE_DIR) / "bench" / "data")) {
            if (entry.path().extension() == ".report") {
                reports.push_back(entry.path().string());
            }
        }
        // Sorted so reports run in the same order every time.
        std::sort(reports.begin(), reports.end());
    }
    // The process id in the name keeps runs at the same time apart.
    const fs::path scratch =
        fs::temp_directory_path() / ("frostvale_load_replay_" + std::to_string(::getpid()));
    std::printf(
        "Load replay: each report's calls through the virtual-file core, against packs (level 9) and\n"
        "against the same files loose on disk; ms are per round, packs/loose below 1 is packs faster.\n"
        "decode: reading a packed block and decoding it; per-call: type queries, seeks and closes.\n");
    for (const std::string& path : reports) {
        std::ifstream in(path, std::ios::binary);
        LoadReport report;
        std::string error;
        // A report that cannot be read stops the whole run with status 1.
        if (!in || !ReadLoadReport(in, report, error)) {
            std::fprintf(stderr, "cannot read the load report %s %s\n", path.c_str(), error.c_str());
            return 1;
        }
        // Titled by the report's file name.
        Bench(fs::path(path).filename().string(), report, minRounds, scratch);
    }
    if (defaults) {
        // The synthetic game runs only when no report was named.
        Bench("synthetic game", SyntheticGame(), minRounds, scratch);
    }
    // Removes the scratch folder with the recorded replay.report in it.
    fs::remove_all(scratch);
    return 0;
}
