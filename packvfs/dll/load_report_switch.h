// The load report's switch: PACKVFS_LOAD_REPORT, read once when the library is loaded. When it names a file
// that can be created, the slots get the recording versions of the replacements (reported_replacements.h),
// which write one line per call into that file (packvfs/vfs/load_report.h); otherwise the slots get the plain
// replacements and the report costs nothing.
//
// The report's writer runs a thread in this library, so a library that reports is kept loaded until the
// process ends; what is still waiting then is written by the process's last call into the library.
#pragma once

#include "packvfs/vfs/load_report.h"
#include "packvfs/vfs/load_report_writer.h"

#include <cstddef>
#include <cstdint>

namespace packvfs {

inline constexpr char kLoadReportVariable[] = "PACKVFS_LOAD_REPORT";

void StartLoadReport();
// The report's writer, or null when no report was asked for.
LoadReportWriter* ActiveLoadReport();
// At unload: writes what is still waiting.
void EndLoadReport();

// The function a row of the redirection table puts into its slot: the recording one while reporting.
std::uint32_t InstalledReplacement(std::size_t row);

} // namespace packvfs
