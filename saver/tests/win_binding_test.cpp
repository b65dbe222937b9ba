// The Windows binding in this process: real private-profile files, the registry value, the preview painter,
// the password provider call.
#include "password_change.h"
#include "preview_mode.h"
#include "profile_store.h"
#include "registry.h"
#include "settings_texts.h"
#include "win_test_support.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

using namespace saver::testing;

class ProfileFiles : public ::testing::Test {
  protected:
    Temp_Folder folder;
    Settings_Files files{folder.Path() + "Controls.cfg", folder.Path() + "ControlsAdj.cfg"};
    win32::Win32_Profile_Store store;
    Adjustment_Controls controls;
    Save_Load_Config config{store, files, controls};
};

TEST_F(ProfileFiles, ApplyAtDefaultsWritesExactBytes) {
    Write_File(files.Controls_Path, "[Old]\r\nstale=1\r\n");
    config.Load_Config(); // no dialog file yet: defaults
    config.Apply_Settings();
    EXPECT_EQ(Read_File(files.Controls_Path), Default_Engine_Text);
    EXPECT_EQ(Read_File(files.Adjustment_Path), Default_Dialog_Text);

    // A second Apply after Erase and Load gives the same complete files.
    config.Erase_Config();
    EXPECT_EQ(Read_File(files.Controls_Path).value_or("(missing)").find("fpsch_on"), std::string::npos);
    config.Load_Config();
    config.Apply_Settings();
    EXPECT_EQ(Read_File(files.Controls_Path), Default_Engine_Text);
    EXPECT_EQ(Read_File(files.Adjustment_Path), Default_Dialog_Text);
}

TEST_F(ProfileFiles, LoadReadsValueFormsThroughTheSystem) {
    Write_File(files.Adjustment_Path, "[adjustment form control panel settings]\r\n"
                                      "TRACKBAR_VOLUME_MUSIC .POSITION=0x14\r\n"
                                      "TrackBar_Volume_SoundFX .Position=150\r\n"
                                      "CheckBox_NoMusic .Checked/UnChecked=2\r\n"
                                      "CheckBox_Time .Checked/UnChecked=abc\r\n"
                                      "CheckBox_FPS .Checked/UnChecked=-1\r\n"
                                      "glProgressBar_Volume_SceneSpeed .Percent=1\r\n");
    config.Load_Config();
    EXPECT_EQ(controls.TrackBar_Volume_Music.Position(), 20);
    EXPECT_EQ(controls.TrackBar_Volume_SoundFX.Position(), 100);
    EXPECT_TRUE(controls.CheckBox_NoMusic.Checked());
    EXPECT_TRUE(controls.CheckBox_Time.Checked());
    EXPECT_TRUE(controls.CheckBox_FPS.Checked());
    EXPECT_FALSE(controls.CheckBox_ExitMouse.Checked());
    EXPECT_EQ(controls.glProgressBar_Volume_SceneSpeed.Caption(), "Slow      ");
    EXPECT_EQ(controls.UpDown1.Position(), 0);
}

TEST_F(ProfileFiles, RefusedWriteReportsTheFullPathAndKeepsEarlierKeys) {
    const std::string old_dialog =
        "[Adjustment Form Control Panel Settings]\r\nCheckBox_FPS .Checked/UnChecked=1\r\n";
    Write_File(files.Adjustment_Path, old_dialog);
    ASSERT_TRUE(SetFileAttributesA(files.Adjustment_Path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine run by root still opens read-only files for writing; a file another program holds open exclusively
    // is refused there as well.
    HANDLE lock =
        CreateFileA(files.Adjustment_Path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (lock != INVALID_HANDLE_VALUE) {
        CloseHandle(lock);
        lock =
            CreateFileA(files.Adjustment_Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    try {
        config.Apply_Settings();
        FAIL() << "no error";
    } catch (const Config_Write_Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + files.Adjustment_Path);
    }
    // "Controls.cfg" came first and is complete; the refused file keeps what it held.
    const auto engine = Read_File(files.Controls_Path);
    EXPECT_NE(engine.value_or("").find("fpsch_on=0\r\n"), std::string::npos);
    EXPECT_NE(engine.value_or("").find("speed_mo=1\r\n"), std::string::npos);

    EXPECT_THROW(config.Erase_Config(), Config_Write_Error);
    if (lock != INVALID_HANDLE_VALUE) {
        CloseHandle(lock);
    }
    EXPECT_EQ(Read_File(files.Adjustment_Path), old_dialog);
}

TEST(InstallPath, RegistryCases) {
    Install_Value_Override value("C:\\Saver");
    EXPECT_EQ(Install_Path_From(win32::Read_Install_Path_Value()), "C:\\Saver\\");
    value.Set("");
    EXPECT_EQ(Install_Path_From(win32::Read_Install_Path_Value()), "\\");
    value.Set(std::nullopt);
    EXPECT_EQ(Install_Path_From(win32::Read_Install_Path_Value()), "h:\\all-Frostvale-inst\\");
    value.Set_Dword(7); // not a string
    EXPECT_EQ(Install_Path_From(win32::Read_Install_Path_Value()), "h:\\all-Frostvale-inst\\");
}

TEST(PreviewPainting, PureBlueIsShownWhiteAndThePictureStretched) {
    Picture picture{2, 2, {Pure_Blue, 0x0000FE, 0x102030, 0xFF0000}};
    Replace_Pure_Blue(picture);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    win32::Paint_Preview_Picture(memory, picture, 4, 4);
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
    EXPECT_NO_THROW(win32::Password_Change({"/a", "abc"}, "no_such_provider.dll"));
    EXPECT_NO_THROW(win32::Password_Change({"/a", "abc"}, "kernel32.dll")); // no such function there
    // The provider exists: the owner argument is converted even when empty.
    if (HMODULE mpr = LoadLibraryA("MPR.DLL"); mpr && GetProcAddress(mpr, "PwdChangePasswordA")) {
        EXPECT_THROW(win32::Password_Change({"/a", ""}, "MPR.DLL"), Conversion_Error);
        EXPECT_THROW(win32::Password_Change({"/a"}, "MPR.DLL"), Conversion_Error);
        FreeLibrary(mpr);
    }
}

} // namespace
} // namespace saver
