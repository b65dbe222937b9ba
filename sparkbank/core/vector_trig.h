// Double-precision sine, cosine and arc cosine, several lanes at a time, written once for every instruction
// set: L supplies the lane type D (L::kLanes doubles, a multiple of four) and its operations (the
// vector_lanes_*.h headers). Everything here has internal linkage, so each instruction set's translation unit
// keeps its own copy.
//
// Error bounds (round to nearest, the environment every path runs in):
// - Sine and cosine reduce x by the nearest multiple n of pi/2 with pi/2 split into C1 + C2 + C3, C1 and C2
//   of 33 bits: for |n| < 2^20 the products n C1 and n C2 are exact and x - n C1 is exact (the operands lie
//   within a factor of 2 of each other), so the reduced argument carries at most two roundings, under 1.5
//   ulps of itself, plus n times C1 + C2 + C3's own error (below 2^-120 absolute). The kernels on
//   [-pi/4, pi/4] are the classic minimax polynomials (approximation error below 2^-58 relative), evaluated
//   in Horner form (under 1 ulp): in all, under 3 double ulps. Arguments beyond kReducedLimit (and NaN or
//   infinity) take the C library's functions for their whole block of four lanes.
// - The arc cosine is the classic rational approximation of asin(sqrt(z)) / sqrt(z) (error below 2^-58),
//   with the argument folded to z = x^2 below |x| = 0.5 and to z = (1 - |x|) / 2 above it, where the square
//   root is carried in two parts. Each branch's small term (r, r s, or r s plus the root's correction) is
//   one quotient: above 0.5, r s + n / m is formed as (p s m + n q) / (q m), six roundings of a sum of two
//   non-negative terms, so under 4 ulps of a term below 0.05 s, that is under 0.2 ulps of the result; under
//   2 ulps in all.
// - The sine and cosine of the arc cosine rounded to float come without a further sine and cosine: with a
//   the arc cosine of c in double and A the float nearest it, e = A - a is exact (A and a are within a factor
//   of 2) and below 2^-24 A, sin A = S cos e + c sin e and cos A = c cos e - S sin e with S = sqrt(1 - c^2)
//   formed as sqrt((1 - c)(1 + c)) (one factor exact wherever the other cancels: under 2 ulps), cos e taken
//   as 1 - e^2 / 2 and sin e as e (dropped terms below 2^-70): within 4 ulps of 1 absolute, plus the error
//   of a itself (2 ulps of an angle up to pi, so 2^-50), which moves the angle the sine and cosine are of.
// The callers round every one of these results to float, or use them inside double expressions whose
// results are rounded to float, so a few double ulps stay far below the 2 float ulps the paths agree to.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sparkbank {

namespace {

// Largest |x| reduced in vector code: n stays below 2^18.
inline constexpr double kReducedLimit = 262144.0;

inline constexpr double kTwoOverPi = 6.36619772367581382433e-01;
inline constexpr double kPiOver2Part1 = 1.57079632673412561417e+00; // first 33 bits of pi/2
inline constexpr double kPiOver2Part2 = 6.07710050630396597660e-11; // next 33 bits
inline constexpr double kPiOver2Part3 = 2.02226624879595063154e-21; // the rest, rounded
// Adding it rounds a double of magnitude below 2^51 to an integer, left in the low bits of the sum.
inline constexpr double kRoundingShift = 6755399441055744.0; // 1.5 * 2^52

inline constexpr double kSin1 = -1.66666666666666324348e-01;
inline constexpr double kSin2 = 8.33333333332248946124e-03;
inline constexpr double kSin3 = -1.98412698298579493134e-04;
inline constexpr double kSin4 = 2.75573137070700676789e-06;
inline constexpr double kSin5 = -2.50507602534068634195e-08;
inline constexpr double kSin6 = 1.58969099521155010221e-10;

inline constexpr double kCos1 = 4.16666666666666019037e-02;
inline constexpr double kCos2 = -1.38888888888741095749e-03;
inline constexpr double kCos3 = 2.48015872894767294178e-05;
inline constexpr double kCos4 = -2.75573143513906633035e-07;
inline constexpr double kCos5 = 2.08757232129817482790e-09;
inline constexpr double kCos6 = -1.13596475577881948265e-11;

inline constexpr double kPiOver2High = 1.57079632679489655800e+00;
inline constexpr double kPiOver2Low = 6.12323399573676603587e-17;
inline constexpr double kPi = 3.14159265358979311600e+00;
inline constexpr double kAsinP0 = 1.66666666666666657415e-01;
inline constexpr double kAsinP1 = -3.25565818622400915405e-01;
inline constexpr double kAsinP2 = 2.01212532134862925881e-01;
inline constexpr double kAsinP3 = -4.00555345006794114027e-02;
inline constexpr double kAsinP4 = 7.91534994289814532176e-04;
inline constexpr double kAsinP5 = 3.47933107596021167570e-05;
inline constexpr double kAsinQ1 = -2.40339491173441421878e+00;
inline constexpr double kAsinQ2 = 2.02094576023350569471e+00;
inline constexpr double kAsinQ3 = -6.88283971605453293030e-01;
inline constexpr double kAsinQ4 = 7.70381505559019352791e-02;

inline double BitsAsDouble(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

template <class L>
struct SinCos {
    typename L::D sin, cos;
};

// The kernels for arguments within kReducedLimit. Inlined into the step, so that its work interleaves with
// the step's own.
template <class L>
[[gnu::always_inline]] inline SinCos<L> ReducedSinCos(typename L::D x) {
    using D = typename L::D;
    const D signBit = L::Set(-0.0);
    const D shifted = L::MulAdd(x, L::Set(kTwoOverPi), L::Set(kRoundingShift));
    const D n = L::Sub(shifted, L::Set(kRoundingShift));
    D r = L::NegMulAdd(n, L::Set(kPiOver2Part1), x);
    r = L::NegMulAdd(n, L::Set(kPiOver2Part2), r);
    r = L::NegMulAdd(n, L::Set(kPiOver2Part3), r);

    const D z = L::Mul(r, r);
    D sinPoly = L::MulAdd(z, L::Set(kSin6), L::Set(kSin5));
    sinPoly = L::MulAdd(z, sinPoly, L::Set(kSin4));
    sinPoly = L::MulAdd(z, sinPoly, L::Set(kSin3));
    sinPoly = L::MulAdd(z, sinPoly, L::Set(kSin2));
    sinPoly = L::MulAdd(z, sinPoly, L::Set(kSin1));
    const D sinR = L::MulAdd(L::Mul(z, r), sinPoly, r);

    D cosPoly = L::MulAdd(z, L::Set(kCos6), L::Set(kCos5));
    cosPoly = L::MulAdd(z, cosPoly, L::Set(kCos4));
    cosPoly = L::MulAdd(z, cosPoly, L::Set(kCos3));
    cosPoly = L::MulAdd(z, cosPoly, L::Set(kCos2));
    cosPoly = L::MulAdd(z, cosPoly, L::Set(kCos1));
    // 1 - z/2 is formed so that its rounding error is added back.
    const D halfZ = L::Mul(L::Set(0.5), z);
    const D w = L::Sub(L::Set(1.0), halfZ);
    const D cosR = L::Add(w, L::Add(L::Sub(L::Sub(L::Set(1.0), w), halfZ), L::Mul(L::Mul(z, z), cosPoly)));

    // The quadrant n mod 4 sits in the low bits of `shifted`: bit 0 swaps sine and cosine; the sine changes
    // sign with bit 1 of n, the cosine with bit 1 of n + 1.
    const D swap = L::SignToMask(L::ShiftLeft(shifted, 63));
    const D sinSign = L::And(L::ShiftLeft(shifted, 62), signBit);
    const D cosSign = L::And(L::ShiftLeft(L::Add(shifted, L::Set(1.0)), 62), signBit);
    return {L::Xor(L::Select(swap, cosR, sinR), sinSign), L::Xor(L::Select(swap, sinR, cosR), cosSign)};
}

// Arguments of which some lie beyond kReducedLimit (or are NaN or infinite): each block of four lanes that
// holds such an argument takes the C library's functions for all four, the others the kernels, so that a
// lane's result depends only on its own block, whatever the lane count.
template <class L>
[[gnu::noinline]] SinCos<L> SinCosBeyondReduction(typename L::D x, typename L::D reducible) {
    constexpr std::size_t kBlockLanes = 4;
    static_assert(L::kLanes % kBlockLanes == 0);
    const SinCos<L> reduced = ReducedSinCos<L>(L::And(reducible, x));
    alignas(64) double lanes[L::kLanes], sines[L::kLanes], cosines[L::kLanes];
    L::Store(lanes, x);
    L::Store(sines, reduced.sin);
    L::Store(cosines, reduced.cos);
    const unsigned reducibleBits = static_cast<unsigned>(L::Bits(reducible));
    for (std::size_t first = 0; first < L::kLanes; first += kBlockLanes) {
        if ((reducibleBits >> first & 15u) != 15u) {
            for (std::size_t i = first; i < first + kBlockLanes; ++i) {
                sines[i] = std::sin(lanes[i]);
                cosines[i] = std::cos(lanes[i]);
            }
        }
    }
    return {L::Load(sines), L::Load(cosines)};
}

template <class L>
[[gnu::always_inline]] inline SinCos<L> VectorSinCos(typename L::D x) {
    using D = typename L::D;
    const D reducible = L::LessEqual(L::AndNot(L::Set(-0.0), x), L::Set(kReducedLimit));
    if (!L::All(reducible)) {
        return SinCosBeyondReduction<L>(x, reducible);
    }
    return ReducedSinCos<L>(x);
}

template <class L>
[[gnu::always_inline]] inline typename L::D VectorAcos(typename L::D x) {
    using D = typename L::D;
    const D one = L::Set(1.0), half = L::Set(0.5), zero = L::Set(0.0);
    const D ax = L::AndNot(L::Set(-0.0), x);
    const D central = L::Less(ax, half);
    const D negative = L::Less(x, zero);
    // The rational approximation at z: its numerator (times z) and its denominator.
    auto rational = [one](D z, D& p, D& q) {
        p = L::MulAdd(z, L::Set(kAsinP5), L::Set(kAsinP4));
        p = L::MulAdd(z, p, L::Set(kAsinP3));
        p = L::MulAdd(z, p, L::Set(kAsinP2));
        p = L::MulAdd(z, p, L::Set(kAsinP1));
        p = L::MulAdd(z, p, L::Set(kAsinP0));
        p = L::Mul(z, p);
        q = L::MulAdd(z, L::Set(kAsinQ4), L::Set(kAsinQ3));
        q = L::MulAdd(z, q, L::Set(kAsinQ2));
        q = L::MulAdd(z, q, L::Set(kAsinQ1));
        q = L::MulAdd(z, q, one);
    };
    // |x| < 0.5: pi/2 - asin(x), from r = p / q.
    auto centralResult = [x](D quotient) {
        return L::Sub(L::Set(kPiOver2High), L::Sub(x, L::Sub(L::Set(kPiOver2Low), L::Mul(x, quotient))));
    };
    D p, q;
    if (L::All(central)) {
        // Every lane in the centre (a quad seen from near its own height): the same operations as below on
        // the lanes the selections there would pick, without the square root the others need.
        rational(L::Mul(x, x), p, q);
        return centralResult(L::Div(p, q));
    }
    // Beyond 0.5 the root of z is a 26-bit head (whose square is exact) plus the correction n / m.
    struct Root {
        D s, head, n, m;
    };
    auto root = [](D z) {
        const D s = L::Sqrt(z);
        const D head = L::And(s, L::Set(BitsAsDouble(0xFFFFFFFF00000000ull)));
        return Root{s, head, L::Sub(z, L::Mul(head, head)), L::Add(s, head)};
    };
    // x >= 0.5: 2 asin(sqrt(z)), from r s + n / m, but 0 at 1, where the correction would be 0 / 0.
    auto positiveResult = [x, one, zero](D quotient, D head) {
        return L::Select(L::Equal(x, one), zero, L::Mul(L::Set(2.0), L::Add(head, quotient)));
    };
    if (L::All(L::LessEqual(half, x))) {
        // Every lane at 0.5 or above (a quad seen from within 60 degrees of the direction the arguments
        // measure from): likewise the one branch alone.
        const D z = L::Mul(L::Sub(one, ax), half);
        rational(z, p, q);
        const Root r = root(z);
        const D ps = L::Mul(p, r.s);
        return positiveResult(L::Div(L::Add(L::Mul(ps, r.m), L::Mul(r.n, q)), L::Mul(q, r.m)), r.head);
    }
    const D z = L::Select(central, L::Mul(x, x), L::Mul(L::Sub(one, ax), half));
    rational(z, p, q);
    const auto [s, head, n, m] = root(z);
    // The one quotient of each branch: r = p / q in the centre, r s below -0.5, r s + n / m above 0.5.
    const D ps = L::Mul(p, s);
    const D numerator = L::Select(central, p, L::Select(negative, ps, L::Add(L::Mul(ps, m), L::Mul(n, q))));
    const D denominator = L::Select(L::Or(central, negative), q, L::Mul(q, m));
    const D quotient = L::Div(numerator, denominator);

    // x <= -0.5: pi - 2 asin(sqrt(z)).
    const D two = L::Set(2.0);
    const D negativeResult =
        L::Sub(L::Set(kPi), L::Mul(two, L::Add(s, L::Sub(quotient, L::Set(kPiOver2Low)))));
    return L::Select(central, centralResult(quotient),
                     L::Select(negative, negativeResult, positiveResult(quotient, head)));
}

// The arc cosine of c rounded to float, as the facing angles use it, with its sine and cosine.
template <class L>
struct FloatArcCosine {
    typename L::D angle;
    SinCos<L> sinCos;
};

template <class L>
[[gnu::always_inline]] inline FloatArcCosine<L> VectorFloatAcos(typename L::D c) {
    using D = typename L::D;
    const D exact = VectorAcos<L>(c);
    const D angle = L::Widen(L::Narrow(exact));
    const D e = L::Sub(angle, exact);
    const D one = L::Set(1.0);
    const D sine = L::Sqrt(L::Mul(L::Sub(one, c), L::Add(one, c))); // of the arc cosine itself
    const D cosE = L::NegMulAdd(L::Mul(L::Set(0.5), e), e, one);
    return {angle, {L::MulAdd(sine, cosE, L::Mul(c, e)), L::NegMulAdd(sine, e, L::Mul(c, cosE))}};
}

} // namespace

} // namespace sparkbank
