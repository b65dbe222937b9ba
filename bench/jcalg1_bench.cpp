// Compares our JCALG1 blocks with the original compressor's sizes (manifest of the shared test data) and
// with zlib -9 at every window; then, at the largest window, our decoder's speed against libdeflate's
// decompression (level 12, raw DEFLATE) and zlib's inflate (-9), with a memcpy of the decoded bytes as the
// floor. Decoders are timed in alternated rounds of one run, each keeping the fastest batch it had, so that
// other work on a shared machine skews none of them against the others.
//
//   jcalg1_bench [--quick | --sizes | --decode]   (--quick: the 2 KB and 64 KB windows only; --sizes:
//                                                  every window, sizes only, no timing; --decode: the
//                                                  decoder comparison only)
//
// The Windows build (the codec compiled as the DLL ships it) has no baselines: it times our decoder against
// the memcpy floor only.
#include "packvfs/codec/jcalg1.h"
#include "packvfs/format/pack_writer.h"

#ifdef FROSTVALE_BENCH_BASELINES
#include <libdeflate.h>
#include <zlib.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shared test data lives here: manifest.tsv, and the originals/ folder whose files TestDataInputs
// reads by the manifest's names.
const std::string kDataDir = std::string(FROSTVALE_SHARED_DIR) + "/testdata/jcalg1/";
const std::string kSourceDir = FROSTVALE_SOURCE_DIR;

// Reads the whole file as bytes into out, replacing what it held; false only when the file cannot
// be opened.
bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One measured input: its name in the tables, its bytes, and, for shared test data, the original
// compressor's block size per window from the manifest; generated inputs leave the map empty.
struct Input {
    std::string name;
    Bytes data;
    std::map<std::uint32_t, std::size_t> original; // window -> original compressor's size (0: gave up)
};

// Advances the state in place with three xor-shifts (13, 17, 5) and returns it; a given seed
// always yields the same sequence, which keeps every generated input identical from run to run.
std::uint32_t NextRandom(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// Little-endian: v = 0x1234 writes 0x34 then 0x12, and bits above 16 are dropped. Put32 and
// PutFloat build on it, so every header written here is little-endian.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes the float's bit pattern, copied out through memcpy, as a little-endian 32-bit word.
void PutFloat(Bytes& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}

// Copies the text without its terminating null; BinaryMesh's putName adds the null where a name
// needs one.
void PutText(Bytes& out, const char* text) {
    for (; *text != '\0'; ++text) {
        out.push_back(static_cast<std::uint8_t>(*text));
    }
}

// Smooth random relief in 0..1: four octaves of interpolated lattice noise, the same for the same seed.
class Relief {
  public:
    // seed is a copy, so building a Relief leaves the caller's generator untouched; each lattice
    // value is the low 16 bits of one draw, scaled to 0..1.
    explicit Relief(std::uint32_t seed) {
        for (float& v : lattice_) {
            v = static_cast<float>(NextRandom(seed) & 0xFFFF) / 65535.0f;
        }
    }

    // Each octave scales the coordinates by 2.03 and halves the weight: 0.5, 0.25, 0.125, 0.0625.
    float At(float x, float y) const {
        float sum = 0;
        float weight = 0.5f;
        for (int octave = 0; octave < 4; ++octave) {
            sum += weight * Octave(x, y);
            x *= 2.03f;
            y *= 2.03f;
            weight *= 0.5f;
        }
        // The weights sum to 0.9375, and every octave lies in 0..1, so dividing by it keeps the
        // result in 0..1.
        return sum / 0.9375f;
    }

  private:
    static constexpr int kSide = 64;

    // kSide is a power of two, so masking with 63 wraps any coordinate, negative ones too: x = -1
    // gives column 63, and each octave repeats every 64 lattice units.
    float Lattice(int x, int y) const { return lattice_[(y & (kSide - 1)) * kSide + (x & (kSide - 1))]; }

    float Octave(float x, float y) const {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        // Smoothstep weights 3f² - 2f³, flat at the lattice points: fx = 0.25 gives 0.15625, fx =
        // 0.5 gives 0.5.
        const float sx = fx * fx * (3 - 2 * fx);
        const float sy = fy * fy * (3 - 2 * fy);
        // Bilinear blend of the four surrounding lattice values with the smoothed weights: along x
        // on both rows, then along y between them.
        const float top = Lattice(x0, y0) + sx * (Lattice(x0 + 1, y0) - Lattice(x0, y0));
        const float bottom = Lattice(x0, y0 + 1) + sx * (Lattice(x0 + 1, y0 + 1) - Lattice(x0, y0 + 1));
        return top + sy * (bottom - top);
    }

    float lattice_[kSide * kSide];
};

// A 24-bit uncompressed bitmap of snowy rock, as an engine's textures are: a smooth relief coloured by
// height, with a grain of a few levels on every pixel.
Bytes TerrainBitmap(std::uint32_t& s) {
    constexpr std::uint32_t kWidth = 320;
    constexpr std::uint32_t kHeight = 240;
    constexpr std::uint32_t kImageBytes = kWidth * 3 * kHeight; // rows of 960 bytes need no padding
    Bytes bmp;
    PutText(bmp, "BM");
    // File size, then a reserved zero, then the pixel data offset of 54: the 14-byte file header
    // plus the 40-byte info header written next.
    Put32(bmp, 54 + kImageBytes);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, kWidth);
    Put32(bmp, kHeight);
    Put16(bmp, 1);
    Put16(bmp, 24);
    Put32(bmp, 0);
    Put32(bmp, kImageBytes);
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 0);
    Put32(bmp, 0);
    // The Relief takes a copy of s; only the per-pixel grain draws below advance the caller's
    // state.
    const Relief relief(s);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // One lattice unit spans 40 pixels, so the 320x240 image covers 8x6 units of the first
            // octave.
            const float h = relief.At(static_cast<float>(x) / 40.0f, static_cast<float>(y) / 40.0f);
            const int grain = static_cast<int>(NextRandom(s) % 5);
            int b, g, r;
            if (h > 0.55f) { // snow, bluish in the shade
                // At the top, h = 1 gives level 254 and a blue of 274; the min at each push_back
                // clamps every channel to 255.
                const int level = 200 + static_cast<int>((h - 0.55f) * 120.0f);
                b = level + 20;
                g = level + 8;
                r = level;
            } else { // rock
                const int level = 70 + static_cast<int>(h * 120.0f);
                b = level;
                g = level + 4;
                r = level + 10;
            }
            // Each pixel is stored blue, green, red, the order 24-bit bitmaps keep.
            bmp.push_back(static_cast<std::uint8_t>(std::min(255, b + grain)));
            bmp.push_back(static_cast<std::uint8_t>(std::min(255, g + grain)));
            bmp.push_back(static_cast<std::uint8_t>(std::min(255, r + grain)));
        }
    }
    return bmp;
}

// Two and a half seconds of 16-bit stereo sound at 22,050 Hz: plucked notes of a pentatonic tune with their
// overtones and a slight echo on the right channel, over a faint hiss.
Bytes StereoSound(std::uint32_t& s) {
    constexpr std::uint32_t kRate = 22050;
    // 22050 * 5 / 2 = 55125 frames; a frame holds a 16-bit sample for each of the two channels, so
    // 4 bytes.
    constexpr std::uint32_t kFrames = kRate * 5 / 2;
    constexpr std::uint32_t kDataBytes = kFrames * 4;
    Bytes wav;
    PutText(wav, "RIFF");
    // The RIFF size counts everything after this field: 36 bytes of remaining header plus the
    // sample data.
    Put32(wav, 36 + kDataBytes);
    PutText(wav, "WAVEfmt ");
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 2);
    Put32(wav, kRate);
    // Byte rate is the rate times 4 bytes per frame; the block align written next is those same 4
    // bytes.
    Put32(wav, kRate * 4);
    Put16(wav, 4);
    Put16(wav, 16);
    PutText(wav, "data");
    Put32(wav, kDataBytes);
    static const double kScale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25};
    // A new note every 5512 frames, a quarter second: i = 0, 5512, …, 55120 pick eleven notes, the
    // last one only five frames long.
    constexpr std::uint32_t kNoteFrames = kRate / 4;
    std::vector<double> left(kFrames);
    double frequency = kScale[0];
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        if (i % kNoteFrames == 0) {
            frequency = kScale[NextRandom(s) % std::size(kScale)];
        }
        const double t = static_cast<double>(i % kNoteFrames) / kRate;
        const double phase = 2 * 3.14159265358979 * frequency * t;
        // t restarts with each note, so the exp(-5t) envelope plucks every note afresh; by a
        // note's end at t = 0.25 it has fallen to about 0.29.
        left[i] = std::exp(-5 * t) *
                  (0.6 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    }
    // 2205 frames, a tenth of a second; the first 2205 right samples have no echo term.
    constexpr std::uint32_t kEcho = kRate / 10;
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        const double right = 0.8 * left[i] + (i >= kEcho ? 0.3 * left[i - kEcho] : 0.0);
        const auto sample = [&](double v) {
            // Each sample gets its own hiss in -16..16; after scaling by 20000, the mask keeps 16
            // bits, so negative values are written in two's complement.
            const int hiss = static_cast<int>(NextRandom(s) % 33) - 16;
            return static_cast<std::uint32_t>(static_cast<int>(v * 20000.0) + hiss) & 0xFFFF;
        };
        Put16(wav, sample(left[i]));
        Put16(wav, sample(right));
    }
    return wav;
}

// A point of a rock: a sphere pushed out by the relief, with its normal and texture coordinates.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> triangles; // three indices each
};

Mesh RockMesh(std::uint32_t seed, int rings, int segments) {
    const Relief relief(seed);
    Mesh mesh;
    // rings + 1 rows of segments + 1 vertices: the seam column is repeated with u = 1 and each
    // pole row repeats one point, so texture coordinates stay continuous across the seam.
    for (int ring = 0; ring <= rings; ++ring) {
        const float v = static_cast<float>(ring) / static_cast<float>(rings);
        const float theta = v * 3.14159265f;
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            const float phi = u * 2 * 3.14159265f;
            const float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta),
                                std::sin(theta) * std::sin(phi)};
            // The radius runs from 1 to 1.25; the stored normal stays the sphere's, not that of
            // the pushed-out surface.
            const float radius = 1.0f + 0.25f * relief.At(u * 8.0f, v * 4.0f);
            mesh.vertices.push_back(
                {{n[0] * radius, n[1] * radius, n[2] * radius}, {n[0], n[1], n[2]}, {u, v}});
        }
    }
    // Vertices per ring row, so a + row is the same segment on the next ring.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
        for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment) {
            const std::uint32_t a = ring * row + segment;
            // Two triangles per grid cell: (a, below, right) and (right, below, below-right).
            mesh.triangles.insert(mesh.triangles.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    return mesh;
}

// The rock as a DirectX text mesh file (.x): vertices, faces, normals and texture coordinates.
Bytes TextMesh(const Mesh& mesh) {
    std::string x = "xof 0303txt 0032\n\nFrame Rock {\n  FrameTransformMatrix {\n"
                    "    1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,\n"
                    "    0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n  }\n"
                    "  Mesh RockMesh {\n";
    // One formatting buffer shared by the lambdas; each snprintf fills it and appends it to x
    // before the next one runs.
    char line[160];
    // Writes the count line, then count items separated by ",\n" and closed by ";\n": with count
    // 3, items 0 and 1 end in a comma and item 2 in a semicolon.
    const auto list = [&](std::size_t count, const std::function<void(std::size_t)>& item) {
        std::snprintf(line, sizeof line, "    %zu;\n", count);
        x += line;
        for (std::size_t i = 0; i < count; ++i) {
            item(i);
            x += i + 1 < count ? ",\n" : ";\n";
        }
    };
    const auto triple = [&](const float* f) {
        std::snprintf(line, sizeof line, "    %.6f;%.6f;%.6f;", static_cast<double>(f[0]),
                      static_cast<double>(f[1]), static_cast<double>(f[2]));
        x += line;
    };
    const auto faces = [&](std::size_t i) {
        std::snprintf(line, sizeof line, "    3;%u,%u,%u;", mesh.triangles[3 * i], mesh.triangles[3 * i + 1],
                      mesh.triangles[3 * i + 2]);
        x += line;
    };
    const std::size_t triangleCount = mesh.triangles.size() / 3;
    list(mesh.vertices.size(), [&](std::size_t i) { triple(mesh.vertices[i].position); });
    // The face list is written again inside MeshNormals: normals are stored one per vertex, so
    // their faces use the same vertex indices.
    list(triangleCount, faces);
    x += "    MeshNormals {\n";
    list(mesh.vertices.size(), [&](std::size_t i) { triple(mesh.vertices[i].normal); });
    list(triangleCount, faces);
    x += "    }\n    MeshTextureCoords {\n";
    list(mesh.vertices.size(), [&](std::size_t i) {
        std::snprintf(line, sizeof line, "    %.6f;%.6f;", static_cast<double>(mesh.vertices[i].uv[0]),
                      static_cast<double>(mesh.vertices[i].uv[1]));
        x += line;
    });
    x += "    }\n    MeshMaterialList {\n      1;\n      1;\n      0;;\n"
         "      Material {\n        0.800000;0.800000;0.820000;1.000000;;\n        8.000000;\n"
         "        0.100000;0.100000;0.100000;;\n        0.000000;0.000000;0.000000;;\n"
         "        TextureFilename {\n          \"rock.bmp\";\n        }\n      }\n    }\n  }\n}\n";
    // The text's bytes without a terminating null.
    return Bytes(x.begin(), x.end());
}

// The rock as a binary chunked mesh file (.b3d-like): a texture and brush chunk, then a node whose mesh
// holds interleaved float vertices and 32-bit triangle indices.
Bytes BinaryMesh(const Mesh& mesh) {
    Bytes b3d;
    // Offsets of the size fields of chunks still open; the stack is what lets chunks nest.
    std::vector<std::size_t> open;
    // Opens a chunk: its four-byte tag, then a zero size that end() patches.
    const auto begin = [&](const char* tag) {
        PutText(b3d, tag);
        open.push_back(b3d.size());
        Put32(b3d, 0);
    };
    // Closes the innermost open chunk, patching its size as the count of bytes after the size
    // field, little-endian; every begin needs one end, in reverse order.
    const auto end = [&] {
        const std::size_t at = open.back();
        open.pop_back();
        const auto size = static_cast<std::uint32_t>(b3d.size() - at - 4);
        for (int i = 0; i < 4; ++i) {
            b3d[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
    };
    // Names are written with their terminating null.
    const auto putName = [&](const char* name) { b3d.insert(b3d.end(), name, name + std::strlen(name) + 1); };
    begin("BB3D");
    Put32(b3d, 1);
    begin("TEXS");
    putName("rock.bmp");
    Put32(b3d, 1);
    Put32(b3d, 2);
    for (float f : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) {
        PutFloat(b3d, f);
    }
    end();
    begin("BRUS");
    Put32(b3d, 1);
    putName("rock");
    for (float f : {0.8f, 0.8f, 0.82f, 1.0f, 0.1f}) {
        PutFloat(b3d, f);
    }
    Put32(b3d, 1);
    Put32(b3d, 0);
    Put32(b3d, 0);
    end();
    begin("NODE");
    putName("Rock");
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}) {
        PutFloat(b3d, f);
    }
    // MESH nests inside NODE, and VRTS and TRIS inside MESH; each end() closes the innermost chunk
    // still open.
    begin("MESH");
    Put32(b3d, 0xFFFFFFFFu);
    begin("VRTS");
    Put32(b3d, 1);
    Put32(b3d, 1);
    Put32(b3d, 2);
    // Interleaved: three position, three normal and two uv floats per vertex, 32 bytes each.
    for (const MeshVertex& v : mesh.vertices) {
        for (float f : v.position) {
            PutFloat(b3d, f);
        }
        for (float f : v.normal) {
            PutFloat(b3d, f);
        }
        for (float f : v.uv) {
            PutFloat(b3d, f);
        }
    }
    end();
    begin("TRIS");
    Put32(b3d, 0);
    for (std::uint32_t index : mesh.triangles) {
        Put32(b3d, index);
    }
    // These four ends close TRIS, MESH, NODE and BB3D, in that order.
    end();
    end();
    end();
    end();
    return b3d;
}

// Generated inputs: structured records (fixed fields, slowly changing values), a source-code-like text built
// from a vocabulary, a 16-bit-sample waveform with repeats, and the kinds of file a game ships: an
// uncompressed bitmap, a stereo sound, a mesh as text and as binary, and prose (this repository's own
// documents, as they are when the benchmark runs).
std::vector<Input> GeneratedInputs() {
    std::vector<Input> inputs;
    std::uint32_t s = 2024;
    Bytes records;
    // A record is four little-endian 32-bit fields plus "rec", 19 bytes; the loop stops at the
    // first size of 400000 or more: 21053 records, 400007 bytes.
    for (std::uint32_t i = 0; records.size() < 400000; ++i) {
        // A counter, a scaled counter, a random low byte over a fixed high part, and a value that
        // changes only every 16 records.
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
        // After the first 1000 bytes, one draw in five repeats 8..67 bytes from up to 20000 bytes
        // back; the others append a vocabulary word.
        if (r % 5 == 0 && text.size() > 1000) {
            // from lies in 0..size-1: the modulus by size keeps the step back inside the text.
            const std::size_t from = text.size() - 1 - (r >> 8) % 20000 % text.size();
            const std::size_t len = 8 + (r >> 3) % 60;
            for (std::size_t k = 0; k < len; ++k) {
                // text grows by one each step, so text.size() - from always exceeds k and the
                // index is from + k; when len exceeds the distance, bytes appended earlier in this
                // loop are copied again, repeating the run.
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
        // A triangle wave of period 400 samples and amplitude 8000, plus 0..63 of noise, stored as
        // little-endian 16-bit samples until 200000 bytes.
        const int sample =
            static_cast<int>(8000.0 * ((i % 400) < 200 ? (i % 200) / 100.0 - 1.0 : 1.0 - (i % 200) / 100.0)) +
            static_cast<int>(NextRandom(s) % 64);
        wave.push_back(static_cast<std::uint8_t>(sample));
        wave.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    inputs.push_back({"gen-wave.raw", wave, {}});

    // Terrain and sound draw from s in turn, so each one's content depends on this order.
    inputs.push_back({"gen-terrain.bmp", TerrainBitmap(s), {}});
    inputs.push_back({"gen-tune.wav", StereoSound(s), {}});
    // RockMesh copies s, which nothing advances between these two calls, so both rocks share one
    // relief at different resolutions.
    const Mesh rock = RockMesh(s, 40, 60);
    inputs.push_back({"gen-rock.x", TextMesh(rock), {}});
    inputs.push_back({"gen-rock.b3d", BinaryMesh(RockMesh(s, 72, 96)), {}});

    // Documents that cannot be read are skipped; with none found the input stays empty, and main
    // drops it as under 1024 bytes.
    Input docs{"docs.md", {}, {}};
    for (const char* name :
         {"README.md", "docs/architecture.md", "docs/engine-guide.md", "docs/designer.md"}) {
        Bytes part;
        if (ReadFile(kSourceDir + "/" + name, part)) {
            docs.data.insert(docs.data.end(), part.begin(), part.end());
        }
    }
    inputs.push_back(std::move(docs));
    return inputs;
}

std::vector<Input> TestDataInputs() {
    std::vector<Input> inputs;
    Bytes manifest;
    // Without the manifest only generated inputs are measured.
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
        // Rows lacking any of the four fields are skipped.
        if (!(fields >> name >> window >> length >> size)) {
            continue;
        }
        // The original file is read once per name; later rows for that name only add window sizes.
        if (!index.contains(name)) {
            Input input{name, {}, {}};
            if (!ReadFile(kDataDir + "originals/" + name, input.data)) {
                index[name] = SIZE_MAX; // in the measuring corpus but not given to us
                continue;
            }
            // index maps a name to its place in inputs, so a name's rows need not be adjacent in
            // the manifest.
            index[name] = inputs.size();
            inputs.push_back(std::move(input));
        }
        if (index[name] != SIZE_MAX) {
            // A repeated row for one name and window overwrites the earlier size.
            inputs[index[name]].original[window] = size;
        }
    }
    return inputs;
}

// CPU time of this thread, so that other work on a shared machine does not skew the figures. Windows counts
// thread time in scheduler ticks, too coarse for batches of milliseconds: there the clock is the wall's.
double Seconds() {
#ifdef _WIN32
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
    // Counts only this thread's processor time.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

// Seconds per run of fn over one batch of at least batchSeconds.
template <class Fn>
double BatchPerRun(Fn&& fn, double batchSeconds) {
    // fn runs at least once even when batchSeconds is 0. With 3 ms runs and a 10 ms batch: four
    // runs, 12 ms, 3 ms per run.
    int runs = 0;
    const double start = Seconds();
    double elapsed = 0;
    do {
        fn();
        ++runs;
        elapsed = Seconds() - start;
    } while (elapsed < batchSeconds);
    return elapsed / runs;
}

// Runs fn repeatedly for at least minSeconds, in batches of about 10 ms; returns seconds per run of the
// fastest batch, so that a batch slowed by other work on a shared machine does not count.
template <class Fn>
double TimePerRun(Fn&& fn, double minSeconds) {
    const double start = Seconds();
    // The first batch lasts at most minSeconds; with minSeconds 0 it is one run and the loop below
    // never starts, so the figure is that single run.
    double best = BatchPerRun(fn, std::min(minSeconds, 0.01));
    while (Seconds() - start < minSeconds) {
        best = std::min(best, BatchPerRun(fn, 0.01));
    }
    return best;
}

double MBps(std::size_t bytes, double seconds) {
    // Zero seconds gives 0 instead of a division, which Cell prints as "-".
    return seconds > 0 ? bytes / seconds / 1e6 : 0;
}

// Sums for one window over every input, read by the totals table.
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

std::size_t ZlibSize(const Bytes& data) {
#ifdef FROSTVALE_BENCH_BASELINES
    // compressBound gives compress2 enough room at level 9; size comes back as the block's length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes block(size);
    compress2(block.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    return size;
#else
    (void)data;
    return 0;
#endif
}

// A figure of the table, or "-" where a build has no baseline to measure.
std::string Cell(double value, int decimals) {
    // Zero, negative and NaN values all print as "-".
    if (!(value > 0)) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Sizes at every window (and our decode speed there against inflate, unless sizesOnly). False when a block
// failed to round-trip.
bool WindowTable(const std::vector<Input>& inputs, const std::vector<std::uint32_t>& windows,
                 bool sizesOnly) {
    // With sizes only, decoding is still timed, but with a zero minimum: one run.
    const double minDecodeSeconds = sizesOnly ? 0.0 : 0.2;
    std::map<std::uint32_t, Totals> totals;
    std::printf("%-16s %6s %8s %8s %8s %7s %8s %7s %8s %8s %8s %7s\n", "file", "window", "length", "ours",
                "orig", "/orig", "zlib-9", "/zlib", "enc MB/s", "dec MB/s", "inf MB/s", "dec/inf");
    bool failed = false;
    for (const Input& input : inputs) {
        const std::size_t zlibSize = ZlibSize(input.data);
        // One output buffer of the input's length serves both inflate and our decoder.
        Bytes plain(input.data.size());
        double inflateSeconds = 0;
#ifdef FROSTVALE_BENCH_BASELINES
        Bytes zlibBlock(compressBound(static_cast<uLong>(input.data.size())));
        uLongf zlibBlockSize = static_cast<uLongf>(zlibBlock.size());
        compress2(zlibBlock.data(), &zlibBlockSize, input.data.data(), static_cast<uLong>(input.data.size()),
                  9);
        zlibBlock.resize(zlibBlockSize);
        // Inflate is timed once per input, not per window, and that same time is added to every
        // window's totals.
        inflateSeconds = TimePerRun(
            [&] {
                uLongf n = static_cast<uLongf>(plain.size());
                uncompress(plain.data(), &n, zlibBlock.data(), static_cast<uLong>(zlibBlock.size()));
            },
            minDecodeSeconds);
#endif
        for (std::uint32_t window : windows) {
            Bytes block;
            // Encoding is timed for a single run, which also leaves the block for the decoding and
            // the round trip below.
            const double encodeSeconds = TimePerRun([&] { block = jcalg1::Encode(input.data, window); }, 0.0);
            const double decodeSeconds = TimePerRun([&] { jcalg1::Decode(block, plain); }, minDecodeSeconds);
            // The timed runs above check nothing; this separate call, with true as its third
            // argument, must report Ok and reproduce the input exactly.
            if (jcalg1::Decode(block, plain, true) != jcalg1::DecodeStatus::Ok || plain != input.data) {
                std::printf("ROUND TRIP FAILED: %s at window %u\n", input.name.c_str(), window);
                failed = true;
            }
            const auto it = input.original.find(window);
            const std::size_t original = it == input.original.end() ? 0 : it->second;
            char ratio[16] = "-";
            // A ratio only where the manifest gave a nonzero size; generated inputs and windows
            // the original gave up on show "-".
            if (original != 0) {
                std::snprintf(ratio, sizeof ratio, "%.3f", static_cast<double>(block.size()) / original);
            }
            std::printf("%-16s %6u %8zu %8zu %8zu %7s %8zu %7s %8.1f %8.1f %8s %7s\n", input.name.c_str(),
                        window, input.data.size(), block.size(), original, ratio, zlibSize,
                        Cell(static_cast<double>(block.size()) / static_cast<double>(zlibSize), 3).c_str(),
                        MBps(input.data.size(), encodeSeconds), MBps(input.data.size(), decodeSeconds),
                        Cell(MBps(input.data.size(), inflateSeconds), 1).c_str(),
                        Cell(inflateSeconds / decodeSeconds, 2).c_str());
            // std::map keeps the windows in ascending order for the totals table.
            Totals& t = totals[window];
            // ours and original sum only over inputs with an original size, so their ratio
            // compares the same inputs.
            if (original != 0) {
                t.ours += block.size();
                t.original += original;
            }
            t.oursAll += block.size();
            t.zlibAll += zlibSize;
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
        // No original sizes at this window gives 0, which also keeps the size note off.
        const double ratio = t.original ? static_cast<double>(t.ours) / t.original : 0;
        // Without baselines this is 0: printed as "-", and the speed note, which needs it
        // positive, stays off.
        const double speedRatio = t.inflateSeconds / t.decodeSeconds;
        std::printf("%6u %9zu %9zu %7.3f %9zu %9zu %7s %8.1f %8.1f %7s%s%s\n", window, t.ours, t.original,
                    ratio, t.oursAll, t.zlibAll,
                    Cell(static_cast<double>(t.oursAll) / static_cast<double>(t.zlibAll), 3).c_str(),
                    MBps(t.inBytes, t.encodeSeconds), MBps(t.inBytes, t.decodeSeconds),
                    Cell(speedRatio, 2).c_str(), ratio > 0.97 ? "  (size target missed)" : "",
                    !sizesOnly && speedRatio > 0 && speedRatio < 2.0 ? "  (speed target missed)" : "");
    }
    return !failed;
}

// One decoder of the comparison: what it runs on an input, and its time per run so far.
struct Contender {
    const char* name;
    std::function<void()> run;
    // Fastest seconds per run over the rounds: set by the first round, then only lowered.
    double best = 0;
    double total = 0;
};

// Our decoder at the largest window against libdeflate and inflate, with the memcpy floor, in alternated
// rounds. Ratios are speeds: above 1 our decoder is the faster. False when a block failed to round-trip.
bool DecoderComparison(const std::vector<Input>& inputs) {
    // Each of the 8 rounds gives every contender one 15 ms batch in turn, so a slow stretch of the
    // machine falls on whichever batches ran then, and the minimum over rounds drops it.
    constexpr int kRounds = 8;
    constexpr double kBatchSeconds = 0.015;
    std::printf(
        "\nDecoding at window %u against libdeflate (level 12, raw DEFLATE) and zlib (-9), memcpy of the "
        "decoded bytes as the floor; %d alternated rounds, fastest batch of each\n",
        jcalg1::kMaxWindow, kRounds);
    std::printf("%-16s %8s %8s %8s %8s %9s %9s %9s %9s %8s %8s %8s\n", "file", "length", "ours", "ldef-12",
                "zlib-9", "dec MB/s", "ldef MB/s", "inf MB/s", "copy MB/s", "dec/ldef", "dec/inf",
                "copy/dec");
#ifdef FROSTVALE_BENCH_BASELINES
    libdeflate_compressor* const compressor = libdeflate_alloc_compressor(12);
    libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
#endif
    std::size_t totalBytes = 0;
    double totals[4] = {};
    bool ok = true;
    for (const Input& input : inputs) {
        // Encoded once, at the largest window; only decoding is timed here.
        const Bytes block = jcalg1::Encode(input.data, jcalg1::kMaxWindow);
        Bytes plain(input.data.size());
        // An input that fails the round trip is skipped and counts in no total.
        if (jcalg1::Decode(block, plain, true) != jcalg1::DecodeStatus::Ok || plain != input.data) {
            std::printf("ROUND TRIP FAILED: %s\n", input.name.c_str());
            ok = false;
            continue;
        }
        std::vector<Contender> contenders;
        // Order matters: index 0 is ours and 1 the copy, then libdeflate and inflate when built
        // with baselines; the figures below and totals[] read them by position.
        contenders.push_back({"ours", [&] { jcalg1::Decode(block, plain); }});
        contenders.push_back({"copy", [&] { std::memcpy(plain.data(), input.data.data(), plain.size()); }});
        std::size_t deflateSize = 0;
        std::size_t zlibSize = 0;
#ifdef FROSTVALE_BENCH_BASELINES
        Bytes deflateBlock(libdeflate_deflate_compress_bound(compressor, input.data.size()));
        deflateSize = libdeflate_deflate_compress(compressor, input.data.data(), input.data.size(),
                                                  deflateBlock.data(), deflateBlock.size());
        deflateBlock.resize(deflateSize);
        Bytes zlibBlock(compressBound(static_cast<uLong>(input.data.size())));
        uLongf zlibBlockSize = static_cast<uLongf>(zlibBlock.size());
        compress2(zlibBlock.data(), &zlibBlockSize, input.data.data(), static_cast<uLong>(input.data.size()),
                  9);
        zlibBlock.resize(zlibBlockSize);
        zlibSize = zlibBlockSize;
        contenders.push_back({"libdeflate", [&] {
                                  libdeflate_deflate_decompress(decompressor, deflateBlock.data(),
                                                                deflateBlock.size(), plain.data(),
                                                                plain.size(), nullptr);
                              }});
        contenders.push_back({"inflate", [&] {
                                  uLongf n = static_cast<uLongf>(plain.size());
                                  uncompress(plain.data(), &n, zlibBlock.data(),
                                             static_cast<uLong>(zlibBlock.size()));
                              }});
        // Each baseline is checked once on a zeroed buffer, so output left by another decoder
        // cannot hide a failure.
        for (std::size_t c = 2; c < contenders.size(); ++c) {
            std::fill(plain.begin(), plain.end(), std::uint8_t{0});
            contenders[c].run();
            if (plain != input.data) {
                std::printf("BASELINE FAILED: %s by %s\n", input.name.c_str(), contenders[c].name);
                ok = false;
            }
        }
#endif
        for (int round = 0; round < kRounds; ++round) {
            for (Contender& c : contenders) {
                const double perRun = BatchPerRun(c.run, kBatchSeconds);
                c.best = round == 0 ? perRun : std::min(c.best, perRun);
            }
        }
        totalBytes += input.data.size();
        // totals[c] sums each contender's fastest per-run time over the inputs, in contender
        // order.
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            totals[c] += contenders[c].best;
        }
        const double ours = contenders[0].best;
        const double copy = contenders[1].best;
        // Without baselines only two contenders exist, so these stay 0: their cells print "-" and
        // the libdeflate note stays off.
        const double deflate = contenders.size() > 2 ? contenders[2].best : 0;
        const double inflate = contenders.size() > 3 ? contenders[3].best : 0;
        const std::size_t n = input.data.size();
        // Ratios of times are speed ratios of our decoder: ours at 1.0 ms and libdeflate at 1.5 ms
        // give dec/ldef 1.50, ours 1.5 times as fast.
        std::printf("%-16s %8zu %8zu %8s %8s %9s %9s %9s %9s %8s %8s %8s%s\n", input.name.c_str(), n,
                    block.size(), Cell(static_cast<double>(deflateSize), 0).c_str(),
                    Cell(static_cast<double>(zlibSize), 0).c_str(), Cell(MBps(n, ours), 1).c_str(),
                    Cell(MBps(n, deflate), 1).c_str(), Cell(MBps(n, inflate), 1).c_str(),
                    Cell(MBps(n, copy), 1).c_str(), Cell(deflate / ours, 2).c_str(),
                    Cell(inflate / ours, 2).c_str(), Cell(ours / copy, 2).c_str(),
                    deflate != 0 && deflate < ours ? "  (slower than libdeflate)" : "");
    }
    // The total row's speeds divide all bytes by summed best times, so larger inputs weigh more;
    // the note appears when libdeflate's total time is under 1.3 times ours.
    std::printf("%-16s %8zu %8s %8s %8s %9s %9s %9s %9s %8s %8s %8s%s\n", "total", totalBytes, "", "", "",
                Cell(MBps(totalBytes, totals[0]), 1).c_str(), Cell(MBps(totalBytes, totals[2]), 1).c_str(),
                Cell(MBps(totalBytes, totals[3]), 1).c_str(), Cell(MBps(totalBytes, totals[1]), 1).c_str(),
                Cell(totals[2] / totals[0], 2).c_str(), Cell(totals[3] / totals[0], 2).c_str(),
                Cell(totals[0] / totals[1], 2).c_str(),
                totals[2] != 0 && totals[2] < 1.3 * totals[0] ? "  (target dec/ldef >= 1.30 missed)" : "");
#ifdef FROSTVALE_BENCH_BASELINES
    libdeflate_free_compressor(compressor);
    libdeflate_free_decompressor(decompressor);
#endif
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Only the first argument is read; any other value runs every window and both tables.
    const std::string mode = argc > 1 ? argv[1] : "";
    // The default windows come from packvfs::kLevelWindows; --quick keeps only two.
    std::vector<std::uint32_t> windows(packvfs::kLevelWindows.begin(), packvfs::kLevelWindows.end());
    if (mode == "--quick") {
        windows = {2048, 65536};
    }
    // Shared test data first, generated inputs after, so the tables list them in that order.
    std::vector<Input> inputs = TestDataInputs();
    for (Input& generated : GeneratedInputs()) {
        inputs.push_back(std::move(generated));
    }
    // Too small for meaningful figures.
    std::erase_if(inputs, [](const Input& input) { return input.data.size() < 1024; });

    bool ok = true;
    if (mode != "--decode") {
        ok = WindowTable(inputs, windows, mode == "--sizes");
    }
    if (mode != "--sizes") {
        // The comparison comes first in the && so it runs even when the window table has already
        // failed.
        ok = DecoderComparison(inputs) && ok;
    }
    // Exits nonzero when any round trip or baseline check failed.
    return ok ? 0 : 1;
}
