// What the engine plays: the music in an endless loop and a chime now and then, mixed into one stream of
// signed 16-bit mono samples at the music's rate, each at the level its setting asks for.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/settings.h"
#include "engine/core/wave_sound.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

inline constexpr const char* kMusicFile = "data\\music.wav";
inline constexpr const char* kChimeFile = "data\\chime.wav";

// Gains in 1/65536 steps; 0 leaves that part out.
struct AudioLevels {
    int music = 0;
    int sound = 0;
    bool Silent() const { return music == 0 && sound == 0; }
};

// A switched-off part is silent; otherwise the volume (0..100) is squared, which follows how loud a sound
// seems more closely than a straight line: 100 is full level, the dialog's default 35 about -18 dB, and its
// quietest 10 is -40 dB.
AudioLevels LevelsFor(const EngineSettings& settings);

class AudioMixer {
  public:
    // The chime must share the music's rate. The first chime sounds `firstChimeSeconds` in; after each one
    // the mixer waits between `minGapSeconds` and `maxGapSeconds` (a fixed pseudo-random sequence) for the
    // next.
    AudioMixer(Sound music, Sound chime, AudioLevels levels, double firstChimeSeconds = 4.0,
               double minGapSeconds = 7.0, double maxGapSeconds = 16.0);
    int Rate() const { return music_.rate; }
    // The next samples of the stream; any split of the stream into calls gives the same samples.
    void Fill(std::span<std::int16_t> out);
    // How many chimes have started so far.
    int ChimesStarted() const { return chimesStarted_; }

  private:
    std::int64_t NextGap();

    Sound music_;
    Sound chime_;
    AudioLevels levels_;
    std::size_t musicAt_ = 0;
    std::int64_t untilChime_;        // samples until the next chime starts; -1 while one plays
    std::size_t chimeAt_ = SIZE_MAX; // position in the playing chime; past its end when none plays
    std::int64_t minGap_, gapSpread_;
    std::uint32_t random_ = 0x2545F491u;
    int chimesStarted_ = 0;
};

// The mixer for these levels over the pack's two sounds, or nullopt with the name of the first file that is
// missing or not a sound the mixer plays in `failedFile`.
std::optional<AudioMixer> LoadAudio(const FileReader& read, AudioLevels levels, std::string& failedFile);

} // namespace engine
