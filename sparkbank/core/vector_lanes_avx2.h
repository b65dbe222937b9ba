// The lane type of the AVX2 update step: four doubles and the operations the shared step and kernels use.
// Internal linkage: only translation units built for this instruction set include it.
#pragma once

#include <immintrin.h>

namespace sparkbank {

namespace {

struct Avx2Lanes {
    using D = __m256d;

    static D Set(double v) { return _mm256_set1_pd(v); }
    static D Load(const double* from) { return _mm256_load_pd(from); }
    static void Store(double* to, D v) { _mm256_store_pd(to, v); }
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
    static D Widen(__m128 f) { return _mm256_cvtps_pd(f); }
    static __m128 Narrow(D a) { return _mm256_cvtpd_ps(a); }
};

} // namespace

} // namespace sparkbank
