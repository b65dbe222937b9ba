// The lane type of the WebAssembly SIMD (128-bit) update step: four particles a step, so four doubles (two
// vectors) and four floats (one), and the operations the shared step and kernels use. Its multiply-adds
// round twice, as SSE2's do, and every other operation is the one SSE2 uses, so a lane's results equal the
// SSE2 path's bit for bit. WebAssembly always rounds to nearest and keeps denormals, the environment the
// kernels assume. Internal linkage: only the translation unit built with SIMD includes it.
#pragma once

#include "sparkbank/core/host_memory.h"

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

namespace sparkbank {

namespace {

struct WasmLanes {
    static constexpr std::size_t kLanes = 4;

    struct D {
        v128_t low, high;
    };
    using F = v128_t;

    static D Set(double v) { return {wasm_f64x2_splat(v), wasm_f64x2_splat(v)}; }
    static D Load(const double* from) { return {wasm_v128_load(from), wasm_v128_load(from + 2)}; }
    static void Store(double* to, D v) {
        wasm_v128_store(to, v.low);
        wasm_v128_store(to + 2, v.high);
    }
    static D Add(D a, D b) { return {wasm_f64x2_add(a.low, b.low), wasm_f64x2_add(a.high, b.high)}; }
    static D Sub(D a, D b) { return {wasm_f64x2_sub(a.low, b.low), wasm_f64x2_sub(a.high, b.high)}; }
    static D Mul(D a, D b) { return {wasm_f64x2_mul(a.low, b.low), wasm_f64x2_mul(a.high, b.high)}; }
    static D Div(D a, D b) { return {wasm_f64x2_div(a.low, b.low), wasm_f64x2_div(a.high, b.high)}; }
    static D Sqrt(D a) { return {wasm_f64x2_sqrt(a.low), wasm_f64x2_sqrt(a.high)}; }
    // a b + c and c - a b, each with two roundings.
    static D MulAdd(D a, D b, D c) { return Add(Mul(a, b), c); }
    static D NegMulAdd(D a, D b, D c) { return Sub(c, Mul(a, b)); }
    static D And(D a, D b) { return {wasm_v128_and(a.low, b.low), wasm_v128_and(a.high, b.high)}; }
    // (not mask) and b.
    static D AndNot(D mask, D b) {
        return {wasm_v128_andnot(b.low, mask.low), wasm_v128_andnot(b.high, mask.high)};
    }
    static D Xor(D a, D b) { return {wasm_v128_xor(a.low, b.low), wasm_v128_xor(a.high, b.high)}; }
    static D Or(D a, D b) { return {wasm_v128_or(a.low, b.low), wasm_v128_or(a.high, b.high)}; }
    static D Less(D a, D b) { return {wasm_f64x2_lt(a.low, b.low), wasm_f64x2_lt(a.high, b.high)}; }
    static D LessEqual(D a, D b) { return {wasm_f64x2_le(a.low, b.low), wasm_f64x2_le(a.high, b.high)}; }
    static D Equal(D a, D b) { return {wasm_f64x2_eq(a.low, b.low), wasm_f64x2_eq(a.high, b.high)}; }
    // Lanes of a compare mask take a, the others b.
    static D Select(D mask, D a, D b) {
        return {wasm_v128_bitselect(a.low, b.low, mask.low), wasm_v128_bitselect(a.high, b.high, mask.high)};
    }
    static bool All(D mask) { return wasm_i64x2_all_true(mask.low) && wasm_i64x2_all_true(mask.high); }
    // Bit l set for each lane l of a compare mask that is set.
    static int Bits(D mask) {
        return static_cast<int>(wasm_i64x2_bitmask(mask.low) | wasm_i64x2_bitmask(mask.high) << 2);
    }
    // The bits of each lane shifted left.
    static D ShiftLeft(D a, int bits) {
        return {wasm_i64x2_shl(a.low, static_cast<std::uint32_t>(bits)),
                wasm_i64x2_shl(a.high, static_cast<std::uint32_t>(bits))};
    }
    // A compare mask of the lanes whose sign bit is set.
    static D SignToMask(D a) { return {wasm_i64x2_shr(a.low, 63), wasm_i64x2_shr(a.high, 63)}; }
    static D Widen(F f) {
        return {wasm_f64x2_promote_low_f32x4(f),
                wasm_f64x2_promote_low_f32x4(wasm_i32x4_shuffle(f, f, 2, 3, 2, 3))};
    }
    static F Narrow(D a) {
        return wasm_i32x4_shuffle(wasm_f32x4_demote_f64x2_zero(a.low), wasm_f32x4_demote_f64x2_zero(a.high),
                                  0, 1, 4, 5);
    }

    // Floats. A field of the step's particles is one vector of a block.
    static F SetF(float v) { return wasm_f32x4_splat(v); }
    static F LoadField(const float* vector) { return wasm_v128_load(vector); }
    static void StoreField(float* vector, F v) { wasm_v128_store(vector, v); }
    static void StoreLanes(float* to, F v) { wasm_v128_store(to, v); }
    static F AddF(F a, F b) { return wasm_f32x4_add(a, b); }
    static F SubF(F a, F b) { return wasm_f32x4_sub(a, b); }
    static F MulF(F a, F b) { return wasm_f32x4_mul(a, b); }
    // (a < b ? a : b) and (a > b ? a : b), as SSE2's minimum and maximum: a NaN in a kept, and of two zeros
    // b. (WebAssembly's own minimum and maximum order the zeros and spread NaNs.)
    static F MinF(F a, F b) { return wasm_f32x4_pmin(b, a); }
    static F MaxF(F a, F b) { return wasm_f32x4_pmax(b, a); }
    static F AndF(F a, F b) { return wasm_v128_and(a, b); }
    static F SelectF(F mask, F a, F b) { return wasm_v128_bitselect(a, b, mask); }
    static F GreaterF(F a, F b) { return wasm_f32x4_gt(a, b); }
    static F LessF(F a, F b) { return wasm_f32x4_lt(a, b); }
    static F EqualF(F a, F b) { return wasm_f32x4_eq(a, b); }
    static int BitsF(F mask) { return static_cast<int>(wasm_i32x4_bitmask(mask)); }
    // A mask of the lanes whose word is all zero bits (an integer field stored in the blocks).
    static F ZeroWordsF(F words) { return wasm_i32x4_eq(words, wasm_i32x4_splat(0)); }
    // A mask of the first `count` lanes.
    static F LanesBelowF(std::size_t count) {
        return wasm_i32x4_lt(wasm_i32x4_make(0, 1, 2, 3), wasm_i32x4_splat(static_cast<std::int32_t>(count)));
    }
    // Colour words from the four channels: each rounded to the nearest integer, halves to even; a NaN gives
    // 0 (the saturating conversion's answer for it).
    static void StoreColours(std::uint32_t* to, F alpha, F red, F green, F blue) {
        auto channel = [](F v) { return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(v)); };
        const v128_t argb =
            wasm_v128_or(wasm_v128_or(wasm_i32x4_shl(channel(alpha), 24), wasm_i32x4_shl(channel(red), 16)),
                         wasm_v128_or(wasm_i32x4_shl(channel(green), 8), channel(blue)));
        wasm_v128_store(to, argb);
    }
    // The step's quads straight into plain memory; corners[3 k + axis] is corner k's coordinate.
    static void WriteQuads(std::uintptr_t origin, F (&corners)[12], const std::uint32_t* colours,
                           const std::uint32_t* firstVertices, int live) {
        alignas(16) float coordinates[12][kLanes];
        for (int i = 0; i < 12; ++i) {
            wasm_v128_store(coordinates[i], corners[i]);
        }
        for (std::size_t l = 0; l < kLanes; ++l) {
            if ((live >> l & 1) == 0) {
                continue;
            }
            for (std::uintptr_t k = 0; k < 4; ++k) {
                auto* vertex = reinterpret_cast<std::uint8_t*>(origin + firstVertices[l] + kVertexStride * k);
                const float position[3] = {coordinates[3 * k][l], coordinates[3 * k + 1][l],
                                           coordinates[3 * k + 2][l]};
                __builtin_memcpy(vertex, position, sizeof position);
                __builtin_memcpy(vertex + kVertexColourOffset, &colours[l], sizeof colours[l]);
            }
        }
    }
    // WebAssembly has no prefetching.
    static void PrefetchForLoad(const char*) {}
    static void PrefetchForStore(const char*) {}
};

} // namespace

} // namespace sparkbank
