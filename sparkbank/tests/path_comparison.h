// The update's vector path against its scalar path over the same random particles, written into plain vertex
// memory as the DLL and the designer's page write: how far the two paths' vertices lie apart, and a digest of
// each path's vertex bytes and deaths, so that vector paths of different builds (WebAssembly's SIMD in a
// browser, SSE2 natively) can be compared bit for bit.
#pragma once

#include "sparkbank/core/particle_step.h"

#include <cstdint>

namespace sparkbank::testing {

struct PathComparison {
    std::uint32_t quads;             // the live particles of all passes, whose quads each path wrote
    std::uint32_t colourDifferences; // colour words that differ
    std::uint32_t coordinatesApart;  // coordinates that differ at all
    std::uint32_t worstUlps;         // the largest distance of a coordinate, in float ulps
    std::uint32_t deathDifferences;  // deaths handed over differently (in number, particle or order)
    std::uint32_t vectorDigestLow, vectorDigestHigh; // of the vector path's vertex bytes and deaths
    std::uint32_t scalarDigestLow, scalarDigestHigh; // the same of the scalar path's
};

// `count` random particles from `seed`, stepped `passes` times on each path. With `farRolls`, every 97th
// particle's roll lies beyond the vector kernels' reduction, so that its block takes the C library's sine and
// cosine (whose last bits differ between C libraries).
PathComparison ComparePaths(MathPath vector, std::uint32_t seed, std::uint32_t count, int passes,
                            bool farRolls);

} // namespace sparkbank::testing
