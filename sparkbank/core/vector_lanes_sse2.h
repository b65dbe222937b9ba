// The lane type of the SSE2 update step: four particles a step, so four doubles (two SSE2 registers) and
// four floats (one), and the operations the shared step and kernels use. Internal linkage: only translation
// units built for this instruction set include it.
#pragma once

#include "sparkbank/core/particle_store.h"
#include "sparkbank/core/vector_lanes_x86.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace sparkbank {

namespace {

struct Sse2Lanes {
    static constexpr std::size_t kLanes = 4;

    struct D {
        __m128d low, high;
    };
    using F = __m128;

    static D Set(double v) { return {_mm_set1_pd(v), _mm_set1_pd(v)}; }
    static D Load(const double* from) { return {_mm_loadu_pd(from), _mm_loadu_pd(from + 2)}; }
    static void Store(double* to, D v) {
        _mm_storeu_pd(to, v.low);
        _mm_storeu_pd(to + 2, v.high);
    }
    static D Add(D a, D b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
    static D Sub(D a, D b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
    static D Mul(D a, D b) { return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)}; }
    static D Div(D a, D b) { return {_mm_div_pd(a.low, b.low), _mm_div_pd(a.high, b.high)}; }
    static D Sqrt(D a) { return {_mm_sqrt_pd(a.low), _mm_sqrt_pd(a.high)}; }
    // a b + c and c - a b, each with two roundings.
    static D MulAdd(D a, D b, D c) { return Add(Mul(a, b), c); }
    static D NegMulAdd(D a, D b, D c) { return Sub(c, Mul(a, b)); }
    static D And(D a, D b) { return {_mm_and_pd(a.low, b.low), _mm_and_pd(a.high, b.high)}; }
    static D AndNot(D mask, D b) {
        return {_mm_andnot_pd(mask.low, b.low), _mm_andnot_pd(mask.high, b.high)};
    }
    static D Xor(D a, D b) { return {_mm_xor_pd(a.low, b.low), _mm_xor_pd(a.high, b.high)}; }
    static D Less(D a, D b) { return {_mm_cmplt_pd(a.low, b.low), _mm_cmplt_pd(a.high, b.high)}; }
    static D LessEqual(D a, D b) { return {_mm_cmple_pd(a.low, b.low), _mm_cmple_pd(a.high, b.high)}; }
    static D Equal(D a, D b) { return {_mm_cmpeq_pd(a.low, b.low), _mm_cmpeq_pd(a.high, b.high)}; }
    // Lanes of a compare mask take a, the others b.
    static D Select(D mask, D a, D b) { return Or(And(mask, a), AndNot(mask, b)); }
    static D Or(D a, D b) { return {_mm_or_pd(a.low, b.low), _mm_or_pd(a.high, b.high)}; }
    static bool All(D mask) { return (_mm_movemask_pd(mask.low) & _mm_movemask_pd(mask.high)) == 3; }
    // Bit l set for each lane l of a compare mask that is set.
    static int Bits(D mask) { return _mm_movemask_pd(mask.low) | _mm_movemask_pd(mask.high) << 2; }
    // The bits of each lane shifted left.
    static D ShiftLeft(D a, int bits) {
        return {_mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a.low), bits)),
                _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a.high), bits))};
    }
    // A compare mask of the lanes whose sign bit is set.
    static D SignToMask(D a) {
        auto spread = [](__m128d v) {
            const __m128i words = _mm_srai_epi32(_mm_castpd_si128(v), 31);
            return _mm_castsi128_pd(_mm_shuffle_epi32(words, _MM_SHUFFLE(3, 3, 1, 1)));
        };
        return {spread(a.low), spread(a.high)};
    }
    static D Widen(F f) { return {_mm_cvtps_pd(f), _mm_cvtps_pd(_mm_movehl_ps(f, f))}; }
    static F Narrow(D a) { return _mm_movelh_ps(_mm_cvtpd_ps(a.low), _mm_cvtpd_ps(a.high)); }

    // Floats. A field of the step's particles is one vector of a block.
    static F SetF(float v) { return _mm_set1_ps(v); }
    static F LoadField(const float* vector) { return _mm_loadu_ps(vector); }
    static void StoreField(float* vector, F v) { _mm_storeu_ps(vector, v); }
    static void StoreLanes(float* to, F v) { _mm_storeu_ps(to, v); }
    static F AddF(F a, F b) { return _mm_add_ps(a, b); }
    static F SubF(F a, F b) { return _mm_sub_ps(a, b); }
    static F MulF(F a, F b) { return _mm_mul_ps(a, b); }
    // (a < b ? a : b) and (a > b ? a : b), a NaN in a kept as the scalar comparisons keep it.
    static F MinF(F a, F b) { return _mm_min_ps(a, b); }
    static F MaxF(F a, F b) { return _mm_max_ps(a, b); }
    static F AndF(F a, F b) { return _mm_and_ps(a, b); }
    static F SelectF(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    static F GreaterF(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F LessF(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F EqualF(F a, F b) { return _mm_cmpeq_ps(a, b); }
    static int BitsF(F mask) { return _mm_movemask_ps(mask); }
    // A mask of the lanes whose word is all zero bits (an integer field stored in the blocks).
    static F ZeroWordsF(F words) {
        return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(words), _mm_setzero_si128()));
    }
    // A mask of the first `count` lanes.
    static F LanesBelowF(std::size_t count) {
        return _mm_castsi128_ps(
            _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(static_cast<int>(count))));
    }
    // Colour words from the four channels: each rounded to the nearest integer, halves to even (the rounding
    // mode every path runs in); a NaN gives 0.
    static void StoreColours(std::uint32_t* to, F alpha, F red, F green, F blue) {
        auto channel = [](F v) {
            return _mm_and_si128(_mm_cvtps_epi32(v), _mm_castps_si128(_mm_cmpord_ps(v, v)));
        };
        const __m128i argb =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi32(channel(alpha), 24), _mm_slli_epi32(channel(red), 16)),
                         _mm_or_si128(_mm_slli_epi32(channel(green), 8), channel(blue)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), argb);
    }
    // The step's quads straight into plain memory; corners[3 k + axis] is corner k's coordinate.
    static void WriteQuads(std::uintptr_t origin, F (&corners)[12], const std::uint32_t* colours,
                           const std::uint32_t* firstVertices, int live) {
        WriteGroupQuads(origin, corners, colours, firstVertices, live);
    }
    static void PrefetchForLoad(const char* at) { PrefetchToFirstLevel(at); }
    static void PrefetchForStore(const char* at) { PrefetchToSecondLevel(at); }
};

} // namespace

} // namespace sparkbank
