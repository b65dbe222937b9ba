#include "pixel_rows.h"

#include "blend.h"

#include <emmintrin.h>

namespace engine {

void FillPixels(std::uint32_t* pixels, int count, std::uint32_t rgb) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(rgb));
    int i = 0;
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
    const __m128i colourPart =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour & 0xFFFFFF)), zero),
                        _mm_set1_epi16(static_cast<short>(256 - weight)));
    const __m128i overWeight = _mm_set1_epi16(static_cast<short>(weight));
    auto channels = [&](__m128i pixels) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pixels, overWeight), colourPart), 8);
    };
    const __m128i rgbOnly = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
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

} // namespace engine
