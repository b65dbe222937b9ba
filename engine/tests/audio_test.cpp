// The engine's sounds: reading WAV files, the settings' levels, and the mixed stream.
#include "engine/core/audio_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace engine {
namespace {

// A WAV file of the given form.
std::vector<std::uint8_t> Wav(int bits, const std::vector<int>& samples, int channels = 1, int rate = 11025,
                              int formatTag = 1, bool extraChunk = false) {
    // Builds a WAV file whose RIFF size stays 0, since ParseWav never reads it. The 16-byte fmt
    // chunk gets its byte rate and block align from the arguments. An optional odd-sized LIST
    // chunk comes next, then the data chunk. Samples go in as given: one byte each for 8 bits,
    // otherwise two little-endian bytes.
    std::vector<std::uint8_t> f;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [&](int v) {
        f.push_back(static_cast<std::uint8_t>(v));
        f.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            f.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    tag("RIFF");
    put32(0);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(formatTag);
    put16(channels);
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(channels * bits / 8);
    put16(bits);
    if (extraChunk) { // an odd-sized chunk the reader must step over, pad byte included
        tag("LIST");
        // Size 3 plus one pad byte: tag("abc") writes four bytes, and the string's terminating
        // zero serves as the pad.
        put32(3);
        tag("abc");
    }
    tag("data");
    put32(static_cast<std::uint32_t>(samples.size() * bits / 8));
    for (int s : samples) {
        bits == 8 ? f.push_back(static_cast<std::uint8_t>(s)) : put16(s);
    }
    return f;
}

TEST(WaveSound, ReadsEightAndSixteenBitMono) {
    // Unsigned 8-bit 0, 128 and 255 map through (s - 128) * 256 to -32768, 0 and 32512. The odd
    // LIST chunk before the data must be skipped along with its pad.
    const auto eight = ParseWav(Wav(8, {0, 128, 255}, 1, 11025, 1, true));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->rate, 11025);
    EXPECT_EQ(eight->samples, (std::vector<std::int16_t>{-32768, 0, 32512}));
    const auto sixteen = ParseWav(Wav(16, {-32768, 1, 32767}, 1, 22050));
    ASSERT_TRUE(sixteen);
    EXPECT_EQ(sixteen->rate, 22050);
    EXPECT_EQ(sixteen->samples, (std::vector<std::int16_t>{-32768, 1, 32767}));
}

TEST(WaveSound, RefusesWhatItCannotPlay) {
    auto truncated = Wav(16, {1, 2, 3});
    truncated.pop_back();
    auto notWave = Wav(8, {1});
    notWave[8] = 'X';
    // Each is refused in turn: two channels, 24 bits, format tag 3, a 1000 Hz rate below 4000, no
    // samples, a data chunk declaring one byte more than the file holds, a spoiled WAVE tag at
    // byte 8, and 11 bytes, shorter than the RIFF header.
    for (const auto& file : {Wav(8, {1}, 2), Wav(24, {1}), Wav(8, {1}, 1, 11025, 3), Wav(8, {1}, 1, 1000),
                             Wav(8, {}), truncated, notWave, std::vector<std::uint8_t>(11)}) {
        EXPECT_FALSE(ParseWav(file)) << file.size();
    }
}

// Levels are in 65536ths, and the expected values equal 65536 times (volume / 100) squared,
// rounded: 35 gives 8028, 99 gives 64232 and 10 gives 655.
TEST(AudioLevels, FollowTheSwitchesAndVolumes) {
    struct Case {
        const char* controls;
        int music, sound;
    } cases[] = {
        {"", 8028, 8028}, // both on at 35
        {"music_vo=99\nsound_vo=10", 64232, 655},
        {"music_on=0\nsound_vo=100", 0, 65536},
        {"sound_on=0\nmusic_vo=0", 0, 0},
    };
    for (const Case& c : cases) {
        const AudioLevels levels =
            LevelsFor(ParseControls(std::string("[FullScreen behaviour Control]\n") + c.controls));
        EXPECT_EQ(levels.music, c.music) << c.controls;
        EXPECT_EQ(levels.sound, c.sound) << c.controls;
        // Silent must hold exactly when both levels are zero.
        EXPECT_EQ(levels.Silent(), c.music == 0 && c.sound == 0) << c.controls;
    }
}

// A rising signal of step, 2 * step, up to length * step. It is nonzero from the first sample, so
// a wrong or repeated position shows.
Sound Ramp(int length, int step, int rate = 1000) {
    Sound s{rate, {}};
    for (int i = 0; i < length; ++i) {
        s.samples.push_back(static_cast<std::int16_t>((i + 1) * step));
    }
    return s;
}

TEST(AudioMixer, LoopsTheMusicAtItsLevelWhateverTheCallSizes) {
    // Music at level 32768, half of 65536, beside a one-sample chime at level 0; 23 samples cover
    // four and a half loops of 5.
    AudioMixer whole(Ramp(5, 1000), Ramp(1, 0), {32768, 0});
    std::vector<std::int16_t> expected(23);
    whole.Fill(expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i], static_cast<int>(i % 5 + 1) * 500) << i; // half level, sample 0 after the last
    }
    AudioMixer pieces(Ramp(5, 1000), Ramp(1, 0), {32768, 0});
    std::vector<std::int16_t> got(23);
    // Call sizes are 1, 3, 5, 7 and then the remaining 7, summing to 23, so loop ends fall both
    // inside and between calls.
    for (std::size_t at = 0, n = 1; at < got.size(); at += n, n += 2) {
        pieces.Fill(std::span(got).subspan(at, std::min(n, got.size() - at)));
    }
    EXPECT_EQ(got, expected);
}

TEST(AudioMixer, AddsChimesNowAndThenAndClipsTheSum) {
    // At 1000 samples a second: the first chime after 0.01 s, then gaps of 0.02 to 0.05 s after each ends.
    AudioMixer mixer(Ramp(1, 30000), Ramp(4, 5000), {65536, 65536}, 0.01, 0.02, 0.05);
    std::vector<std::int16_t> out(2000);
    mixer.Fill(out);
    // Music alone is a constant 30000. The chime starts at sample 10, which is 0.01 s at 1000 Hz,
    // and covers samples 10 to 13. Every one of those sums clips, so sample 14 is music again.
    EXPECT_EQ(out[9], 30000);
    EXPECT_EQ(out[10], 32767); // 30000 + 5000 clipped
    EXPECT_EQ(out[14], 30000);
    std::vector<int> starts, gaps;
    for (std::size_t i = 1; i < out.size(); ++i) {
        // A chime start is the first sample that differs from 30000 right after one that equals
        // it.
        if (out[i] != 30000 && out[i - 1] == 30000) {
            starts.push_back(static_cast<int>(i));
        }
    }
    ASSERT_EQ(static_cast<int>(starts.size()), mixer.ChimesStarted());
    ASSERT_GT(starts.size(), 40u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // Subtracting the chime's 4 samples turns start-to-start distance into the silent gap,
        // which must lie from 20 to below 50 samples.
        gaps.push_back(starts[i] - starts[i - 1] - 4);
    }
    EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 20);
    EXPECT_LT(*std::max_element(gaps.begin(), gaps.end()), 50);
    EXPECT_GT(std::set<int>(gaps.begin(), gaps.end()).size(), 10u) << "the gaps vary";

    // Negative music with a chime due at once tests clipping at the low end: -30000 + -10000 clips
    // to -32768.
    AudioMixer quiet(Ramp(1, -30000), Ramp(2, -10000), {65536, 65536}, 0);
    std::vector<std::int16_t> low(2);
    quiet.Fill(low);
    EXPECT_EQ(low[0], -32768);
}

TEST(AudioMixer, PlaysNoChimeOfAnotherRate) {
    // A 2000 Hz chime beside 1000 Hz music is never mixed in, even with no delay, so the 50
    // samples sum to 50 * 100.
    AudioMixer mixer(Ramp(1, 100, 1000), Ramp(4, 10000, 2000), {65536, 65536}, 0, 0, 0);
    std::vector<std::int16_t> out(50);
    mixer.Fill(out);
    EXPECT_EQ(mixer.ChimesStarted(), 0);
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0), 50 * 100);
}

TEST(AudioMixer, LoadsThePackSoundsAndNamesABadOne) {
    const FileReader fromFolder = FolderReader(ENGINE_ASSET_DIR);
    std::string failed;
    auto mixer = LoadAudio(fromFolder, {65536, 65536}, failed);
    ASSERT_TRUE(mixer) << failed;
    EXPECT_GE(mixer->Rate(), 11025);
    // The music is a loop without a seam: its last sample is as close to its first as neighbours are.
    const auto music = ParseWav(*fromFolder(kMusicFile));
    ASSERT_TRUE(music);
    int largestStep = 0;
    // The largest step between neighbouring samples bounds how far the wrap from the last sample
    // back to the first may jump.
    for (std::size_t i = 1; i < music->samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(music->samples[i] - music->samples[i - 1]));
    }
    EXPECT_LE(std::abs(music->samples.front() - music->samples.back()), largestStep);
    EXPECT_GT(largestStep, 0);

    // A chime file of 44 zero bytes lacks the RIFF tag, so ParseWav refuses it and failed must
    // name kChimeFile.
    const auto noChime = LoadAudio(
        [&](const std::string& name) {
            return name == kChimeFile
                       ? std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(44))
                       : fromFolder(name);
        },
        {65536, 65536}, failed);
    EXPECT_FALSE(noChime);
    EXPECT_EQ(failed, kChimeFile);
}

} // namespace
} // namespace engine
