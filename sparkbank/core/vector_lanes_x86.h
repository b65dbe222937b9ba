// What the x86 lane types (SSE2, AVX2) share: prefetching, and writing a group of four lanes' quads straight
// into plain vertex memory. Internal linkage: each instruction set's translation unit keeps its own copy.
#pragma once

#include "sparkbank/core/host_memory.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace sparkbank {

namespace {

// Memory the step will load from soon, into the first-level cache.
inline void PrefetchToFirstLevel(const char* at) {
    _mm_prefetch(at, _MM_HINT_T0);
}

// A quad's vertex line, into the second-level cache only: the stores find it there a few hundred cycles
// later, and the first level's room and fill buffers stay for the blocks, which the step loads from.
inline void PrefetchToSecondLevel(const char* at) {
    _mm_prefetch(at, _MM_HINT_T1);
}

// One lane's quad into its vertices, the first of which lies at `quad`: each vertex's 12 position bytes and
// its colour word, nothing in between. words[j] holds floats 4 j to 4 j + 3 of the lane's corner[4][3]
// (corner 0's x, y, z and corner 1's x; corner 1's y, z and corner 2's x, y; ...).
inline void WriteQuad(std::uintptr_t quad, __m128 r0, __m128 r1, __m128 r2, std::uint32_t argb) {
    auto at = [quad](HostAddress k, std::uintptr_t offset) {
        return reinterpret_cast<float*>(quad + kVertexStride * k + offset);
    };
    _mm_storel_pi(reinterpret_cast<__m64*>(at(0, 0)), r0); // corner 0: x, y
    _mm_store_ss(at(0, 8), _mm_movehl_ps(r0, r0));         //           z
    _mm_store_ss(at(1, 0), _mm_shuffle_ps(r0, r0, 3));     // corner 1: x
    _mm_storel_pi(reinterpret_cast<__m64*>(at(1, 4)), r1); //           y, z
    _mm_storeh_pi(reinterpret_cast<__m64*>(at(2, 0)), r1); // corner 2: x, y
    _mm_store_ss(at(2, 8), r2);                            //           z
    _mm_store_ss(at(3, 0), _mm_shuffle_ps(r2, r2, 1));     // corner 3: x
    _mm_storeh_pi(reinterpret_cast<__m64*>(at(3, 4)), r2); //           y, z
    for (HostAddress k = 0; k < 4; ++k) {
        std::memcpy(reinterpret_cast<void*>(quad + kVertexStride * k + kVertexColourOffset), &argb,
                    sizeof argb);
    }
}

// Four lanes' quads: corners[3 k + axis] holds corner k's coordinate of the four lanes. Lanes whose bit is
// clear in `live` are left alone.
inline void WriteGroupQuads(std::uintptr_t origin, __m128 (&corners)[12], const std::uint32_t* colours,
                            const std::uint32_t* firstVertices, int live) {
    // Each lane's 12 floats are three transposes of four lanes' coordinates.
    for (int group = 0; group < 3; ++group) {
        __m128* r = corners + 4 * group;
        _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
    }
#pragma GCC unroll 4
    for (int l = 0; l < 4; ++l) {
        if ((live >> l & 1) != 0) {
            WriteQuad(origin + firstVertices[l], corners[l], corners[4 + l], corners[8 + l], colours[l]);
        }
    }
}

} // namespace

} // namespace sparkbank
