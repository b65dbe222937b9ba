// The pack's assets: the TGA coverage pictures and the scene description.
#include "engine/core/assets.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds an 18-byte TGA header: image type at byte 2, little-endian width and height at 12 and 14,
// and bits per pixel at 16. Byte 17 holds descriptor bit 0x20 when rows run top-first. The pixel
// bytes then count up from 0 (wrapping at 256), so each texel's value shows which file byte it
// came from.
std::vector<std::uint8_t> Tga(int type, int bits, int width, int height, bool topFirst) {
    std::vector<std::uint8_t> f(18);
    f[2] = static_cast<std::uint8_t>(type);
    f[12] = static_cast<std::uint8_t>(width), f[13] = static_cast<std::uint8_t>(width >> 8);
    f[14] = static_cast<std::uint8_t>(height), f[15] = static_cast<std::uint8_t>(height >> 8);
    f[16] = static_cast<std::uint8_t>(bits);
    f[17] = topFirst ? 0x20 : 0;
    for (int i = 0; i < width * height * bits / 8; ++i) {
        f.push_back(static_cast<std::uint8_t>(i));
    }
    return f;
}

TEST(Texture, ReadsGreyscaleTgaInEitherRowOrder) {
    const auto top = CoverageTexture::FromTga(Tga(3, 8, 4, 4, true));
    // In the bottom-first file the rows come out reversed. Texel 1 (row 0, column 1) is file byte
    // 3 * 4 + 1 = 13, and texel 12 (row 3, column 0) is file byte 0.
    const auto bottom = CoverageTexture::FromTga(Tga(3, 8, 4, 4, false));
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->Side(), 4);
    EXPECT_EQ(top->View().sizeLog2, 2);
    EXPECT_EQ(top->View().texels[1], 1);     // top row stored first
    EXPECT_EQ(bottom->View().texels[1], 13); // stored last row first: row 0 is the file's last row
    EXPECT_EQ(bottom->View().texels[12], 0);
}

TEST(Texture, RefusesWhatItCannotDraw) {
    auto truncated = Tga(3, 8, 8, 8, true);
    truncated.pop_back();
    // Each is refused in turn: type 2 at 32 bits, a side of 6, a non-square 4 by 8, 16-bit
    // greyscale, a 512-pixel side, pixel data one byte short, and 10 bytes, too short for a
    // header.
    for (const auto& file :
         {Tga(2, 32, 4, 4, true), Tga(3, 8, 6, 6, true), Tga(3, 8, 4, 8, true), Tga(3, 16, 4, 4, true),
          Tga(3, 8, 512, 512, true), truncated, std::vector<std::uint8_t>(10)}) {
        EXPECT_FALSE(CoverageTexture::FromTga(file)) << file.size();
    }
}

TEST(ScenePlan, PartialFilesKeepTheBuiltInValues) {
    // Every key absent from the text must equal its value in a default-constructed ScenePlan;
    // sky_top is written in hex with a 0x prefix.
    const ScenePlan p = ParseScenePlan("[valley]\ntrees=12\nlake_radius_x=-3\n[particles]\nsnow=900000\n"
                                       "[colours]\nsky_top=0x112233\n[flight]\nseconds_per_loop=60.5\n");
    const ScenePlan d;
    EXPECT_EQ(p.treeCount, 12);
    EXPECT_EQ(p.lakeRadiusX, d.lakeRadiusX); // not a positive size
    EXPECT_EQ(p.snowCount, 200000);          // held to the most the engine takes
    EXPECT_EQ(p.moteCount, d.moteCount);
    EXPECT_EQ(p.skyTop, 0x112233u);
    EXPECT_EQ(p.skyHorizon, d.skyHorizon);
    EXPECT_FLOAT_EQ(p.flight.secondsPerLoop, 60.5f);
}

TEST(Assets, LoadsTheCommittedPackFolderAndNamesAMissingFile) {
    // The reader serves files straight from the folder named by ENGINE_ASSET_DIR.
    const FileReader fromFolder = FolderReader(ENGINE_ASSET_DIR);
    std::string failed;
    const auto assets = LoadAssets(fromFolder, failed);
    ASSERT_TRUE(assets) << failed;
    EXPECT_EQ(assets->flake.Side(), 32);
    EXPECT_EQ(assets->glint.Side(), 32);
    EXPECT_GT(assets->plan.snowCount, 0);
    // The pictures leave their border empty, so wrapping texture coordinates never smear an edge.
    for (const CoverageTexture* t : {&assets->flake, &assets->glint}) {
        // Row 0 is texels 0 to 31 and column 0 is every 32nd texel, so these checks cover the top
        // and left edges; 16 * 32 + 16 is the centre texel.
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(t->View().texels[i], 0);
            EXPECT_EQ(t->View().texels[i * 32], 0);
        }
        EXPECT_GT(t->View().texels[16 * 32 + 16], 200);
    }

    // A reader that reports only the glint file as missing must make loading fail, with failed
    // naming that file.
    const auto noGlint = LoadAssets(
        [&](const std::string& name) { return name == kGlintFile ? std::nullopt : fromFolder(name); },
        failed);
    EXPECT_FALSE(noGlint);
    EXPECT_EQ(failed, kGlintFile);
    // Here the flake file exists but is 40 zero bytes, not a picture FromTga accepts; failed is
    // reused and must now name kFlakeFile.
    const auto badScenePicture = LoadAssets(
        [&](const std::string& name) {
            return name == kFlakeFile
                       ? std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(40))
                       : fromFolder(name);
        },
        failed);
    EXPECT_FALSE(badScenePicture);
    EXPECT_EQ(failed, kFlakeFile);
}

} // namespace
} // namespace engine
