// The settings files through the system's private-profile functions: exact bytes, value forms, refused
// writes.
#include "settings/tests/support/settings_texts.h"
#include "settings/win32/profile_store.h"
#include "tests/support/win32/file_contents.h"
#include "tests/support/win32/test_folders.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace settings {
namespace {

using namespace settings::testing;
using namespace test_support;

class ProfileFiles : public ::testing::Test {
  protected:
    TempFolder folder{"settings"};
    SettingsFiles files{folder.Path() + "Controls.cfg", folder.Path() + "ControlsAdj.cfg"};
    win32::Win32ProfileStore store;
    AdjustmentControls controls;
    // config is declared after store, files and controls, so all three exist when it is built.
    SaveLoadConfig config{store, files, controls};
};

TEST_F(ProfileFiles, ApplyAtDefaultsWritesExactBytes) {
    // The stale section must vanish: Apply leaves only the default bytes.
    WriteFile(files.controlsPath, "[Old]\r\nstale=1\r\n");
    config.LoadConfig(); // no dialog file yet: defaults
    config.ApplySettings();
    EXPECT_EQ(ReadFile(files.controlsPath), kDefaultEngineText);
    EXPECT_EQ(ReadFile(files.adjustmentPath), kDefaultDialogText);

    // A second Apply after Erase and Load gives the same complete files.
    config.EraseConfig();
    // value_or("(missing)") lets this check pass whether Erase deleted the file or left it without
    // the key.
    EXPECT_EQ(ReadFile(files.controlsPath).value_or("(missing)").find("fpsch_on"), std::string::npos);
    config.LoadConfig();
    config.ApplySettings();
    EXPECT_EQ(ReadFile(files.controlsPath), kDefaultEngineText);
    EXPECT_EQ(ReadFile(files.adjustmentPath), kDefaultDialogText);
}

TEST_F(ProfileFiles, LoadReadsValueFormsThroughTheSystem) {
    // Section and key names are written in other letter cases; the system matches them regardless
    // of case.
    WriteFile(files.adjustmentPath, "[adjustment form control panel settings]\r\n"
                                    "TRACKBAR_VOLUME_MUSIC .POSITION=0x14\r\n"
                                    "TrackBar_Volume_SoundFX .Position=150\r\n"
                                    "CheckBox_NoMusic .Checked/UnChecked=2\r\n"
                                    "CheckBox_Time .Checked/UnChecked=abc\r\n"
                                    "CheckBox_FPS .Checked/UnChecked=-1\r\n"
                                    "glProgressBar_Volume_SceneSpeed .Percent=1\r\n");
    config.LoadConfig();
    // 0x14 is 20; 150 is clamped to 100.
    EXPECT_EQ(controls.musicVolumePosition, 20);
    EXPECT_EQ(controls.soundFxVolumePosition, 100);
    EXPECT_TRUE(controls.muteMusic);
    // "abc" is no number, so the box keeps its default, checked; 2 and -1 are nonzero and check
    // their boxes.
    EXPECT_TRUE(controls.showClock);
    EXPECT_TRUE(controls.showFps);
    EXPECT_FALSE(controls.exitOnMouseMove);
    EXPECT_EQ(controls.cameraSpeedCaption, "Slow      ");
    EXPECT_EQ(controls.cameraSpeedArrows, 0);
}

TEST_F(ProfileFiles, RefusedWriteReportsTheFullPathAndKeepsEarlierKeys) {
    const std::string oldDialog =
        "[Adjustment Form Control Panel Settings]\r\nCheckBox_FPS .Checked/UnChecked=1\r\n";
    WriteFile(files.adjustmentPath, oldDialog);
    // The read-only attribute is the first way the write is refused.
    ASSERT_TRUE(SetFileAttributesA(files.adjustmentPath.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine run by root still opens read-only files for writing; a file another program holds open exclusively
    // is refused there as well.
    HANDLE lock =
        CreateFileA(files.adjustmentPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // If a write handle still opened, it is closed and the file is reopened with no sharing, so
    // the lock keeps other openers out until it is released.
    if (lock != INVALID_HANDLE_VALUE) {
        CloseHandle(lock);
        lock = CreateFileA(files.adjustmentPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    try {
        config.ApplySettings();
        FAIL() << "no error";
    } catch (const ConfigWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + files.adjustmentPath);
    }
    // "Controls.cfg" came first and is complete; the refused file keeps what it held.
    const auto engine = ReadFile(files.controlsPath);
    // Only these keys are checked, not the exact bytes of the engine file.
    EXPECT_NE(engine.value_or("").find("fpsch_on=0\r\n"), std::string::npos);
    EXPECT_NE(engine.value_or("").find("speed_mo=1\r\n"), std::string::npos);

    // Erase fails on the locked dialog file as well.
    EXPECT_THROW(config.EraseConfig(), ConfigWriteError);
    // The lock is released before the file is read back.
    if (lock != INVALID_HANDLE_VALUE) {
        CloseHandle(lock);
    }
    // After both a failed Apply and a failed Erase, the dialog file still holds its old bytes.
    EXPECT_EQ(ReadFile(files.adjustmentPath), oldDialog);
}

} // namespace
} // namespace settings
