/*
 * Checks the preview JPEGs kept in the source tree. Each of them must be a JFIF baseline stream
 * that pictures::DecodeJpeg turns into a distinct 152 by 112 picture. The tests also check that
 * DecodeJpeg refuses junk, empty and cut-short input. A further test checks that ReplacePureBlue
 * changes exactly the pixels equal to kPureBlue.
 */
#include "saver/core/preview_picture.h"
#include "pictures/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace saver {
namespace {

// A file that cannot be read gives an empty vector, which the size assertion then reports.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> PreviewJpeg(int n) {
    return ReadFile(std::string(FROSTVALE_SOURCE_DIR) + "/saver_resources/pictures/mini_sshot_" +
                    std::to_string(n) + ".jpg");
}

// True when the stream has the given marker before its image data.
bool HasMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
    // The walk starts after the two start-of-image bytes. Each segment is FF, then a marker, then
    // a big-endian length that counts its own two bytes. For FF E0 00 10 at index 2, the next
    // segment starts at 2 + 2 + 16 = 20.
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
    for (int n = 0; n < kPreviewPictureCount; ++n) {
        const auto jpeg = PreviewJpeg(n);
        ASSERT_GT(jpeg.size(), 20u) << n;
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        // Bytes 6 to 10 are the APP0 identifier, "JFIF" followed by a NUL.
        EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 11), std::string("JFIF\0", 5)) << n;
        // Marker C0 starts a baseline DCT frame in the JPEG standard.
        EXPECT_TRUE(HasMarker(jpeg, 0xC0)) << "not baseline: " << n;
        const auto picture = pictures::DecodeJpeg(jpeg.data(), jpeg.size());
        ASSERT_TRUE(picture) << n;
        EXPECT_EQ(picture->width, 152);
        EXPECT_EQ(picture->height, 112);
        EXPECT_EQ(picture->pixels.size(), 152u * 112u);
        // More than 50 distinct colours rules out a blank or flat decode.
        EXPECT_GT(std::set<std::uint32_t>(picture->pixels.begin(), picture->pixels.end()).size(), 50u) << n;
        distinct.insert(picture->pixels);
    }
    // Each decoded pixel vector went into a set, so 5 here means no two pictures are alike.
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(PreviewResourceName(3), "Mini_sshot_3");
}

TEST(PreviewPictures, BadDataIsRefused) {
    const std::uint8_t junk[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_FALSE(pictures::DecodeJpeg(junk, sizeof junk));
    EXPECT_FALSE(pictures::DecodeJpeg(nullptr, 0));
    auto jpeg = PreviewJpeg(0);
    // The stream is halved and a header byte is flipped, and only its first 40 bytes are passed.
    jpeg.resize(jpeg.size() / 2);
    jpeg[20] ^= 0xFF; // a broken header
    EXPECT_FALSE(pictures::DecodeJpeg(jpeg.data(), 40));
}

TEST(PreviewPictures, OnlyExactlyPureBlueIsPaintedWhite) {
    // Only the first and last pixels are kPureBlue. The expectation shows that those two become
    // kWhite and the other values stay as they were.
    pictures::Picture picture{
        3, 2, {pictures::kPureBlue, 0x0000FE, 0x0100FF, 0x000100FF, 0x123456, pictures::kPureBlue}};
    pictures::ReplacePureBlue(picture);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{pictures::kWhite, 0x0000FE, 0x0100FF, 0x000100FF,
                                                          0x123456, pictures::kWhite}));
}

} // namespace
} // namespace saver
