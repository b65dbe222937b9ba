// The Windows binding in this process: real private-profile files, the registry value, the preview painter,
// the password provider call.
#include "file_contents.h"
#include "install_value_override.h"
#include "password_change.h"
#include "preview_mode.h"
#include "profile_store.h"
#include "registry.h"
#include "resources.h"
#include "settings_texts.h"
#include "test_folders.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

using namespace saver::testing;
using namespace testSupport;

class ProfileFiles : public ::testing::Test {
  protected:
    TempFolder folder{"saver"};
    SettingsFiles files{folder.Path() + "Controls.cfg", folder.Path() + "ControlsAdj.cfg"};
    win32::Win32ProfileStore store;
    AdjustmentControls controls;
    SaveLoadConfig config{store, files, controls};
};

TEST_F(ProfileFiles, ApplyAtDefaultsWritesExactBytes) {
    WriteFile(files.controlsPath, "[Old]\r\nstale=1\r\n");
    config.LoadConfig(); // no dialog file yet: defaults
    config.ApplySettings();
    EXPECT_EQ(ReadFile(files.controlsPath), kDefaultEngineText);
    EXPECT_EQ(ReadFile(files.adjustmentPath), kDefaultDialogText);

    // A second Apply after Erase and Load gives the same complete files.
    config.EraseConfig();
    EXPECT_EQ(ReadFile(files.controlsPath).value_or("(missing)").find("fpsch_on"), std::string::npos);
    config.LoadConfig();
    config.ApplySettings();
    EXPECT_EQ(ReadFile(files.controlsPath), kDefaultEngineText);
    EXPECT_EQ(ReadFile(files.adjustmentPath), kDefaultDialogText);
}

TEST_F(ProfileFiles, LoadReadsValueFormsThroughTheSystem) {
    WriteFile(files.adjustmentPath, "[adjustment form control panel settings]\r\n"
                                    "TRACKBAR_VOLUME_MUSIC .POSITION=0x14\r\n"
                                    "TrackBar_Volume_SoundFX .Position=150\r\n"
                                    "CheckBox_NoMusic .Checked/UnChecked=2\r\n"
                                    "CheckBox_Time .Checked/UnChecked=abc\r\n"
                                    "CheckBox_FPS .Checked/UnChecked=-1\r\n"
                                    "glProgressBar_Volume_SceneSpeed .Percent=1\r\n");
    config.LoadConfig();
    EXPECT_EQ(controls.musicVolumeSlider.Position(), 20);
    EXPECT_EQ(controls.soundFxVolumeSlider.Position(), 100);
    EXPECT_TRUE(controls.muteMusicBox.Checked());
    EXPECT_TRUE(controls.showClockBox.Checked());
    EXPECT_TRUE(controls.showFpsBox.Checked());
    EXPECT_FALSE(controls.exitOnMouseMoveBox.Checked());
    EXPECT_EQ(controls.cameraSpeedIndicator.Caption(), "Slow      ");
    EXPECT_EQ(controls.cameraSpeedArrows.Position(), 0);
}

TEST_F(ProfileFiles, RefusedWriteReportsTheFullPathAndKeepsEarlierKeys) {
    const std::string oldDialog =
        "[Adjustment Form Control Panel Settings]\r\nCheckBox_FPS .Checked/UnChecked=1\r\n";
    WriteFile(files.adjustmentPath, oldDialog);
    ASSERT_TRUE(SetFileAttributesA(files.adjustmentPath.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine run by root still opens read-only files for writing; a file another program holds open exclusively
    // is refused there as well.
    HANDLE lock =
        CreateFileA(files.adjustmentPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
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
    EXPECT_NE(engine.value_or("").find("fpsch_on=0\r\n"), std::string::npos);
    EXPECT_NE(engine.value_or("").find("speed_mo=1\r\n"), std::string::npos);

    EXPECT_THROW(config.EraseConfig(), ConfigWriteError);
    if (lock != INVALID_HANDLE_VALUE) {
        CloseHandle(lock);
    }
    EXPECT_EQ(ReadFile(files.adjustmentPath), oldDialog);
}

TEST(InstallPath, RegistryCases) {
    InstallValueOverride value("C:\\Saver");
    EXPECT_EQ(InstallPathFrom(win32::ReadInstallPathValue()), "C:\\Saver\\");
    value.Set("");
    EXPECT_EQ(InstallPathFrom(win32::ReadInstallPathValue()), "\\");
    value.Set(std::nullopt);
    EXPECT_EQ(InstallPathFrom(win32::ReadInstallPathValue()), "h:\\all-Frostvale-inst\\");
    value.SetDword(7); // not a string
    EXPECT_EQ(InstallPathFrom(win32::ReadInstallPathValue()), "h:\\all-Frostvale-inst\\");
}

TEST(PreviewPictures, TheProgramPaintsExactlyItsPureBlueWhite) {
    HMODULE module =
        LoadLibraryExA((ProgramFolder() + "frostvale3d.scr").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    for (int n = 0; n < kPreviewPictureCount; ++n) {
        const auto jpeg = win32::LoadDataResource(PreviewResourceName(n), "JPEG", module);
        ASSERT_TRUE(jpeg) << n;
        const auto raw = DecodeJpeg(jpeg->data(), jpeg->size());
        ASSERT_TRUE(raw) << n;
        const Picture shown = win32::LoadPreviewPicture(n, module);
        ASSERT_EQ(shown.pixels.size(), raw->pixels.size()) << n;
        for (std::size_t i = 0; i < raw->pixels.size(); ++i) {
            const std::uint32_t expected = raw->pixels[i] == kPureBlue ? White : raw->pixels[i];
            ASSERT_EQ(shown.pixels[i], expected) << "picture " << n << ", pixel " << i;
        }
    }
    FreeLibrary(module);
}

TEST(PreviewPainting, ThePictureIsStretched) {
    Picture picture{2, 2, {White, 0x0000FE, 0x102030, 0xFF0000}};

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    win32::PaintPreviewPicture(memory, picture, 4, 4);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    auto at = [&](int x, int y) { return pixels[y * 4 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), White);
    EXPECT_EQ(at(1, 1), White);
    EXPECT_EQ(at(2, 0), 0x0000FEu);
    EXPECT_EQ(at(3, 1), 0x0000FEu);
    EXPECT_EQ(at(0, 2), 0x102030u);
    EXPECT_EQ(at(3, 3), 0xFF0000u);
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(PasswordChange, MissingProviderOrFunctionEndsSilently) {
    EXPECT_NO_THROW(win32::PasswordChange({"/a", "abc"}, "no_such_provider.dll"));
    EXPECT_NO_THROW(win32::PasswordChange({"/a", "abc"}, "kernel32.dll")); // no such function there
    // The provider exists: the owner argument is converted even when empty.
    if (HMODULE mpr = LoadLibraryA("MPR.DLL"); mpr && GetProcAddress(mpr, "PwdChangePasswordA")) {
        EXPECT_THROW(win32::PasswordChange({"/a", ""}, "MPR.DLL"), ConversionError);
        EXPECT_THROW(win32::PasswordChange({"/a"}, "MPR.DLL"), ConversionError);
        FreeLibrary(mpr);
    }
}

} // namespace
} // namespace saver
