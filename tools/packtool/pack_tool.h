// The packvfs command-line tool as a function: arguments and streams in, exit code out, so tests call it
// directly. Exit codes: 0 success, 1 failure (damaged pack, unreadable folder, write error), 2 bad usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace packtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct ToolEnvironment {
    bool errorIsTerminal = false; // draw a progress bar on the error stream
};

// args excludes the program name.
int RunPackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const ToolEnvironment& environment = {});

} // namespace packtool
