/*
 * Writes load records as tab-separated lines, reads them back, and works out which file each
 * opened name stands for. AppendLoadRecord writes the fields in column order, and ParseLoadRecord
 * takes them in that same order with NextField, giving up at the first field that does not parse.
 * ReadLoadReport feeds it each line of a stream that is not a comment. FilesByName collects the
 * names that records open and maps each absolute name to a relative name that it ends with.
 */
#include "packvfs/vfs/load_report.h"

#include "packvfs/vfs/entry_index.h"

#include <charconv>
#include <utility>

namespace packvfs {

std::string_view LoadCallName(LoadCall call) {
    // The enum's value is the index, so kLoadCallNames must keep LoadCall's order, and call must
    // be one of its 14 values.
    return kLoadCallNames[static_cast<std::size_t>(call)];
}

std::optional<LoadCall> LoadCallByName(std::string_view name) {
    // An exact, case-sensitive match against the 14 names; any other text gives nullopt.
    for (std::size_t i = 0; i < kLoadCallNames.size(); ++i) {
        if (kLoadCallNames[i] == name) {
            return static_cast<LoadCall>(i);
        }
    }
    return std::nullopt;
}

namespace {

template <typename Number>
void AppendNumber(Number value, std::string& out) {
    // Room enough for any 64-bit value in decimal, which takes at most 20 characters with a sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
    // Each number closes its own field, so callers add no tab after it.
    out += '\t';
}

template <typename Number>
bool ParseNumber(std::string_view field, Number& value) {
    const char* end = field.data() + field.size();
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    // The whole field must be the number: "12x" fails on ptr != end, and an empty field fails as
    // well.
    return error == std::errc() && ptr == end && !field.empty();
}

// The next tab-separated field; the last one takes the rest of the line.
std::string_view NextField(std::string_view& line, bool last = false) {
    if (last) {
        return std::exchange(line, std::string_view());
    }
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    // Once no tab is left, line is empty, so every later field reads as empty and fails its parse.
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

} // namespace

void AppendLoadRecord(const LoadRecord& record, std::string& out) {
    AppendNumber(record.startNs, out);
    AppendNumber(record.tookNs, out);
    out += LoadCallName(record.call);
    out += '\t';
    // For example, servedBy 3 writes "pack 3" followed by the tab that AppendNumber adds.
    if (record.servedBy >= 0) {
        out += "pack ";
        AppendNumber(record.servedBy, out);
    } else {
        out += record.servedBy == kServedByPacks ? "packs\t" : "disk\t";
    }
    out += record.ok ? "ok\t" : "failed\t";
    out += record.detail;
    out += '\t';
    AppendNumber(record.asked, out);
    AppendNumber(record.bytes, out);
    AppendNumber(record.handle, out);
    for (const char c : record.name) {
        // The name ends the line with no trailing tab, which is why ParseLoadRecord reads it as
        // the rest of the line.
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    out += '\n';
}

bool ParseLoadRecord(std::string_view line, LoadRecord& record) {
    // getline leaves the '\r' of a CRLF line in place.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // Fields go into a fresh record, so the caller's record changes only on success.
    LoadRecord parsed;
    if (!ParseNumber(NextField(line), parsed.startNs) || !ParseNumber(NextField(line), parsed.tookNs)) {
        return false;
    }
    const auto call = LoadCallByName(NextField(line));
    if (!call) {
        return false;
    }
    parsed.call = *call;
    const std::string_view served = NextField(line);
    if (served == "disk") {
        parsed.servedBy = kServedByDisk;
    } else if (served == "packs") {
        parsed.servedBy = kServedByPacks;
    } else if (!served.starts_with("pack ") || !ParseNumber(served.substr(5), parsed.servedBy) ||
               parsed.servedBy < 0) {
        return false;
    }
    const std::string_view result = NextField(line);
    if (result != "ok" && result != "failed") {
        return false;
    }
    parsed.ok = result == "ok";
    const std::string_view detail = NextField(line);
    if (detail.size() != 1) {
        return false;
    }
    parsed.detail = detail[0];
    if (!ParseNumber(NextField(line), parsed.asked) || !ParseNumber(NextField(line), parsed.bytes) ||
        !ParseNumber(NextField(line), parsed.handle)) {
        return false;
    }
    parsed.name = std::string(NextField(line, true));
    record = std::move(parsed);
    return true;
}

bool ReadLoadReport(std::istream& in, LoadReport& report, std::string& error) {
    std::string line;
    std::size_t number = 0;
    LoadRecord record;
    while (std::getline(in, line)) {
        ++number;
        // A line that is only "\r" is an empty line of a CRLF file. Header lines start with '#'.
        if (line.empty() || line[0] == '#' || line == "\r") {
            continue;
        }
        if (!ParseLoadRecord(line, record)) {
            // number counts skipped lines too, so it is the line's place in the stream.
            error = "line " + std::to_string(number) + " is no load record";
            return false;
        }
        // Records read before a failing line stay in report.
        report.records.push_back(std::move(record));
    }
    return true;
}

bool OpensByName(const LoadRecord& record) {
    return record.call == LoadCall::CreateFileA || record.call == LoadCall::XFileLoad ||
           record.call == LoadCall::CopyFileA || record.call == LoadCall::AddFontResourceA;
}

namespace {

bool IsAbsolute(std::string_view folded) {
    // Matches a drive name such as "c:\" or a name that starts with two backslashes.
    return (folded.size() >= 3 && folded[1] == ':' && folded[2] == '\\') || folded.starts_with("\\\\");
}

} // namespace

std::unordered_map<std::string, std::string> FilesByName(const LoadReport& report) {
    std::unordered_map<std::string, std::string> files;
    std::vector<std::string> absolute;
    for (const LoadRecord& record : report.records) {
        if (OpensByName(record)) {
            std::string name = FoldedName(record.name);
            if (IsAbsolute(name)) {
                absolute.push_back(name);
            }
            // Every name first stands for itself. A repeated name keeps its first entry.
            files.try_emplace(name, name);
        }
    }
    for (const std::string& name : absolute) {
        // The tails are tried from the leftmost separator onwards, so the longest comes first. For
        // "c:\game\data\a.x", "game\data\a.x" is tried before "data\a.x", and the first relative
        // name the report opened wins.
        for (std::size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 1)) {
            const auto it = files.find(name.substr(at + 1));
            if (it != files.end() && !IsAbsolute(it->first)) {
                files[name] = it->first;
                break;
            }
        }
    }
    return files;
}

} // namespace packvfs
