#include "picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace saver {
namespace {

std::vector<std::uint8_t> Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Preview_Jpeg(int n) {
    return Read_File(std::string(FROSTVALE_SOURCE_DIR) + "/saver_resources/pictures/mini_sshot_" +
                     std::to_string(n) + ".jpg");
}

// True when the stream has the given marker before its image data.
bool Has_Marker(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
    for (std::size_t i = 2; i + 3 < jpeg.size();) {
        if (jpeg[i] != 0xFF) {
            return false;
        }
        if (jpeg[i + 1] == marker) {
            return true;
        }
        if (jpeg[i + 1] == 0xDA) { // start of scan: headers are over
            return false;
        }
        i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    }
    return false;
}

TEST(PreviewPictures, FiveBaselineJfifPicturesOf152By112) {
    std::set<std::vector<std::uint32_t>> distinct;
    for (int n = 0; n < Preview_Picture_Count; ++n) {
        const auto jpeg = Preview_Jpeg(n);
        ASSERT_GT(jpeg.size(), 20u) << n;
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 11), std::string("JFIF\0", 5)) << n;
        EXPECT_TRUE(Has_Marker(jpeg, 0xC0)) << "not baseline: " << n;
        const auto picture = Decode_Jpeg(jpeg.data(), jpeg.size());
        ASSERT_TRUE(picture) << n;
        EXPECT_EQ(picture->Width, 152);
        EXPECT_EQ(picture->Height, 112);
        EXPECT_EQ(picture->Pixels.size(), 152u * 112u);
        EXPECT_GT(std::set<std::uint32_t>(picture->Pixels.begin(), picture->Pixels.end()).size(), 50u) << n;
        distinct.insert(picture->Pixels);
    }
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(Preview_Resource_Name(3), "Mini_sshot_3");
}

TEST(PreviewPictures, BadDataIsRefused) {
    const std::uint8_t junk[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_FALSE(Decode_Jpeg(junk, sizeof junk));
    EXPECT_FALSE(Decode_Jpeg(nullptr, 0));
    auto jpeg = Preview_Jpeg(0);
    jpeg.resize(jpeg.size() / 2);
    jpeg[20] ^= 0xFF; // a broken header
    EXPECT_FALSE(Decode_Jpeg(jpeg.data(), 40));
}

TEST(PreviewPictures, OnlyExactlyPureBlueIsPaintedWhite) {
    Picture picture{3, 2, {Pure_Blue, 0x0000FE, 0x0100FF, 0x000100FF, 0x123456, Pure_Blue}};
    Replace_Pure_Blue(picture);
    EXPECT_EQ(picture.Pixels,
              (std::vector<std::uint32_t>{White, 0x0000FE, 0x0100FF, 0x000100FF, 0x123456, White}));
}

} // namespace
} // namespace saver
