/*
 * Implements the packvfs command-line tool. RunPackTool answers --help anywhere in the arguments;
 * otherwise Parse fills a Command and checks operand counts and option use. One of Create, List,
 * Extract, Verify or Report then runs it, and any std::exception becomes a failure line. Errors go
 * to err as single lines prefixed "packvfs: ", and results go to out. List, Extract and Verify
 * share OpenPack, which opens the pack and reads its directory with the command's key.
 */
#include "tools/packtool/pack_tool.h"

#include "packvfs/format/pack_reader.h"
#include "packvfs/format/pack_writer.h"
#include "tools/packtool/disk_file_system.h"
#include "tools/packtool/load_summary.h"
#include "tools/packtool/progress_bar.h"
#include "tools/packtool/safe_path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace packtool {
namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] = "usage: packvfs create PACK FOLDER [--level N] [--jobs N] [--key KEY]\n"
                          "       packvfs list PACK [--key KEY]\n"
                          "       packvfs extract PACK DIR [--key KEY]\n"
                          "       packvfs verify PACK [--key KEY]\n"
                          "       packvfs report REPORT\n"
                          "       packvfs --help\n"
                          "\n"
                          "create   pack every file below FOLDER into PACK (level 0 stores, 1-8 choose the\n"
                          "         compression window from 2 KB to 64 KB, above 8 acts as 8; default 9)\n"
                          "--jobs   files compressed at once (default: one per processor); the pack is\n"
                          "         the same for any number\n"
                          "list     print each entry: stored length, length, name\n"
                          "extract  write every entry below DIR\n"
                          "verify   decode every entry and check its checksum\n"
                          "report   summarise a load report (PACKVFS_LOAD_REPORT): files read from the disk\n"
                          "         that could be packed, files read twice, time per call, first-open order\n"
                          "--key    the 8-character directory key (default: the built-in one)\n";

// Upper bound for --jobs.
constexpr unsigned kMaxJobs = 64;

struct Command {
    std::string name;
    std::vector<std::string> operands;
    // Parse accepts any whole number here, negatives included, and Create passes it on as given.
    int level = 9;
    unsigned jobs = 0; // 0: one per processor
    std::string key;
};

// One clear line on the error stream.
int Fail(std::ostream& err, const std::string& message, int code = kExitFailure) {
    err << "packvfs: " << message << '\n';
    return code;
}

int Usage(std::ostream& err, const std::string& message) {
    err << "packvfs: " << message << '\n' << kUsage;
    return kExitUsage;
}

// Parses args into command; on a usage error returns the message.
std::optional<std::string> Parse(const std::vector<std::string>& args, Command& command) {
    // The key starts as the built-in one, so --key only replaces it.
    command.key = std::string(packvfs::DirectoryKey());
    bool levelGiven = false;
    bool jobsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options may come before, between or after the operands; a repeated option keeps its last
        // value.
        if (arg == "--level" || arg == "--key" || arg == "--jobs") {
            if (i + 1 >= args.size()) {
                return arg + " needs a value";
            }
            const std::string& value = args[++i];
            if (arg == "--key") {
                if (value.empty()) {
                    return "--key needs a non-empty key";
                }
                command.key = value;
                continue;
            }
            const char* end = value.data() + value.size();
            if (arg == "--jobs") {
                // from_chars into an unsigned rejects a sign, and ptr != end rejects trailing text
                // such as "4x"; 0 and 65 fail the range check.
                auto [ptr, error] = std::from_chars(value.data(), end, command.jobs);
                if (error != std::errc() || ptr != end || command.jobs < 1 || command.jobs > kMaxJobs) {
                    return "--jobs needs a number from 1 to " + std::to_string(kMaxJobs) + ", not \"" +
                           value + "\"";
                }
                jobsGiven = true;
                continue;
            }
            // A level such as "-1" is accepted here; only non-numbers and trailing text are
            // refused.
            auto [ptr, error] = std::from_chars(value.data(), end, command.level);
            if (error != std::errc() || ptr != end) {
                return "--level needs a whole number, not \"" + value + "\"";
            }
            levelGiven = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option \"" + arg + "\"";
        } else if (command.name.empty()) {
            command.name = arg;
        } else {
            command.operands.push_back(arg);
        }
    }
    if (command.name.empty()) {
        return "no command given";
    }
    // The first non-option argument is the command and every later one an operand; each command
    // needs exactly its count.
    static const std::pair<const char*, std::size_t> kOperands[] = {
        {"create", 2}, {"list", 1}, {"extract", 2}, {"verify", 1}, {"report", 1}};
    for (const auto& [name, count] : kOperands) {
        if (command.name == name) {
            if (command.operands.size() != count) {
                // e.g. "list takes 1 operand" or "create takes 2 operands".
                return command.name + " takes " + std::to_string(count) + " operand" + (count > 1 ? "s" : "");
            }
            if (levelGiven && command.name != "create") {
                return "--level is only for create";
            }
            if (jobsGiven && command.name != "create") {
                return "--jobs is only for create";
            }
            return std::nullopt;
        }
    }
    return "unknown command \"" + command.name + "\"";
}

const char* SkipText(packvfs::SkipReason reason) {
    switch (reason) {
    case packvfs::SkipReason::Unreadable:
        return "cannot be read";
    case packvfs::SkipReason::NameTooLong:
        return "its name is longer than 255 bytes";
    case packvfs::SkipReason::BadName:
        return "its name has a part no pack may hold";
    case packvfs::SkipReason::PackItself:
        return "it is the pack being written";
    case packvfs::SkipReason::TooLarge:
        return "too large for a pack";
    }
    // Reached only for a value outside the cases listed above.
    return "left out";
}

int Create(const Command& command, std::ostream& out, std::ostream& err, const ToolEnvironment& environment) {
    const std::string& packPath = command.operands[0];
    std::error_code error;
    // Made absolute and normalised so the paths the writer sees do not depend on how the folder
    // was typed.
    const fs::path folder = fs::absolute(fs::path(command.operands[1]), error).lexically_normal();
    if (error || !fs::is_directory(folder, error)) {
        return Fail(err, "cannot read folder \"" + command.operands[1] + "\": not a folder");
    }
    std::vector<packvfs::FolderEntry> probe;
    // A throwaway listing checks the folder can be read before the pack file is created, so an
    // unreadable folder leaves no empty pack behind.
    if (!DiskFileSystem().ListFolder(folder.string(), probe)) {
        return Fail(err, "cannot read folder \"" + command.operands[1] + "\"");
    }
    // A fresh file system for the walk, so its left-out list holds only what the real walk met.
    DiskFileSystem fileSystem;
    FileOutput output(packPath);
    if (!output.IsOpen()) {
        return Fail(err, "cannot create \"" + packPath + "\"");
    }
    std::unique_ptr<ProgressBar> bar;
    // The progress bar is drawn only when standard error is a terminal.
    if (environment.errorIsTerminal) {
        bar = std::make_unique<ProgressBar>(err);
    }
    packvfs::PackWriterOptions options;
    options.level = command.level;
    options.directoryKey = command.key;
    options.progress = bar.get();
    // hardware_concurrency may return 0, so at least one job is used.
    options.jobs = command.jobs != 0 ? command.jobs : std::max(1u, std::thread::hardware_concurrency());
    packvfs::PackSummary summary;
    packvfs::PackResult result = packvfs::WritePack(fileSystem, folder.string(), output, options, &summary);
    // The bar is released before anything else is written to err.
    bar.reset();
    // A close failure turns a successful write into WriteError; a failure from WritePack keeps its
    // own status.
    if (!output.Close() && result.Ok()) {
        result.status = packvfs::PackStatus::WriteError;
    }
    if (!result.Ok()) {
        // The failed pack file is deleted so no partial pack is left; an error from the removal is
        // ignored.
        fs::remove(packPath, error);
        return Fail(err, "\"" + packPath + "\": " + result.Message());
    }
    // Left-out entries are reported only after a successful pack: links and special files first,
    // then the writer's skips.
    for (const DiskFileSystem::LeftOut& leftOut : fileSystem.LeftOutEntries()) {
        err << "packvfs: left out \"" << leftOut.path << "\": " << leftOut.reason << '\n';
    }
    for (const packvfs::SkippedFile& skipped : summary.skipped) {
        err << "packvfs: left out \"" << skipped.walkedPath << "\": " << SkipText(skipped.reason) << '\n';
    }
    // Trailer plus stored directory plus each entry's stored size; e.g. entries stored in 100, 200
    // and 300 bytes with a 50-byte directory give 650 plus kTrailerSize.
    std::uint64_t packLength = summary.trailer.dirStoredSize + packvfs::kTrailerSize;
    for (const packvfs::DirectoryRecord& record : summary.records) {
        packLength += record.storedSize;
    }
    out << "packed " << summary.records.size() << " file" << (summary.records.size() == 1 ? "" : "s")
        << " into " << packPath << " (" << packLength << " bytes)\n";
    return kExitOk;
}

// Opens and reads the directory; on failure the message is already written.
std::unique_ptr<packvfs::FileSource> OpenPack(const Command& command, packvfs::PackDirectory& directory,
                                              std::ostream& err, bool checkBlockHeaders, int& exitCode) {
    // exitCode is set only on failure; callers start it at kExitOk and return it when nullptr
    // comes back.
    const std::string& packPath = command.operands[0];
    auto source = packvfs::FileSource::Open(packPath);
    if (source == nullptr) {
        exitCode = Fail(err, "cannot open \"" + packPath + "\"");
        return nullptr;
    }
    packvfs::ReadOptions options;
    options.checkBlockHeaders = checkBlockHeaders;
    const packvfs::PackResult result = packvfs::ReadDirectory(*source, command.key, directory, options);
    if (!result.Ok()) {
        exitCode = Fail(err, "\"" + packPath + "\" is not a readable pack: " + result.Message());
        return nullptr;
    }
    return source;
}

int List(const Command& command, std::ostream& out, std::ostream& err) {
    packvfs::PackDirectory directory;
    int exitCode = kExitOk;
    if (OpenPack(command, directory, err, true, exitCode) == nullptr) {
        return exitCode;
    }
    char line[64];
    std::uint64_t total = 0;
    for (const packvfs::DirectoryRecord& record : directory.records) {
        // Both sizes print right-aligned in 10 columns, stored size first; the total sums the
        // unpacked sizes.
        std::snprintf(line, sizeof line, "%10u %10u  ", record.storedSize, record.size);
        out << line << record.name << '\n';
        total += record.size;
    }
    // 1 gives "1 entry", and 0 or more than 1 give "entries".
    out << directory.records.size() << " entr" << (directory.records.size() == 1 ? "y" : "ies") << ", "
        << total << " bytes\n";
    return kExitOk;
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // An empty entry makes an empty file without calling fwrite; fclose's result counts too, since
    // buffered bytes may first fail to reach the file there.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

int Extract(const Command& command, std::ostream& out, std::ostream& err) {
    packvfs::PackDirectory directory;
    int exitCode = kExitOk;
    auto source = OpenPack(command, directory, err, true, exitCode);
    if (source == nullptr) {
        return exitCode;
    }
    // Every name is checked before anything is written.
    std::vector<fs::path> targets;
    const fs::path root(command.operands[1]);
    for (const packvfs::DirectoryRecord& record : directory.records) {
        std::string reason;
        const std::vector<std::string> components = SafeRelativeComponents(record.name, reason);
        // An empty component list marks a refused name, and reason then says why.
        if (components.empty()) {
            return Fail(err, "refusing to extract \"" + record.name + "\": " + reason);
        }
        fs::path target = root;
        for (const std::string& component : components) {
            target /= component;
        }
        // Any symbolic link already on the way below root refuses the whole extraction.
        if (const std::string link = FirstLinkBelow(root, components); !link.empty()) {
            return Fail(err, "refusing to extract \"" + record.name + "\": \"" + link +
                                 "\" is a symbolic link, and nothing is written through links");
        }
        // targets lines up with directory.records index for index, and the writing loop relies on
        // that.
        targets.push_back(std::move(target));
    }
    std::error_code error;
    // root is created only after every name has passed, so a refused pack writes nothing.
    fs::create_directories(root, error);
    if (error || !fs::is_directory(root, error)) {
        return Fail(err, "cannot create folder \"" + command.operands[1] + "\"");
    }
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const packvfs::DirectoryRecord& record = directory.records[i];
        // data is reused for each entry; the first unreadable entry stops the extraction and
        // leaves the files already written.
        const packvfs::PackResult result = packvfs::ReadEntry(*source, record, data);
        if (!result.Ok()) {
            return Fail(err, "\"" + command.operands[0] + "\": " + result.Message());
        }
        fs::create_directories(targets[i].parent_path(), error);
        // Opening with "wb" empties an existing file, so of two entries with the same target the
        // later one is kept.
        if (error || !WriteFile(targets[i], data)) {
            return Fail(err, "cannot write \"" + targets[i].string() + "\"");
        }
    }
    out << "extracted " << targets.size() << " file" << (targets.size() == 1 ? "" : "s") << " into "
        << command.operands[1] << '\n';
    return kExitOk;
}

int Verify(const Command& command, std::ostream& out, std::ostream& err) {
    packvfs::PackDirectory directory;
    int exitCode = kExitOk;
    // Block headers are checked entry by entry below, so every damaged entry gets named.
    auto source = OpenPack(command, directory, err, false, exitCode);
    if (source == nullptr) {
        return exitCode;
    }
    std::size_t damaged = 0;
    std::vector<std::uint8_t> data;
    for (const packvfs::DirectoryRecord& record : directory.records) {
        // The final true asks for the block checks left out in OpenPack; a damaged entry is
        // counted and named, and the loop goes on.
        const packvfs::PackResult result = packvfs::ReadEntry(*source, record, data, true);
        if (!result.Ok()) {
            ++damaged;
            err << "packvfs: damaged entry \"" << record.name
                << "\": " << packvfs::PackStatusText(result.status) << (result.detail.empty() ? "" : ": ")
                << result.detail << '\n';
        }
    }
    if (damaged != 0) {
        // e.g. "2 of 10 entries damaged"; the exit code shows failure while any entry is damaged.
        return Fail(err, "\"" + command.operands[0] + "\": " + std::to_string(damaged) + " of " +
                             std::to_string(directory.records.size()) + " entries damaged");
    }
    out << directory.records.size() << " entr" << (directory.records.size() == 1 ? "y" : "ies")
        << " verified\n";
    return kExitOk;
}

int Report(const Command& command, std::ostream& out, std::ostream& err) {
    const std::string& reportPath = command.operands[0];
    std::ifstream in(reportPath, std::ios::binary);
    if (!in) {
        return Fail(err, "cannot open \"" + reportPath + "\"");
    }
    packvfs::LoadReport report;
    std::string problem;
    // problem holds the reader's reason when it returns false.
    if (!packvfs::ReadLoadReport(in, report, problem)) {
        return Fail(err, "\"" + reportPath + "\" is not a load report: " + problem);
    }
    WriteLoadSummary(report, out);
    return kExitOk;
}

} // namespace

int RunPackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const ToolEnvironment& environment) {
    // --help or -h anywhere wins over everything else, even over arguments that would not parse.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kExitOk;
        }
    }
    Command command;
    if (const auto problem = Parse(args, command)) {
        return Usage(err, *problem);
    }
    // Only std::exception is caught here; otherwise each command returns its own exit code.
    try {
        if (command.name == "create") {
            return Create(command, out, err, environment);
        }
        if (command.name == "list") {
            return List(command, out, err);
        }
        if (command.name == "extract") {
            return Extract(command, out, err);
        }
        if (command.name == "report") {
            return Report(command, out, err);
        }
        // Parse lets through only the five known commands, so what remains here is verify.
        return Verify(command, out, err);
    } catch (const std::exception& exception) {
        return Fail(err, exception.what());
    }
}

} // namespace packtool
