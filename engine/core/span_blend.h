// Four pixels at a time: the blends of blend.h on 16-bit channel lanes (SSE2, which the engine requires on
// both of its targets). Every product here is at most 255 x 256, so a 16-bit lane holds it without loss and
// the results are bit for bit those of BlendOver and BlendAdd with AlphaWeight(MulAlpha(texel, alpha)).
#pragma once

#include "engine/core/raster.h"

#include <emmintrin.h>

#include <cstdint>

namespace engine::span_blend {

// One colour and alpha blended with per-pixel coverage.
class TintBlender {
  public:
    TintBlender(std::uint32_t rgb, std::uint32_t alpha)
        : source_(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), _mm_setzero_si128())),
          alpha_(_mm_set1_epi16(static_cast<short>(alpha))) {}

    // Blends four pixels with their coverages (0..255, in the low four 16-bit lanes, the others zero); the
    // result keeps its top byte clear, as the word blends do.
    template <BlendMode Mode>
    __m128i Blend(__m128i dst, __m128i coverages) const {
        const __m128i zero = _mm_setzero_si128();
        // MulAlpha then AlphaWeight: (t + t / 256) / 256 with t = texel x alpha + 128, then w + w / 128.
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(coverages, alpha_), _mm_set1_epi16(128));
        const __m128i product = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        const __m128i weights = _mm_add_epi16(product, _mm_srli_epi16(product, 7));
        // Each pixel's weight spread over its four channel lanes: pixels 0-1 and 2-3.
        const __m128i paired = _mm_unpacklo_epi16(weights, weights);
        const __m128i low = Channels<Mode>(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(paired, paired));
        const __m128i high = Channels<Mode>(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(paired, paired));
        __m128i result = _mm_packus_epi16(low, high);
        if constexpr (Mode == BlendMode::Add) {
            // (src x weight) / 256 added with each channel held at 255.
            result = _mm_adds_epu8(result, dst);
        }
        return _mm_and_si128(result, _mm_set1_epi32(0x00FFFFFF));
    }

  private:
    // Over: (src x w + dst x (256 - w)) / 256. Add: src x w / 256 (the sum follows after packing).
    template <BlendMode Mode>
    __m128i Channels(__m128i dst, __m128i weight) const {
        const __m128i source = _mm_mullo_epi16(source_, weight);
        if constexpr (Mode == BlendMode::Over) {
            const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), weight);
            return _mm_srli_epi16(_mm_add_epi16(source, _mm_mullo_epi16(dst, inverse)), 8);
        } else {
            (void)dst;
            return _mm_srli_epi16(source, 8);
        }
    }

    __m128i source_; // the colour's channels in 16-bit lanes, twice
    __m128i alpha_;
};

// The texels under four neighbouring pixels of a row: texture coordinates in 16.16 fixed point, one lane
// per pixel, wrapping like the texture.
class RowSampler {
  public:
    // stepU and stepV: the coordinates' change from one pixel to the next along a row.
    RowSampler(const AlphaTexture& texture, std::int32_t stepU, std::int32_t stepV)
        : texels_(texture.texels), acrossU_(Offsets(stepU)), acrossV_(Offsets(stepV)), stepU_(Step(stepU)),
          stepV_(Step(stepV)), mask_(_mm_set1_epi32((1 << texture.sizeLog2) - 1)),
          shift_(_mm_cvtsi32_si128(texture.sizeLog2)) {}

    // A row's first pixel is at u, v.
    void Start(std::uint32_t u, std::uint32_t v) {
        u_ = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(u)), acrossU_);
        v_ = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(v)), acrossV_);
    }

    // The next four pixels' coverages in the low four 16-bit lanes (a texture side of at most 256 keeps
    // every texel index within 16 bits).
    __m128i Next() {
        const __m128i column = _mm_and_si128(_mm_srli_epi32(u_, 16), mask_);
        const __m128i line = _mm_and_si128(_mm_srli_epi32(v_, 16), mask_);
        const __m128i index = _mm_or_si128(_mm_sll_epi32(line, shift_), column);
        __m128i coverages = _mm_cvtsi32_si128(texels_[_mm_extract_epi16(index, 0)]);
        coverages = _mm_insert_epi16(coverages, texels_[_mm_extract_epi16(index, 2)], 1);
        coverages = _mm_insert_epi16(coverages, texels_[_mm_extract_epi16(index, 4)], 2);
        coverages = _mm_insert_epi16(coverages, texels_[_mm_extract_epi16(index, 6)], 3);
        u_ = _mm_add_epi32(u_, stepU_);
        v_ = _mm_add_epi32(v_, stepV_);
        return coverages;
    }

  private:
    // 0, step, 2 step, 3 step, and four steps, wrapping as unsigned words do.
    static __m128i Offsets(std::int32_t step) {
        const auto s = static_cast<std::uint32_t>(step);
        return _mm_set_epi32(static_cast<int>(3 * s), static_cast<int>(2 * s), static_cast<int>(s), 0);
    }
    static __m128i Step(std::int32_t step) {
        return _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(step) * 4));
    }

    const std::uint8_t* texels_;
    __m128i acrossU_, acrossV_, stepU_, stepV_, mask_, shift_;
    __m128i u_ = _mm_setzero_si128(), v_ = _mm_setzero_si128();
};

} // namespace engine::span_blend
