/*
 * Writes runs of 32-bit pixels with SSE2, four per step, and finishes each run's last zero to
 * three pixels with the scalar word blends from blend.h, so a run's head and tail go through
 * different code that must agree. Each function works only on memory the caller passes in and
 * keeps no state between calls.
 */
#include "engine/core/pixel_rows.h"

#include "engine/core/blend.h"

#include <emmintrin.h>

#include <algorithm>

namespace engine {

void FillPixels(std::uint32_t* pixels, int count, std::uint32_t rgb) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(rgb));
    int i = 0;
    // A count of zero or less skips both loops and writes nothing; otherwise the vector loop
    // stores count / 4 groups and the scalar loop the remaining count % 4 pixels.
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    }
    for (; i < count; ++i) {
        pixels[i] = rgb;
    }
}

void OverlayPixels(std::uint32_t* out, const std::uint32_t* over, int count, std::uint32_t colour,
                   std::uint32_t weight) {
    // Per channel (over x w + colour x (256 - w)) / 256; each product is at most 255 x 256, so 16-bit lanes
    // hold it, and the colour's part is the same for every pixel.
    const __m128i zero = _mm_setzero_si128();
    // Unpacking the repeated colour gives two pixels' worth of channels in eight 16-bit lanes,
    // matching one unpacked half of four pixels.
    const __m128i colourPart =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour & 0xFFFFFF)), zero),
                        _mm_set1_epi16(static_cast<short>(256 - weight)));
    const __m128i overWeight = _mm_set1_epi16(static_cast<short>(weight));
    // Example for one channel at weight 128: over 200 and colour 100 give (25600 + 12800) >> 8 =
    // 150.
    auto channels = [&](__m128i pixels) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pixels, overWeight), colourPart), 8);
    };
    const __m128i rgbOnly = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Masking clears each pixel's top byte, so the vector blend leaves it zero in the output.
        const __m128i pixels =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i)), rgbOnly);
        const __m128i blended = _mm_packus_epi16(channels(_mm_unpacklo_epi8(pixels, zero)),
                                                 channels(_mm_unpackhi_epi8(pixels, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
    for (; i < count; ++i) {
        out[i] = BlendOver(colour, over[i], weight);
    }
}

namespace {

// Truncates toward zero before clamping: bottom 100, row 90 and stepsPerRow 3.2 give step 32, and
// rows below bottom give 0.
int RampStep(float bottom, int row, float stepsPerRow) {
    return std::min(std::max(static_cast<int>((bottom - static_cast<float>(row)) * stepsPerRow), 0), 255);
}

} // namespace

void AddRampDownColumn(std::uint32_t* first, std::ptrdiff_t pitch, int firstRow, int rowEnd, float bottom,
                       float stepsPerRow, const std::uint32_t (&ramp)[256], std::uint32_t weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set1_epi16(static_cast<short>(weight));
    const __m128 bottoms = _mm_set1_ps(bottom), steps = _mm_set1_ps(stepsPerRow);
    std::uint32_t* p = first;
    int row = firstRow;
    // Four rows at a time: the ramp steps side by side, the pixels gathered from and put back to the column.
    for (; row + 4 <= rowEnd; row += 4, p += 4 * pitch) {
        const __m128 rows = _mm_add_ps(_mm_set1_ps(static_cast<float>(row)), _mm_setr_ps(0, 1, 2, 3));
        // A truncating conversion, as the cast in RampStep does.
        const __m128i wide = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(bottoms, rows), steps));
        // The saturating pack to 16 bits keeps out-of-range steps at an extreme before the clamp
        // to 0..255; lanes 0 to 3 then hold the four rows' steps.
        const __m128i step =
            _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(wide, wide), zero), _mm_set1_epi16(255));
        auto pair = [](std::uint32_t a, std::uint32_t b) {
            return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                      _mm_cvtsi32_si128(static_cast<int>(b)));
        };
        const __m128i colours =
            _mm_unpacklo_epi64(pair(ramp[_mm_extract_epi16(step, 0)], ramp[_mm_extract_epi16(step, 1)]),
                               pair(ramp[_mm_extract_epi16(step, 2)], ramp[_mm_extract_epi16(step, 3)]));
        // Pixels pitch apart gathered into one register, in the same row order as the step lanes.
        const __m128i pixels = _mm_unpacklo_epi64(pair(p[0], p[pitch]), pair(p[2 * pitch], p[3 * pitch]));
        // colour x weight / 256 per channel (at most 255 x 256, held by 16-bit lanes), added with each
        // channel held at 255.
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(colours, zero), weights), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(colours, zero), weights), 8);
        const __m128i sum =
            _mm_and_si128(_mm_adds_epu8(_mm_packus_epi16(low, high), pixels), _mm_set1_epi32(0x00FFFFFF));
        // Each lane is written back to its own row of the column.
        p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
        p[pitch] =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 1, 1, 1))));
        p[2 * pitch] =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 2, 2, 2))));
        p[3 * pitch] =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(sum, _MM_SHUFFLE(3, 3, 3, 3))));
    }
    // The last (rowEnd - firstRow) % 4 rows, one at a time; p already points at the first of them.
    for (; row < rowEnd; ++row, p += pitch) {
        *p = BlendAdd(*p, ramp[RampStep(bottom, row, stepsPerRow)], weight);
    }
}

} // namespace engine
