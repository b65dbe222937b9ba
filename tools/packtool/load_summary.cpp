/*
 * Turns a load report into four text sections. One pass over the records totals time per call kind
 * and builds a FileUse per file, keyed by the name FilesByName gives each folded name. By-name
 * opens create the entry, and later calls on a CreateFileA handle are charged to that file through
 * openHandles until CloseHandle. The files are then put in first-open order and filtered or sorted
 * for the packable, repeated and first-opened lists. The call table is printed in LoadCall order,
 * as std::map keeps it.
 */
#include "tools/packtool/load_summary.h"

#include "packvfs/vfs/entry_index.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace packtool {

namespace {

using packvfs::LoadCall;
using packvfs::LoadRecord;

// One file the program read, by its folded name.
struct FileUse {
    std::string name; // as first asked
    // Index into firstOrder, set at the first read open.
    std::size_t firstOpen = 0;
    int opens = 0;
    std::int32_t servedBy = packvfs::kServedByDisk; // at the first open
    // Set if any read open came from the disk, not only the first.
    bool fromDisk = false;
    // Set by a write open or by a WriteFile on its handle; such files are never listed as
    // packable.
    bool written = false;
    std::uint64_t bytesRead = 0;
    std::uint64_t tookNs = 0;
};

// Non-negative values name a pack by index; any negative value prints as disk.
std::string Served(std::int32_t servedBy) {
    return servedBy >= 0 ? "pack " + std::to_string(servedBy) : "disk";
}

std::string Milliseconds(std::uint64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ns) / 1e6);
    return text;
}

struct CallTime {
    std::uint64_t count = 0;
    std::uint64_t ns = 0;
    std::uint64_t packCount = 0;
    std::uint64_t packNs = 0;
};

} // namespace

void WriteLoadSummary(const packvfs::LoadReport& report, std::ostream& out) {
    std::unordered_map<std::string, FileUse> files;
    std::vector<std::string> firstOrder; // folded names in the order of their first open
    std::unordered_map<std::uint32_t, std::string> openHandles; // handle -> folded name
    std::map<LoadCall, CallTime> calls;
    std::uint64_t totalNs = 0;

    const std::unordered_map<std::string, std::string> sameFiles = packvfs::FilesByName(report);
    // at throws for a name missing from FilesByName's map; RunPackTool catches it and prints its
    // text.
    const auto fileKey = [&](const std::string& name) { return sameFiles.at(packvfs::FoldedName(name)); };
    const auto use = [&](const std::string& name) -> FileUse& {
        const std::string key = fileKey(name);
        // The first spelling met is kept for display, even if later calls write the name
        // differently.
        auto [it, added] = files.try_emplace(key);
        if (added) {
            it->second.name = name;
        }
        return it->second;
    };

    for (const LoadRecord& record : report.records) {
        // Every record counts toward the call table and the total, failed ones and those skipped
        // below included.
        CallTime& time = calls[record.call];
        ++time.count;
        time.ns += record.tookNs;
        if (record.servedBy != packvfs::kServedByDisk) {
            ++time.packCount;
            time.packNs += record.tookNs;
        }
        totalNs += record.tookNs;

        FileUse* file = nullptr;
        if (packvfs::OpensByName(record)) {
            if (!record.ok) {
                // A failed open creates no file entry and its handle is not tracked.
                continue;
            }
            file = &use(record.name);
            if (record.detail == 'w') {
                file->written = true;
            } else {
                // Only read opens count, so a file that was only written has 0 opens and no place
                // in the order.
                if (file->opens++ == 0) {
                    file->firstOpen = firstOrder.size();
                    file->servedBy = record.servedBy;
                    firstOrder.push_back(fileKey(record.name));
                }
                file->fromDisk = file->fromDisk || record.servedBy == packvfs::kServedByDisk;
                // The bytes of a CreateFileA open arrive through later ReadFile records on its
                // handle, so only other by-name loads add bytes here.
                if (record.call != LoadCall::CreateFileA) {
                    file->bytesRead += record.bytes;
                }
            }
            if (record.call == LoadCall::CreateFileA) {
                // Tracked for write opens too; a handle value reused after CloseHandle maps to the
                // newer file.
                openHandles[record.handle] = fileKey(record.name);
            }
        } else if (const auto it = openHandles.find(record.handle); it != openHandles.end() &&
                                                                    record.call != LoadCall::FindNextFileA &&
                                                                    record.call != LoadCall::FindClose) {
            // FindNextFileA and FindClose calls are excluded above, so they are never charged to a
            // file.
            file = &files[it->second];
            if (record.call == LoadCall::ReadFile) {
                file->bytesRead += record.bytes;
            } else if (record.call == LoadCall::WriteFile) {
                file->written = true;
            } else if (record.call == LoadCall::CloseHandle) {
                openHandles.erase(it);
            }
        }
        if (file) {
            file->tookNs += record.tookNs;
        }
    }

    // Each firstOpen from 0 to firstOrder.size() - 1 occurs exactly once, so every slot is filled.
    std::vector<const FileUse*> ordered(firstOrder.size());
    for (const std::string& key : firstOrder) {
        const FileUse& file = files[key];
        ordered[file.firstOpen] = &file;
    }

    std::vector<const FileUse*> packable;
    std::uint64_t packableBytes = 0;
    for (const FileUse* file : ordered) {
        if (file->fromDisk && !file->written) {
            packable.push_back(file);
            packableBytes += file->bytesRead;
        }
    }
    out << "Read from the disk, could be packed: " << packable.size() << " file"
        << (packable.size() == 1 ? "" : "s") << ", " << packableBytes << " bytes read\n";
    for (const FileUse* file : packable) {
        out << "  " << file->name << "  (" << file->opens << " open" << (file->opens == 1 ? "" : "s") << ", "
            << file->bytesRead << " bytes)\n";
    }

    std::vector<const FileUse*> repeated;
    for (const FileUse* file : ordered) {
        if (file->opens > 1) {
            repeated.push_back(file);
        }
    }
    // stable_sort keeps first-open order among files with the same number of opens.
    std::stable_sort(repeated.begin(), repeated.end(),
                     [](const FileUse* a, const FileUse* b) { return a->opens > b->opens; });
    out << "\nRead more than once: " << repeated.size() << " file" << (repeated.size() == 1 ? "" : "s")
        << '\n';
    for (const FileUse* file : repeated) {
        out << "  " << file->name << "  " << file->opens << " opens, " << file->bytesRead << " bytes, "
            << Milliseconds(file->tookNs) << " ms (" << Served(file->servedBy) << ")\n";
    }

    out << "\nTime in the library per call: " << report.records.size() << " calls, " << Milliseconds(totalNs)
        << " ms\n";
    char line[160];
    std::snprintf(line, sizeof line, "  %-20s %8s %12s %10s %10s %12s\n", "call", "calls", "ms", "us/call",
                  "from packs", "packs ms");
    out << line;
    for (const auto& [call, time] : calls) {
        // Every key in calls has a count of at least 1, so the average never divides by zero; e.g.
        // 3 calls taking 4,500,000 ns show 4.500 ms and 1500.0 us/call.
        std::snprintf(line, sizeof line, "  %-20s %8llu %12s %10.1f %10llu %12s\n",
                      std::string(packvfs::LoadCallName(call)).c_str(),
                      static_cast<unsigned long long>(time.count), Milliseconds(time.ns).c_str(),
                      static_cast<double>(time.ns) / 1e3 / static_cast<double>(time.count),
                      static_cast<unsigned long long>(time.packCount), Milliseconds(time.packNs).c_str());
        out << line;
    }

    out << "\nFirst opened, in order: " << ordered.size() << " file" << (ordered.size() == 1 ? "" : "s")
        << '\n';
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        out << "  " << (i + 1) << ". " << ordered[i]->name << "  (" << Served(ordered[i]->servedBy) << ")\n";
    }
}

} // namespace packtool
