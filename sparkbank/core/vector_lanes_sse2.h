// The lane type of the SSE2 update step: four doubles and the operations the shared step and kernels use.
// Internal linkage: only translation units built for this instruction set include it.
#pragma once

#include <emmintrin.h>

namespace sparkbank {

namespace {

struct Sse2Lanes {
    struct D {
        __m128d low, high;
    };

    static D Set(double v) { return {_mm_set1_pd(v), _mm_set1_pd(v)}; }
    static D Load(const double* from) { return {_mm_load_pd(from), _mm_load_pd(from + 2)}; }
    static void Store(double* to, D v) {
        _mm_store_pd(to, v.low);
        _mm_store_pd(to + 2, v.high);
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
    static D Widen(__m128 f) { return {_mm_cvtps_pd(f), _mm_cvtps_pd(_mm_movehl_ps(f, f))}; }
    static __m128 Narrow(D a) { return _mm_movelh_ps(_mm_cvtpd_ps(a.low), _mm_cvtpd_ps(a.high)); }
};

} // namespace

} // namespace sparkbank
