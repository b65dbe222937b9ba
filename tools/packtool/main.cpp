/*
 * Passes the arguments after the program name to RunPackTool, tells it whether standard error is a
 * terminal, which decides if a progress bar is drawn, and flushes standard output before returning
 * its exit code.
 */
#include "tools/packtool/pack_tool.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define FROSTVALE_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define FROSTVALE_ISATTY(fd) isatty(fd)
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    packtool::ToolEnvironment environment;
    environment.errorIsTerminal = FROSTVALE_ISATTY(2) != 0;
    const int code = packtool::RunPackTool(args, std::cout, std::cerr, environment);
    std::cout.flush();
    return code;
}
