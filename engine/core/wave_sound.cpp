/*
 * Reads a WAV file from raw bytes into a Sound. ParseWav checks the RIFF/WAVE header, then walks
 * the chunks in order. It validates the format chunk and records its rate and sample width. The
 * first data chunk it meets is converted to signed 16-bit samples and returned at once. Malformed,
 * unsupported or empty input gives nullopt, never a partial sound.
 */
#include "engine/core/wave_sound.h"

#include <cstring>

namespace engine {

namespace {

// Little-endian reads. p[3] is widened to unsigned before its shift, so a top byte of 0x80 or more
// cannot shift into the sign bit of an int.
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

std::optional<Sound> ParseWav(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    int bits = 0, rate = 0;
    bool haveFormat = false;
    // Chunks follow one another, each padded to an even length; the format chunk comes before the data.
    for (std::size_t at = 12; file.size() - at >= 8;) {
        const std::uint8_t* chunk = file.data() + at;
        const std::uint32_t size = Le32(chunk + 4);
        // The check compares against the bytes left rather than adding to at, so the comparison
        // itself cannot overflow on a huge declared size.
        if (size > file.size() - at - 8) {
            return std::nullopt;
        }
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Offset 0 of the format body is the format tag (1 is PCM) and offset 2 is the channel
            // count.
            if (size < 16 || Le16(body) != 1 || Le16(body + 2) != 1) {
                return std::nullopt; // not PCM, or not one channel
            }
            rate = static_cast<int>(Le32(body + 4));
            // Offset 14 is bits per sample; the byte rate and block align at offsets 8 to 13 are
            // not checked.
            bits = Le16(body + 14);
            if ((bits != 8 && bits != 16) || rate < 4000 || rate > 48000) {
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return std::nullopt;
            }
            Sound sound;
            sound.rate = rate;
            // 16-bit data takes two bytes a sample, and an odd trailing byte is dropped: a size of
            // 7 gives 3 samples.
            const std::size_t count = bits == 8 ? size : size / 2;
            sound.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and
                // 255 becomes 32512.
                sound.samples[i] = bits == 8 ? static_cast<std::int16_t>((body[i] - 128) * 256)
                                             : static_cast<std::int16_t>(Le16(body + 2 * i));
            }
            if (sound.samples.empty()) {
                return std::nullopt;
            }
            return sound;
        }
        // Steps over the 8-byte header, the body and the pad byte of an odd-sized chunk: a 3-byte
        // LIST chunk advances at by 12.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace engine
