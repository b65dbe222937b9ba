// Sounds stored in the pack as WAV files: uncompressed PCM, one channel, 8 or 16 bits a sample.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Sound {
    int rate = 0;                      // samples per second
    std::vector<std::int16_t> samples; // signed 16-bit, whatever the file held
};

// nullopt for anything but a mono 8- or 16-bit PCM WAV with at least one sample and a sane rate.
std::optional<Sound> ParseWav(std::span<const std::uint8_t> file);

} // namespace engine
