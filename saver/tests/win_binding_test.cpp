// The Windows binding in this process: real private-profile files, the registry value, the preview painter,
// the password provider call.
#include "saver/core/preview_picture.h"
#include "saver/win32/password_change.h"
#include "saver/win32/preview_mode.h"
#include "saver/win32/registry.h"
#include "saver/win32/resources.h"
#include "tests/support/capture/pixels.h"
#include "tests/support/win32/file_contents.h"
#include "tests/support/win32/install_value_override.h"
#include "tests/support/win32/test_folders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saver {
namespace {

using namespace test_support;

// The bytes of a named resource of a module; nothing when it is missing.
std::optional<std::vector<std::uint8_t>> ResourceBytes(HMODULE module, const char* name, const char* type) {
    HRSRC info = FindResourceA(module, name, type);
    if (info == nullptr) {
        return std::nullopt;
    }
    HGLOBAL handle = LoadResource(module, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, info));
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
        const auto jpeg = ResourceBytes(module, PreviewResourceName(n).c_str(), "JPEG");
        ASSERT_TRUE(jpeg) << n;
        const auto raw = pictures::DecodeJpeg(jpeg->data(), jpeg->size());
        ASSERT_TRUE(raw) << n;
        const pictures::Picture shown = win32::LoadPreviewPicture(n, module);
        ASSERT_EQ(shown.pixels.size(), raw->pixels.size()) << n;
        for (std::size_t i = 0; i < raw->pixels.size(); ++i) {
            const std::uint32_t expected =
                raw->pixels[i] == pictures::kPureBlue ? pictures::kWhite : raw->pixels[i];
            ASSERT_EQ(shown.pixels[i], expected) << "picture " << n << ", pixel " << i;
        }
    }
    FreeLibrary(module);
}

TEST(PreviewPainting, ThePictureIsStretched) {
    pictures::Picture picture{2, 2, {pictures::kWhite, 0x0000FE, 0x102030, 0xFF0000}};

    const test_support::Pixels painted = test_support::PaintedPixels(
        4, 4, RGB(0, 0, 0), [&](HDC dc) { win32::PaintPreviewPicture(dc, picture, 4, 4); });
    EXPECT_EQ(painted.At(0, 0), pictures::kWhite);
    EXPECT_EQ(painted.At(1, 1), pictures::kWhite);
    EXPECT_EQ(painted.At(2, 0), 0x0000FEu);
    EXPECT_EQ(painted.At(3, 1), 0x0000FEu);
    EXPECT_EQ(painted.At(0, 2), 0x102030u);
    EXPECT_EQ(painted.At(3, 3), 0xFF0000u);
}

// The provider's call as its "PwdChangePasswordA" recorded it (see password_provider.cpp); empty when it was
// not called since the last Forget.
class PasswordProvider : public ::testing::Test {
  protected:
    static constexpr char kLibrary[] = "password_provider.dll";
    static constexpr char kCallRecord[] = "FROSTVALE_PASSWORD_PROVIDER_CALL";

    void SetUp() override { Forget(); }
    void Forget() { SetEnvironmentVariableA(kCallRecord, nullptr); }
    std::string Call() const {
        char text[256] = "";
        GetEnvironmentVariableA(kCallRecord, text, sizeof text);
        return text;
    }
};

TEST_F(PasswordProvider, CalledWithScrsaveAndTheOwnerWindow) {
    win32::PasswordChange({"/a", "1234"}, kLibrary);
    EXPECT_EQ(Call(), "SCRSAVE 1234 0 0");
    Forget();
    win32::PasswordChange({"/a", "0x10"}, kLibrary);
    EXPECT_EQ(Call(), "SCRSAVE 16 0 0");
}

TEST_F(PasswordProvider, MissingProviderOrFunctionEndsWithoutACall) {
    // The owner is not converted then: "abc" raises nothing.
    win32::PasswordChange({"/a", "abc"}, "no_such_provider.dll");
    win32::PasswordChange({"/a", "abc"}, "kernel32.dll"); // no such function there
    EXPECT_EQ(Call(), "");
}

TEST_F(PasswordProvider, OwnerThatIsNoWholeNumberThrowsBeforeTheCall) {
    // Converted once the function is found, even when empty or missing.
    EXPECT_THROW(win32::PasswordChange({"/a", ""}, kLibrary), ConversionError);
    EXPECT_THROW(win32::PasswordChange({"/a"}, kLibrary), ConversionError);
    EXPECT_THROW(win32::PasswordChange({"/a", "abc"}, kLibrary), ConversionError);
    EXPECT_EQ(Call(), "");
    // The system's own provider, where this Wine has one, converts the same way.
    if (HMODULE mpr = LoadLibraryA("MPR.DLL"); mpr && GetProcAddress(mpr, "PwdChangePasswordA")) {
        EXPECT_THROW(win32::PasswordChange({"/a", ""}, "MPR.DLL"), ConversionError);
        FreeLibrary(mpr);
    }
}

} // namespace
} // namespace saver
