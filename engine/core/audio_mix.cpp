/*
 * Turns the settings into mix gains and mixes a looping music track with chimes spaced by
 * pseudo-random gaps. The constructor converts times to sample counts at the music's rate. Fill
 * then advances the loop position, the chime countdown and the chime position one sample at a
 * time, and draws a new gap from NextGap whenever a chime ends.
 */
#include "engine/core/audio_mix.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int Gain(bool on, int volume) {
    if (!on) {
        return 0;
    }
    const int v = std::clamp(volume, 0, 100);
    // Volume 100 gives 65536, which is unity once Fill shifts by 16. Volume 35 gives
    // (1225·65536+5000)/10000 = 8028, where the +5000 rounds to the nearest step.
    return (v * v * 65536 + 5000) / 10000;
}

std::int64_t Samples(double seconds, int rate) {
    return std::llround(std::max(0.0, seconds) * rate);
}

} // namespace

AudioLevels LevelsFor(const EngineSettings& settings) {
    return {Gain(settings.music, settings.musicVolume), Gain(settings.sound, settings.soundVolume)};
}

AudioMixer::AudioMixer(Sound music, Sound chime, AudioLevels levels, double firstChimeSeconds,
                       double minGapSeconds, double maxGapSeconds)
    : music_(std::move(music)), chime_(std::move(chime)), levels_(levels),
      untilChime_(Samples(firstChimeSeconds, music_.rate)), minGap_(Samples(minGapSeconds, music_.rate)),
      gapSpread_(std::max<std::int64_t>(1, Samples(maxGapSeconds - minGapSeconds, music_.rate))) {
    if (chime_.rate != music_.rate) {
        chime_.samples.clear(); // the stream has one rate; a chime at another would play at the wrong pitch
    }
}

std::int64_t AudioMixer::NextGap() {
    // A linear congruential step modulo 2^32 from a fixed seed, so every mixer draws the same
    // sequence of gaps. The low 8 bits, the least random, are dropped.
    random_ = random_ * 1664525u + 1013904223u;
    return minGap_ + static_cast<std::int64_t>((random_ >> 8) % static_cast<std::uint64_t>(gapSpread_));
}

void AudioMixer::Fill(std::span<std::int16_t> out) {
    const std::size_t musicLength = music_.samples.size();
    for (std::int16_t& sample : out) {
        std::int64_t sum = 0;
        if (musicLength > 0) {
            sum += static_cast<std::int64_t>(music_.samples[musicAt_]) * levels_.music;
            musicAt_ = musicAt_ + 1 == musicLength ? 0 : musicAt_ + 1;
        }
        if (untilChime_ == 0 && !chime_.samples.empty()) {
            chimeAt_ = 0;
            untilChime_ = -1; // counts again once this chime has ended
            ++chimesStarted_;
        } else if (untilChime_ > 0) {
            --untilChime_;
        }
        if (chimeAt_ < chime_.samples.size()) {
            sum += static_cast<std::int64_t>(chime_.samples[chimeAt_]) * levels_.sound;
            if (++chimeAt_ == chime_.samples.size()) {
                untilChime_ = NextGap();
            }
        }
        // The sum is each sample times a 16.16 gain, so shifting by 16 returns it to sample scale.
        // Music and chime together near full level can pass 16 bits and are clamped.
        sample = static_cast<std::int16_t>(std::clamp<std::int64_t>(sum >> 16, -32768, 32767));
    }
}

std::optional<AudioMixer> LoadAudio(const FileReader& read, AudioLevels levels, std::string& failedFile) {
    std::optional<Sound> sounds[2];
    const char* names[2] = {kMusicFile, kChimeFile};
    for (int i = 0; i < 2; ++i) {
        if (const auto bytes = read(names[i])) {
            sounds[i] = ParseWav(*bytes);
        }
        if (!sounds[i]) {
            failedFile = names[i];
            return std::nullopt;
        }
    }
    return AudioMixer(std::move(*sounds[0]), std::move(*sounds[1]), levels);
}

} // namespace engine
