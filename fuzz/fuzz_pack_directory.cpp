// Feeds arbitrary bytes to the pack reader as a whole pack file. Whatever the directory claims, reading it
// and every entry it accepts must stay inside the input and keep the promises of an accepted directory.
#include "packvfs/format/pack_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    packvfs::MemorySource source({data, size});
    packvfs::PackDirectory directory;
    // The built-in key, and a key whose directory bytes the fuzzer can reach plainly: "" scrambles with 0x3D.
    for (std::string_view key : {packvfs::DirectoryKey(), std::string_view("")}) {
        if (!packvfs::ReadDirectory(source, key, directory).Ok()) {
            continue;
        }
        std::vector<std::uint8_t> out;
        for (const packvfs::DirectoryRecord& record : directory.records) {
            if (std::uint64_t(record.offset) + record.storedSize > directory.dataSize) {
                std::abort(); // an accepted record's block must lie inside the data area
            }
            const packvfs::PackResult result = packvfs::ReadEntry(source, record, out, true);
            if (result.Ok() && out.size() != record.size) {
                std::abort();
            }
        }
    }
    return 0;
}
