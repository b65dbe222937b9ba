// Pixel blending on 0x00RRGGBB words. Weights run 0..256 so that 256 gives the source exactly and 0 leaves
// the destination exactly; red and blue share one multiply (they sit 16 bits apart and a product never
// exceeds 255 x 256, so the lanes cannot spill into each other).
#pragma once

#include <cstdint>

namespace engine {

// An 8-bit alpha (0..255) as a blend weight (0..256): 255 maps to 256 so an opaque source replaces.
constexpr std::uint32_t AlphaWeight(std::uint32_t alpha) {
    return alpha + (alpha >> 7);
}

// Product of two 8-bit coverages, rounded so that 255 x 255 stays 255 and 0 stays 0.
constexpr std::uint32_t MulAlpha(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

constexpr std::uint32_t BlendOver(std::uint32_t dst, std::uint32_t src, std::uint32_t weight) {
    const std::uint32_t inverse = 256 - weight;
    const std::uint32_t rb = ((src & 0xFF00FF) * weight + (dst & 0xFF00FF) * inverse) >> 8;
    const std::uint32_t g = ((src & 0x00FF00) * weight + (dst & 0x00FF00) * inverse) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// dst + src x weight / 256 per channel, each channel held at 255.
constexpr std::uint32_t BlendAdd(std::uint32_t dst, std::uint32_t src, std::uint32_t weight) {
    const std::uint32_t rb = (((src & 0xFF00FF) * weight) >> 8 & 0xFF00FF) + (dst & 0xFF00FF);
    const std::uint32_t g = (((src & 0x00FF00) * weight) >> 8 & 0x00FF00) + (dst & 0x00FF00);
    // A lane that passed 255 has its bit 8 set: widen those bits into full-lane masks.
    const std::uint32_t rbCarry = rb & 0x01000100;
    const std::uint32_t gCarry = g & 0x00010000;
    const std::uint32_t rbOut = (rb | (rbCarry - (rbCarry >> 8))) & 0xFF00FF;
    const std::uint32_t gOut = (g | (gCarry - (gCarry >> 8))) & 0x00FF00;
    return rbOut | gOut;
}

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r << 16 | g << 8 | b;
}

// Straight mix of two colours, t 0..256.
constexpr std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
    return BlendOver(a, b, t);
}

} // namespace engine
