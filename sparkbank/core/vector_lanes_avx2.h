// The lane type of the AVX2 update step: four particles a step, so four doubles (one AVX register) and four
// floats (one SSE register), and the operations the shared step and kernels use. Internal linkage: only
// translation units built for this instruction set include it.
#pragma once

#include "sparkbank/core/vector_lanes_sse2.h"
#include "sparkbank/core/vector_lanes_x86.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace sparkbank {

namespace {

struct Avx2Lanes {
    static constexpr std::size_t kLanes = 4;

    using D = __m256d;
    using F = __m128;

    static D Set(double v) { return _mm256_set1_pd(v); }
    static D Load(const double* from) { return _mm256_loadu_pd(from); }
    static void Store(double* to, D v) { _mm256_storeu_pd(to, v); }
    static D Add(D a, D b) { return _mm256_add_pd(a, b); }
    static D Sub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D Div(D a, D b) { return _mm256_div_pd(a, b); }
    static D Sqrt(D a) { return _mm256_sqrt_pd(a); }
    // a b + c and c - a b, each with one rounding.
    static D MulAdd(D a, D b, D c) { return _mm256_fmadd_pd(a, b, c); }
    static D NegMulAdd(D a, D b, D c) { return _mm256_fnmadd_pd(a, b, c); }
    static D And(D a, D b) { return _mm256_and_pd(a, b); }
    static D AndNot(D mask, D b) { return _mm256_andnot_pd(mask, b); }
    static D Xor(D a, D b) { return _mm256_xor_pd(a, b); }
    static D Or(D a, D b) { return _mm256_or_pd(a, b); }
    static D Less(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static D LessEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static D Equal(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    // Lanes of a compare mask take a, the others b.
    static D Select(D mask, D a, D b) { return _mm256_blendv_pd(b, a, mask); }
    static bool All(D mask) { return _mm256_movemask_pd(mask) == 15; }
    // Bit l set for each lane l of a compare mask that is set.
    static int Bits(D mask) { return _mm256_movemask_pd(mask); }
    // The bits of each lane shifted left.
    static D ShiftLeft(D a, int bits) {
        return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), bits));
    }
    // The blend looks at sign bits only.
    static D SignToMask(D a) { return a; }
    static D Widen(F f) { return _mm256_cvtps_pd(f); }
    static F Narrow(D a) { return _mm256_cvtpd_ps(a); }

    // Floats: the SSE2 lanes' operations, with the blend AVX has.
    static F SetF(float v) { return Sse2Lanes::SetF(v); }
    static F LoadField(const float* vector) { return Sse2Lanes::LoadField(vector); }
    static void StoreField(float* vector, F v) { Sse2Lanes::StoreField(vector, v); }
    static void StoreLanes(float* to, F v) { Sse2Lanes::StoreLanes(to, v); }
    static F AddF(F a, F b) { return Sse2Lanes::AddF(a, b); }
    static F SubF(F a, F b) { return Sse2Lanes::SubF(a, b); }
    static F MulF(F a, F b) { return Sse2Lanes::MulF(a, b); }
    static F MinF(F a, F b) { return Sse2Lanes::MinF(a, b); }
    static F MaxF(F a, F b) { return Sse2Lanes::MaxF(a, b); }
    static F AndF(F a, F b) { return Sse2Lanes::AndF(a, b); }
    static F SelectF(F mask, F a, F b) { return _mm_blendv_ps(b, a, mask); }
    static F GreaterF(F a, F b) { return Sse2Lanes::GreaterF(a, b); }
    static F LessF(F a, F b) { return Sse2Lanes::LessF(a, b); }
    static F EqualF(F a, F b) { return Sse2Lanes::EqualF(a, b); }
    static int BitsF(F mask) { return Sse2Lanes::BitsF(mask); }
    static F ZeroWordsF(F words) { return Sse2Lanes::ZeroWordsF(words); }
    static F LanesBelowF(std::size_t count) { return Sse2Lanes::LanesBelowF(count); }
    static void StoreColours(std::uint32_t* to, F alpha, F red, F green, F blue) {
        Sse2Lanes::StoreColours(to, alpha, red, green, blue);
    }
    static void WriteQuads(std::uintptr_t origin, F (&corners)[12], const std::uint32_t* colours,
                           const std::uint32_t* firstVertices, int live) {
        WriteGroupQuads(origin, corners, colours, firstVertices, live);
    }
    static void PrefetchForLoad(const char* at) { PrefetchToFirstLevel(at); }
    static void PrefetchForStore(const char* at) { PrefetchToSecondLevel(at); }
};

} // namespace

} // namespace sparkbank
