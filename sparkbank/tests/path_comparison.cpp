/*
 * Runs the same random particles through the scalar path and one chosen vector path, each writing
 * into its own plain byte buffer, and measures how far apart the results are. ComparePaths fills
 * two identical stores, then on each pass steps both and folds each path's vertex bytes and death
 * list into its own FNV-1a digest. It then compares the two buffers vertex by vertex: colour words
 * exactly, coordinates both by bits and by ulp distance, and deaths by their ordered lists.
 */
#include "sparkbank/tests/path_comparison.h"

#include "sparkbank/tests/random_particles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <vector>

namespace sparkbank::testing {

namespace {

// Maps a float's bits onto a line where neighbouring floats differ by one: positives keep their
// bits and negatives become their negated magnitude. So +0 and -0 both give 0, and the smallest
// positive and smallest negative denormals (1 and -1) lie 2 apart.
std::int64_t OrderedBits(float f) {
    const auto bits = std::bit_cast<std::int32_t>(f);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFF) : bits;
}

// FNV-1a over bytes, 64 bits.
struct Digest {
    // The FNV-1a 64-bit offset basis and prime; each byte is mixed in order, so the same bytes in
    // another order give another digest.
    std::uint64_t value = 14695981039346656037ull;
    void Add(const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ static_cast<const std::uint8_t*>(data)[i]) * 1099511628211ull;
        }
    }
};

// Memory the paths write only through plain addresses.
class PlainOnly final : public HostMemory {
  public:
    // A stub: loads read zero and stores are dropped, so the comparison depends only on the plain
    // byte buffers.
    std::uint32_t Load32(HostAddress) override { return 0; }
    void Store32(HostAddress, std::uint32_t) override {}
};

// Hands every dead particle's quad back, noting its first vertex in order.
class DeathLog final : public DeathHandler {
  public:
    // Returning true hands the quad back. The log keeps the order of calls, so the paths must
    // retire the same particles in the same order to compare equal.
    bool Retire(const Particle& dead, std::size_t) override {
        firstVertices.push_back(dead.vertex[0]);
        return true;
    }
    std::vector<HostAddress> firstVertices;
};

struct PathRun {
    ParticleStore store;
    std::vector<std::uint8_t> vertices;
    DeathLog deaths;
    Digest digest;
};

} // namespace

PathComparison ComparePaths(MathPath vector, std::uint32_t seed, std::uint32_t count, int passes,
                            bool farRolls) {
    std::mt19937 rng(seed);
    // Viewer x is a whole number from -100 to 99 taken from the seed; y and z are fixed.
    const ViewerPosition viewer{static_cast<float>(rng() % 200) - 100.0f, 3.0f, -7.25f};
    PathRun runs[2]; // the scalar path's, the vector path's
    for (std::uint32_t i = 0; i < count; ++i) {
        Particle p = RandomParticle(rng, viewer);
        // Quads are laid out back to back, 4 vertices each, which fits the count * 4 *
        // kVertexStride bytes each run's buffer gets.
        p.vertex[0] = 4 * kVertexStride * i;
        // Every 97th particle, starting with particle 0, gets a roll of at least 3e5.
        if (farRolls && i % 97 == 0) {
            p.roll = 3e5f + static_cast<float>(i);
        }
        for (PathRun& run : runs) {
            // Both stores receive the same particle, so the two paths start from equal states.
            run.store.Append(p);
        }
    }
    PathComparison result{};
    PlainOnly memory;
    // One scratch vector is reused by both paths on every pass.
    std::vector<DeadSlot> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        // Counted before stepping and from the scalar store, so each pass adds the particles alive
        // when it starts.
        result.quads += static_cast<std::uint32_t>(runs[0].store.Count());
        for (int r = 0; r < 2; ++r) {
            PathRun& run = runs[r];
            // The buffer is refilled with zeros each pass, so bytes a path does not write this
            // pass are zero in both buffers.
            run.vertices.assign(std::size_t{count} * 4 * kVertexStride, 0);
            run.deaths.firstVertices.clear();
            const VertexTarget target{memory, true, reinterpret_cast<std::uintptr_t>(run.vertices.data())};
            StepAllParticles(run.store, viewer, r == 0 ? MathPath::Scalar : vector, target, run.deaths,
                             scratch);
            // The digest covers the whole buffer, bytes no path writes included, and then the
            // death list as raw HostAddress bytes.
            run.digest.Add(run.vertices.data(), run.vertices.size());
            run.digest.Add(run.deaths.firstVertices.data(),
                           run.deaths.firstVertices.size() * sizeof(HostAddress));
        }
        const std::vector<std::uint8_t>& scalar = runs[0].vertices;
        const std::vector<std::uint8_t>& fast = runs[1].vertices;
        // Steps one vertex at a time: the first 12 bytes are read as three floats, and the colour
        // word sits at kVertexColourOffset.
        for (std::size_t vertex = 0; vertex < scalar.size(); vertex += kVertexStride) {
            float expected[3], actual[3];
            std::uint32_t expectedColour, actualColour;
            std::memcpy(expected, &scalar[vertex], sizeof expected);
            std::memcpy(actual, &fast[vertex], sizeof actual);
            std::memcpy(&expectedColour, &scalar[vertex + kVertexColourOffset], sizeof expectedColour);
            std::memcpy(&actualColour, &fast[vertex + kVertexColourOffset], sizeof actualColour);
            result.colourDifferences += expectedColour != actualColour ? 1 : 0;
            for (int axis = 0; axis < 3; ++axis) {
                // Clamped to UINT32_MAX. For example 1.0f against the next float up gives 1, and
                // values on either side of zero give the sum of their distances from zero.
                const auto ulps = static_cast<std::uint32_t>(std::min<std::int64_t>(
                    UINT32_MAX, std::llabs(OrderedBits(actual[axis]) - OrderedBits(expected[axis]))));
                // Counts any difference in bits, so +0 against -0 counts here even though its ulp
                // distance is 0.
                result.coordinatesApart +=
                    std::bit_cast<std::uint32_t>(actual[axis]) != std::bit_cast<std::uint32_t>(expected[axis])
                        ? 1
                        : 0;
                result.worstUlps = std::max(result.worstUlps, ulps);
            }
        }
        if (runs[0].deaths.firstVertices != runs[1].deaths.firstVertices) {
            // Counts one per pass whose death lists differ at all.
            ++result.deathDifferences;
        }
    }
    // Each 64-bit digest is split into two 32-bit words for the result.
    result.scalarDigestLow = static_cast<std::uint32_t>(runs[0].digest.value);
    result.scalarDigestHigh = static_cast<std::uint32_t>(runs[0].digest.value >> 32);
    result.vectorDigestLow = static_cast<std::uint32_t>(runs[1].digest.value);
    result.vectorDigestHigh = static_cast<std::uint32_t>(runs[1].digest.value >> 32);
    return result;
}

} // namespace sparkbank::testing
