// "Controls.cfg" as the engine reads it, and the INI reader underneath.
#include "engine/core/ini_text.h"
#include "engine/core/render_size.h"
#include "engine/core/settings.h"
#include "settings/settings_model.h"
#include "settings/tests/support/memory_profile_store.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Three inputs that must all give the defaults: no text at all, the right keys under another
// section (so keys count only inside their own section), and the right section whose values are a
// word, empty, not a number, or fractional. The case "music_vo=1.5" still gives 35, so it is not
// read as 1.
TEST(Settings, DefaultsForMissingOrMalformedValues) {
    for (const char* text : {"", "[Other]\r\nfpsch_on=1\r\n",
                             "[FullScreen behaviour Control]\r\nfpsch_on=yes\r\n"
                             "clock_on=\r\nspeed_mo=abc\r\nmusic_vo=1.5\r\n"}) {
        const EngineSettings s = ParseControls(text);
        EXPECT_FALSE(s.showFps) << text;
        EXPECT_TRUE(s.showClock) << text;
        EXPECT_FALSE(s.quitOnMouse) << text;
        EXPECT_TRUE(s.music) << text;
        EXPECT_TRUE(s.sound) << text;
        EXPECT_EQ(s.musicVolume, 35) << text;
        EXPECT_EQ(s.soundVolume, 35) << text;
        EXPECT_EQ(s.speed, settings::CameraSpeed::Normal) << text;
    }
}

// Section and key names exactly as the dialog writes them, with CRLF line ends; speed_mo=2 means
// Fast.
TEST(Settings, ReadsTheFileTheDialogWrites) {
    const EngineSettings s = ParseControls("[FullScreen behaviour Control]\r\nfpsch_on=1\r\nclock_on=0\r\n"
                                           "mouse_on=1\r\nmusic_on=0\r\nsound_on=0\r\nmusic_vo=99\r\n"
                                           "sound_vo=10\r\nspeed_mo=2\r\n");
    EXPECT_TRUE(s.showFps);
    EXPECT_FALSE(s.showClock);
    EXPECT_TRUE(s.quitOnMouse);
    EXPECT_FALSE(s.music);
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.musicVolume, 99);
    EXPECT_EQ(s.soundVolume, 10);
    EXPECT_EQ(s.speed, settings::CameraSpeed::Fast);
}

// Worked forms: any nonzero switch is on (2 and -1), "0x0" and a bare "0x" are off; speed 0 is
// Slow, "0x2" Fast, and 7 is out of range, so it stays Normal. The volume 150 clamps to 100 and -5
// to 0, "0x1E" reads as 30, and "+40" as 40.
TEST(Settings, ValueForms) {
    struct Case {
        const char* line;
        bool fps;
        settings::CameraSpeed speed;
        int volume;
    } cases[] = {
        {"fpsch_on=2\nspeed_mo=0\nmusic_vo=150", true, settings::CameraSpeed::Slow, 100},
        {"FPSCH_ON = -1\nSpeed_Mo=0x2\nmusic_vo=-5", true, settings::CameraSpeed::Fast, 0},
        {"fpsch_on=0x0\nspeed_mo=7\nmusic_vo=0x1E", false, settings::CameraSpeed::Normal, 30},
        {"fpsch_on=0x\nspeed_mo=1\nmusic_vo=+40", false, settings::CameraSpeed::Normal, 40},
        {"; fpsch_on=1\nfpsch_on=1\nfpsch_on=0", true, settings::CameraSpeed::Normal,
         35}, // the first key wins
    };
    for (const Case& c : cases) {
        // The section name in mixed case and LF-only lines: matching ignores case and the line-end
        // form.
        const EngineSettings s = ParseControls(std::string("[fullscreen BEHAVIOUR control]\n") + c.line);
        EXPECT_EQ(s.showFps, c.fps) << c.line;
        EXPECT_EQ(s.speed, c.speed) << c.line;
        EXPECT_EQ(s.musicVolume, c.volume) << c.line;
    }
}

// What the saver writes for each speed and switch, through the system's file text, is what the engine reads.
TEST(Settings, ReadsWhatTheSaverWrites) {
    // Percent 1, 52 and 100 map to Slow, Normal and Fast; positions 0, 65, 100 and 40 give volumes
    // 99, 35, 10 and 60.
    struct Case {
        int speedPercent;
        bool fps, clock, mouse, muteMusic;
        int musicPosition;
        settings::CameraSpeed speed;
        int musicVolume;
    } cases[] = {
        {1, true, false, true, false, 0, settings::CameraSpeed::Slow, 99},
        {52, false, true, false, true, 65, settings::CameraSpeed::Normal, 35},
        {100, true, true, false, false, 100, settings::CameraSpeed::Fast, 10},
        {30, false, false, true, true, 40, settings::CameraSpeed::Normal, 60}, // no speed saved
    };
    for (const Case& c : cases) {
        settings::testing::MemoryProfileStore store;
        settings::AdjustmentControls controls;
        controls.cameraSpeedPercent = static_cast<std::uint8_t>(c.speedPercent);
        controls.showFps = c.fps;
        controls.showClock = c.clock;
        controls.exitOnMouseMove = c.mouse;
        controls.muteMusic = c.muteMusic;
        controls.musicVolumePosition = c.musicPosition;
        // The saver writes its files into the in-memory store, and its "Controls.cfg" text is then
        // parsed as the engine would read it.
        settings::SaveLoadConfig(store, {"Controls.cfg", "ControlsAdj.cfg"}, controls).ApplySettings();
        const EngineSettings s = ParseControls(store.Text("Controls.cfg"));
        EXPECT_EQ(s.speed, c.speed) << c.speedPercent;
        EXPECT_EQ(s.showFps, c.fps) << c.speedPercent;
        EXPECT_EQ(s.showClock, c.clock) << c.speedPercent;
        EXPECT_EQ(s.quitOnMouse, c.mouse) << c.speedPercent;
        EXPECT_EQ(s.music, !c.muteMusic) << c.speedPercent;
        // Sound is never switched off by these controls, so it reads as on.
        EXPECT_TRUE(s.sound) << c.speedPercent;
        EXPECT_EQ(s.musicVolume, c.musicVolume) << c.speedPercent;
        EXPECT_EQ(s.soundVolume, 50) << c.speedPercent; // the slider's design position
    }
}

// At 1920 wide the divisor starts at 2 (960x540). Slow frames step it through 3, 4 and 5 to 6,
// which is exactly four changes and ends at 320x180. An 800-wide screen is used at full size.
TEST(RenderSize, StartsNearNineSixtyWideAndShrinksWhileSlow) {
    RenderSize size(1920, 1080);
    EXPECT_EQ(size.Width(), 960);
    EXPECT_EQ(size.Height(), 540);
    // Fast frames change nothing; a run of slow ones steps the divisor up to the narrowest allowed width.
    for (int i = 0; i < 40; ++i) {
        EXPECT_FALSE(size.Observe(10.0));
    }
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
        changes += size.Observe(80.0);
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(size.Width(), 320);
    EXPECT_EQ(size.Height(), 180);
    const RenderSize small(800, 600);
    EXPECT_EQ(small.Width(), 800);
}

} // namespace
} // namespace engine
