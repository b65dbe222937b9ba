// Compares our JCALG1 blocks with the original compressor's sizes (manifest of the shared test data) and
// with zlib -9, and our decode speed with zlib's inflate on the same inputs, in one run (thread CPU time of
// the fastest batch of runs).
//
//   jcalg1_bench [--quick | --sizes]   (--quick: the 2 KB and 64 KB windows only; --sizes: every window,
//                                       sizes only, no decode timing)
#include "packvfs/codec/jcalg1.h"
#include "packvfs/format/pack_writer.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kDataDir = std::string(FROSTVALE_SHARED_DIR) + "/testdata/jcalg1/";

bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

struct Input {
    std::string name;
    Bytes data;
    std::map<std::uint32_t, std::size_t> original; // window -> original compressor's size (0: gave up)
};

std::uint32_t NextRandom(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// Generated inputs: structured records (fixed fields, slowly changing values), a source-code-like text built
// from a vocabulary, and a 16-bit-sample waveform with repeats.
std::vector<Input> GeneratedInputs() {
    std::vector<Input> inputs;
    std::uint32_t s = 2024;
    Bytes records;
    for (std::uint32_t i = 0; records.size() < 400000; ++i) {
        const std::uint32_t fields[] = {i, i * 3 / 7, 0x10000u + (NextRandom(s) & 0xFF), 1000000u + i / 16};
        for (std::uint32_t f : fields) {
            for (int b = 0; b < 4; ++b) {
                records.push_back(static_cast<std::uint8_t>(f >> (8 * b)));
            }
        }
        const char tag[] = "rec";
        records.insert(records.end(), tag, tag + 3);
    }
    inputs.push_back({"gen-records.bin", records, {}});

    static const char* const vocabulary[] = {"for",    "(",     ")",    "{",      "}",  "int",   "auto",
                                             "return", "const", " ",    "\n    ", ";",  "std::", "vector",
                                             "size_t", "i",     "++",   "<",      "=",  "if",    "else",
                                             "0",      "1",     "data", "count",  "->", "."};
    Bytes text;
    while (text.size() < 300000) {
        const std::uint32_t r = NextRandom(s);
        if (r % 5 == 0 && text.size() > 1000) {
            const std::size_t from = text.size() - 1 - (r >> 8) % 20000 % text.size();
            const std::size_t len = 8 + (r >> 3) % 60;
            for (std::size_t k = 0; k < len; ++k) {
                text.push_back(text[from + k % (text.size() - from)]);
            }
        } else {
            const char* w = vocabulary[(r >> 16) % std::size(vocabulary)];
            text.insert(text.end(), w, w + std::strlen(w));
        }
    }
    inputs.push_back({"gen-code.txt", text, {}});

    Bytes wave;
    for (int i = 0; wave.size() < 200000; ++i) {
        const int sample =
            static_cast<int>(8000.0 * ((i % 400) < 200 ? (i % 200) / 100.0 - 1.0 : 1.0 - (i % 200) / 100.0)) +
            static_cast<int>(NextRandom(s) % 64);
        wave.push_back(static_cast<std::uint8_t>(sample));
        wave.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    inputs.push_back({"gen-wave.raw", wave, {}});
    return inputs;
}

std::vector<Input> TestDataInputs() {
    std::vector<Input> inputs;
    Bytes manifest;
    if (!ReadFile(kDataDir + "manifest.tsv", manifest)) {
        std::fprintf(stderr, "no manifest under %s: shared test data skipped\n", kDataDir.c_str());
        return inputs;
    }
    std::istringstream lines(std::string(manifest.begin(), manifest.end()));
    std::string line;
    std::getline(lines, line); // column names
    std::map<std::string, std::size_t> index;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint32_t window = 0;
        std::size_t length = 0;
        std::size_t size = 0;
        if (!(fields >> name >> window >> length >> size)) {
            continue;
        }
        if (!index.contains(name)) {
            Input input{name, {}, {}};
            if (!ReadFile(kDataDir + "originals/" + name, input.data)) {
                index[name] = SIZE_MAX; // in the measuring corpus but not given to us
                continue;
            }
            index[name] = inputs.size();
            inputs.push_back(std::move(input));
        }
        if (index[name] != SIZE_MAX) {
            inputs[index[name]].original[window] = size;
        }
    }
    return inputs;
}

// CPU time of this thread, so that other work on a shared machine does not skew the figures.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs fn repeatedly for at least minSeconds of CPU time, in batches of about 10 ms; returns seconds per run
// of the fastest batch, so that a batch slowed by other work on a shared machine does not count.
template <class Fn>
double TimePerRun(Fn&& fn, double minSeconds) {
    constexpr double kBatchSeconds = 0.01;
    const double start = CpuSeconds();
    double best = 0;
    do {
        int runs = 0;
        const double batchStart = CpuSeconds();
        double elapsed = 0;
        do {
            fn();
            ++runs;
            elapsed = CpuSeconds() - batchStart;
        } while (elapsed < kBatchSeconds && elapsed < minSeconds);
        const double perRun = elapsed / runs;
        if (best == 0 || perRun < best) {
            best = perRun;
        }
    } while (CpuSeconds() - start < minSeconds);
    return best;
}

double MBps(std::size_t bytes, double seconds) {
    return seconds > 0 ? bytes / seconds / 1e6 : 0;
}

struct Totals {
    std::size_t ours = 0; // over inputs the original compressor compressed
    std::size_t original = 0;
    std::size_t oursAll = 0; // over every input
    std::size_t zlibAll = 0;
    std::size_t inBytes = 0;
    double encodeSeconds = 0;
    double decodeSeconds = 0;
    double inflateSeconds = 0;
};

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const bool sizesOnly = argc > 1 && std::strcmp(argv[1], "--sizes") == 0;
    const double minDecodeSeconds = sizesOnly ? 0.0 : 0.2; // CPU time per decode figure
    std::vector<std::uint32_t> windows(packvfs::kLevelWindows.begin(), packvfs::kLevelWindows.end());
    if (quick) {
        windows = {2048, 65536};
    }
    std::vector<Input> inputs = TestDataInputs();
    for (Input& generated : GeneratedInputs()) {
        inputs.push_back(std::move(generated));
    }

    std::map<std::uint32_t, Totals> totals;
    std::printf("%-16s %6s %8s %8s %8s %7s %8s %7s %8s %8s %8s %7s\n", "file", "window", "length", "ours",
                "orig", "/orig", "zlib-9", "/zlib", "enc MB/s", "dec MB/s", "inf MB/s", "dec/inf");
    bool failed = false;
    for (const Input& input : inputs) {
        if (input.data.size() < 1024) {
            continue; // too small for meaningful figures
        }
        uLongf zlibSize = compressBound(static_cast<uLong>(input.data.size()));
        Bytes zlibBlock(zlibSize);
        compress2(zlibBlock.data(), &zlibSize, input.data.data(), static_cast<uLong>(input.data.size()), 9);
        zlibBlock.resize(zlibSize);
        Bytes plain(input.data.size());
        const double inflateSeconds = TimePerRun(
            [&] {
                uLongf n = static_cast<uLongf>(plain.size());
                uncompress(plain.data(), &n, zlibBlock.data(), static_cast<uLong>(zlibBlock.size()));
            },
            minDecodeSeconds);

        for (std::uint32_t window : windows) {
            Bytes block;
            const double encodeSeconds = TimePerRun([&] { block = jcalg1::Encode(input.data, window); }, 0.0);
            const double decodeSeconds = TimePerRun([&] { jcalg1::Decode(block, plain); }, minDecodeSeconds);
            if (jcalg1::Decode(block, plain, true) != jcalg1::DecodeStatus::Ok || plain != input.data) {
                std::printf("ROUND TRIP FAILED: %s at window %u\n", input.name.c_str(), window);
                failed = true;
            }
            const auto it = input.original.find(window);
            const std::size_t original = it == input.original.end() ? 0 : it->second;
            char ratio[16] = "-";
            if (original != 0) {
                std::snprintf(ratio, sizeof ratio, "%.3f", static_cast<double>(block.size()) / original);
            }
            std::printf("%-16s %6u %8zu %8zu %8zu %7s %8zu %7.3f %8.1f %8.1f %8.1f %7.2f\n",
                        input.name.c_str(), window, input.data.size(), block.size(), original, ratio,
                        zlibBlock.size(), static_cast<double>(block.size()) / zlibBlock.size(),
                        MBps(input.data.size(), encodeSeconds), MBps(input.data.size(), decodeSeconds),
                        MBps(input.data.size(), inflateSeconds), inflateSeconds / decodeSeconds);
            Totals& t = totals[window];
            if (original != 0) {
                t.ours += block.size();
                t.original += original;
            }
            t.oursAll += block.size();
            t.zlibAll += zlibBlock.size();
            t.inBytes += input.data.size();
            t.encodeSeconds += encodeSeconds;
            t.decodeSeconds += decodeSeconds;
            t.inflateSeconds += inflateSeconds;
        }
    }

    std::printf(
        "\nTotals per window (ours/orig over inputs the original compressor compressed; target <= 0.970; "
        "dec/inf target >= 2.00)\n");
    std::printf("%6s %9s %9s %7s %9s %9s %7s %8s %8s %7s\n", "window", "ours", "orig", "/orig", "ours all",
                "zlib-9", "/zlib", "enc MB/s", "dec MB/s", "dec/inf");
    for (const auto& [window, t] : totals) {
        const double ratio = t.original ? static_cast<double>(t.ours) / t.original : 0;
        std::printf("%6u %9zu %9zu %7.3f %9zu %9zu %7.3f %8.1f %8.1f %7.2f%s%s\n", window, t.ours, t.original,
                    ratio, t.oursAll, t.zlibAll, static_cast<double>(t.oursAll) / t.zlibAll,
                    MBps(t.inBytes, t.encodeSeconds), MBps(t.inBytes, t.decodeSeconds),
                    t.inflateSeconds / t.decodeSeconds, ratio > 0.97 ? "  (size target missed)" : "",
                    t.inflateSeconds / t.decodeSeconds < 2.0 ? "  (speed target missed)" : "");
    }
    return failed ? 1 : 0;
}
