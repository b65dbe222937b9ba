// The pack tool's summary of a load report (packvfs/vfs/load_report.h): what a programmer needs to finish
// their packs and to see where loading spends its time.
//
//   - files read from the disk that could be packed: opened for reading (or loaded as a .x mesh, a font, a
//     copy's source) from the disk and never written by the program, with how often and how many bytes;
//   - files read more than once, from packs or the disk, with their opens and the time spent on them;
//   - time in the library per kind of call, split between packs and the disk;
//   - the order in which files were first opened, which is the order to pack them in.
//
// Files are told apart by their name as asked, case folded with '/' taken as '\', as the library matches
// names.
#pragma once

#include "packvfs/vfs/load_report.h"

#include <ostream>

namespace packtool {

void WriteLoadSummary(const packvfs::LoadReport& report, std::ostream& out);

} // namespace packtool
