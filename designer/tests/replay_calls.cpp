// Replays the particle library calls the designer page made (as its tests record them) on the native core's
// SSE2 path (the page's SIMD step does the same operations in the same order), over the same page bank, and
// prints the vertex memory after them: the page's WebAssembly build of the core must have written the same.
//
//   designer_replay CALLS > WORDS
// CALLS has one call a line, numbers as 32-bit words in hexadecimal (floats by their bits):
//   reset QUADS | viewer X Y Z | emit W0 .. W34 | update
// WORDS: "live N", then the vertex memory as one hexadecimal word a line.
#include "designer/core/page_bank.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::uint32_t Word(std::istringstream& in) {
    std::string text;
    in >> text;
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

float Float(std::istringstream& in) {
    const std::uint32_t bits = Word(in);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: designer_replay CALLS\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "designer_replay: cannot read " << argv[1] << "\n";
        return 1;
    }
    designer::PageBank bank;
    std::uint32_t live = 0;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream in(line);
        std::string call;
        in >> call;
        try {
            if (call == "reset") {
                bank.Reset(static_cast<std::int32_t>(Word(in)), sparkbank::MathPath::Sse2);
            } else if (call == "viewer") {
                const float x = Float(in), y = Float(in), z = Float(in);
                bank.SetViewer(x, y, z);
            } else if (call == "emit") {
                std::uint32_t words[35];
                for (std::uint32_t& w : words) {
                    w = Word(in);
                }
                sparkbank::Emission emission;
                static_assert(sizeof emission == sizeof words);
                std::memcpy(&emission, words, sizeof words);
                bank.Emit(emission);
            } else if (call == "update") {
                live = bank.Update();
            } else if (!call.empty()) {
                throw std::invalid_argument(call);
            }
        } catch (const std::exception&) {
            std::cerr << "designer_replay: line " << number << " is not a call: " << line << "\n";
            return 1;
        }
    }
    std::printf("live %u\n", live);
    const std::uint8_t* vertices = bank.Vertices();
    for (std::uint32_t at = 0; at < bank.VertexBytes(); at += 4) {
        std::uint32_t word;
        std::memcpy(&word, vertices + at, sizeof word);
        std::printf("%08x\n", word);
    }
    return 0;
}
