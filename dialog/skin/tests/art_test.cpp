// The committed art: every picture the skin loads, with its name, size and format, and the two outlines
// that must trace the composed skin.
#include "dialog/skin/tests/art_files.h"
#include "dialog/skin/core/opening.h"
#include "dialog/skin/core/outline.h"
#include "dialog/skin/core/skin_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <regex>
#include <set>

namespace {

using dialog::skin::testing::Bitmap;
using dialog::skin::testing::Mask;

// Every art path is built under this directory, from the FROSTVALE_SOURCE_DIR macro that the build
// has to define.
const std::string Art = std::string(FROSTVALE_SOURCE_DIR) + "/dialog/skin/art/";

Bitmap Load(const std::string& name) {
    return dialog::skin::testing::ReadBmp(Art + "bitmaps/" + name + ".bmp");
}

// Both lists are read as raw text and handed to ReadOutline, so the line-ending handling being
// checked is the one the dialog itself uses.
dialog::skin::Outline LoadOutline(const std::string& x, const std::string& y) {
    return dialog::skin::ReadOutline(dialog::skin::testing::ReadFile(Art + "outlines/" + x + ".txt"),
                                     dialog::skin::testing::ReadFile(Art + "outlines/" + y + ".txt"));
}

struct NamedSize {
    std::string name;
    int width, height;
};

std::vector<NamedSize> SkinBitmaps() {
    std::vector<NamedSize> all = {
        {"Title_Top_Image", 716, 109},
        {"Title_Left_Image_Middle", 302, 202},
        {"Title_Left_Image_bottom", 73, 174},
        {"Title_Right_Image_bottom", 52, 233},
        {"Title_Botom_Image", 638, 37},
        {"Exit_Image_active", 35, 28},
        {"Exit_Image_passive", 35, 28},
        {"Title_Ball_Panel_Image_Middle", 72, 113},
        {"Ball_Shato", 63, 85},
        {"Molecula3C_ANE01", 100, 85},
        {"Main_Logo_Image", 81, 94},
        {"Image4", 54, 58},
    };
    // Adds the seven left and seven right title variants, named the way LeftTopName and
    // RightTopName build them for draws 0 to 6.
    for (int k = 1; k <= 7; ++k) {
        all.push_back({"Title_Left_Image_top_0" + std::to_string(k), 105, 372});
        all.push_back({"Title_Right_Image_top_0" + std::to_string(k), 44, 287});
    }
    return all;
}

TEST(Art, EveryBitmapHasItsSizeAndIs24Bit) {
    for (const auto& b : SkinBitmaps()) {
        // An unreadable, non-BMP or compressed file throws out of ReadBmp, which fails the test.
        const Bitmap bmp = Load(b.name);
        EXPECT_EQ(bmp.width, b.width) << b.name;
        EXPECT_EQ(bmp.height, b.height) << b.name;
        EXPECT_EQ(bmp.bitsPerPixel, 24) << b.name;
    }
}

// The resource script names every picture, outline and slide, and every file it names exists.
TEST(Art, ResourceScriptListsEverything) {
    const std::string rc = dialog::skin::testing::ReadFile(Art + "skin.rc");
    std::map<std::string, std::pair<std::string, std::string>> entries; // name -> (type, file)
    // Captures the name, resource type and quoted file of each entry. Only the three listed types
    // match, and a repeated name keeps its last entry.
    const std::regex line(R"((\w+)\s+(BITMAP|POINTS|JPEG)\s+"([^"]+)\")");
    for (std::sregex_iterator it(rc.begin(), rc.end(), line), end; it != end; ++it) {
        entries[(*it)[1]] = {(*it)[2], (*it)[3]};
    }
    for (const auto& b : SkinBitmaps()) {
        // operator[] gives an empty type for a name the script lacks, so the expectation fails for
        // that name.
        EXPECT_EQ(entries[b.name].first, "BITMAP") << b.name;
    }
    for (const char* n : {"pApp_X", "pApp_Y", "pTVOut_X", "pTVOut_Y"}) {
        EXPECT_EQ(entries[n].first, "POINTS") << n;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries["MySCR_sshot_" + std::to_string(i)].first, "JPEG") << i;
    }
    for (const auto& [name, entry] : entries) {
        EXPECT_NO_THROW(dialog::skin::testing::ReadFile(Art + entry.second)) << name;
    }
}

// Frame size of a baseline or progressive JPEG, from its start-of-frame marker.
std::pair<int, int> JpegSize(const std::string& d) {
    // Data not starting with the JPEG start-of-image marker gives 0 x 0, which fails the size
    // checks.
    if (d.size() < 4 || static_cast<std::uint8_t>(d[0]) != 0xFF || static_cast<std::uint8_t>(d[1]) != 0xD8) {
        return {0, 0};
    }
    std::size_t i = 2;
    // The bound i + 9 < size keeps every byte up to d[i + 8] readable.
    while (i + 9 < d.size()) {
        if (static_cast<std::uint8_t>(d[i]) != 0xFF) {
            return {0, 0};
        }
        const auto marker = static_cast<std::uint8_t>(d[i + 1]);
        // The segment length is big-endian and counts its own two bytes, so the next marker sits
        // at i + 2 + length.
        const std::size_t length =
            static_cast<std::uint8_t>(d[i + 2]) * 256u + static_cast<std::uint8_t>(d[i + 3]);
        // SOF0 to SOF2 frames store the height and then the width after a precision byte; the pair
        // is returned as (width, height).
        if (marker >= 0xC0 && marker <= 0xC2) {
            return {static_cast<std::uint8_t>(d[i + 7]) * 256 + static_cast<std::uint8_t>(d[i + 8]),
                    static_cast<std::uint8_t>(d[i + 5]) * 256 + static_cast<std::uint8_t>(d[i + 6])};
        }
        i += 2 + length;
    }
    return {0, 0};
}

TEST(Art, FiveSlidesOf286By215) {
    for (int i = 0; i < 5; ++i) {
        const auto size = JpegSize(
            dialog::skin::testing::ReadFile(Art + "slides/MySCR_sshot_" + std::to_string(i) + ".jpg"));
        EXPECT_EQ(size.first, 286) << i;
        EXPECT_EQ(size.second, 215) << i;
    }
}

struct Bounds {
    int minX, maxX, minY, maxY;
};

// Starts from point 0, so it needs a non-empty outline; the count ASSERT before each call stops on
// a wrong count first.
Bounds BoundsOf(const dialog::skin::Outline& o) {
    Bounds b{o[0].x, o[0].x, o[0].y, o[0].y};
    for (const auto& p : o) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

TEST(Art, OutlinesHaveTheirCountsBoundsAndFirstPoints) {
    struct Case {
        const char *x, *y;
        std::size_t count;
        Bounds bounds;
        std::vector<std::pair<int, int>> first;
    };
    // Each case gives the resource names, the point count, the bounds as minX, maxX, minY, maxY,
    // and the first five points.
    const Case cases[] = {
        {"pApp_X", "pApp_Y", 410, {0, 789, 0, 553}, {{32, 501}, {33, 500}, {32, 499}, {32, 406}, {33, 405}}},
        {"pTVOut_X",
         "pTVOut_Y",
         135,
         {0, 283, 0, 238},
         {{48, 238}, {49, 237}, {43, 236}, {41, 235}, {39, 234}}},
    };
    for (const auto& c : cases) {
        const auto o = LoadOutline(c.x, c.y);
        ASSERT_EQ(o.size(), c.count) << c.x;
        const Bounds b = BoundsOf(o);
        EXPECT_EQ(b.minX, c.bounds.minX) << c.x;
        EXPECT_EQ(b.maxX, c.bounds.maxX) << c.x;
        EXPECT_EQ(b.minY, c.bounds.minY) << c.x;
        EXPECT_EQ(b.maxY, c.bounds.maxY) << c.x;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(o[i].x, c.first[i].first) << c.x << " point " << i;
            EXPECT_EQ(o[i].y, c.first[i].second) << c.x << " point " << i;
        }
        // Every line ends in CR LF.
        const std::string text = dialog::skin::testing::ReadFile(Art + "outlines/" + c.x + ".txt");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    }
}

// The composed skin's opaque pixels in window coordinates, with one left and one right top variant.
Mask ComposeSkin(int variant) {
    // The default SkinSizes are the design sizes, so the width and height checks below also
    // confirm that the layout agrees with the committed art.
    const auto layout = dialog::skin::SkinPlace(dialog::skin::SkinSizes{});
    Mask opaque(dialog::kFinalWidth, dialog::kFinalHeight);
    const std::string v = "0" + std::to_string(variant);
    struct Piece {
        std::string name;
        dialog::Box box;
        bool ownKey;
    };
    // Exit_Image_active goes in the passive box and Exit_Image_passive in the active one, the
    // crosswise pairing that ExitPicture describes. Both boxes coincide, so the composed shape
    // does not depend on which one is in front.
    const Piece pieces[] = {
        {"Title_Left_Image_top_" + v, layout.leftImageTop, false},
        {"Title_Top_Image", layout.topImage, false},
        {"Title_Left_Image_Middle", layout.leftImageMiddle, false},
        {"Title_Left_Image_bottom", layout.leftImageBottom, false},
        {"Title_Right_Image_top_" + v, layout.rightImageTop, false},
        {"Title_Right_Image_bottom", layout.rightImageBottom, false},
        {"Title_Botom_Image", layout.bottomImage, false},
        {"Exit_Image_active", layout.topExitImagePassive, false},
        {"Exit_Image_passive", layout.topExitImageActive, false},
        {"Title_Ball_Panel_Image_Middle", layout.ballHidePanelImage, false},
        {"Ball_Shato", layout.ballShatoImage, true},
    };
    for (const auto& p : pieces) {
        const Bitmap b = Load(p.name);
        EXPECT_EQ(b.width, p.box.width) << p.name;
        EXPECT_EQ(b.height, p.box.height) << p.name;
        // The ball keys on its bottom-left pixel; everything else on pure green.
        const std::uint8_t green[3] = {0, 255, 0};
        // Because rows are top-down, the bottom-left pixel is at row height - 1.
        const std::uint8_t* key = p.ownKey ? b.at(0, b.height - 1) : green;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                const std::uint8_t* px = b.at(x, y);
                const int wx = p.box.left + x, wy = p.box.top + y;
                // Pixels past the window's right or bottom edge are skipped instead of being
                // written out of range.
                if (std::equal(px, px + 3, key) || wx >= opaque.width || wy >= opaque.height) {
                    continue;
                }
                opaque.set(wx, wy);
            }
        }
    }
    return opaque;
}

// Transparent pixels reachable from outside the window without crossing an opaque pixel.
Mask Margin(const Mask& opaque) {
    // The mask is padded by one pixel on every side. This lets the fill start at (0, 0) and reach
    // every side of the window even where opaque pixels touch its edge. Coordinates in seen are
    // window coordinates shifted by one.
    const int w = opaque.width + 2, h = opaque.height + 2;
    Mask seen(w, h);
    std::deque<std::pair<int, int>> queue{{0, 0}};
    seen.set(0, 0);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        // Steps are four-connected, so a transparent pocket closed off by opaque pixels, even only
        // diagonally, is not margin.
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h || seen.get(n[0], n[1]) ||
                opaque.get(n[0] - 1, n[1] - 1)) {
                continue;
            }
            seen.set(n[0], n[1]);
            queue.emplace_back(n[0], n[1]);
        }
    }
    Mask margin(opaque.width, opaque.height);
    for (int y = 0; y < opaque.height; ++y) {
        for (int x = 0; x < opaque.width; ++x) {
            if (seen.get(x + 1, y + 1)) {
                margin.set(x, y);
            }
        }
    }
    return margin;
}

struct Fit {
    int opaqueOutside = 0; // opaque pixels farther than a pixel from the outline's inside
    int marginInside = 0;  // outside-margin pixels inside the outline, farther than a pixel from the skin
};

// Both counts allow one pixel of slack through near, so the outline's integer corners need not
// match the art pixel for pixel.
Fit CheckFit(const Mask& region, const Mask& opaque) {
    const Mask margin = Margin(opaque);
    Fit f;
    for (int y = 0; y < opaque.height; ++y) {
        for (int x = 0; x < opaque.width; ++x) {
            // Counts an opaque pixel when neither it nor any neighbour is inside the outline.
            if (opaque.get(x, y) && !region.near(x, y)) {
                ++f.opaqueOutside;
            }
            // Counts a margin pixel when it is inside the outline and no opaque pixel is next to
            // it.
            if (margin.get(x, y) && region.get(x, y) && !opaque.near(x, y)) {
                ++f.marginInside;
            }
        }
    }
    return f;
}

// The window outline covers every opaque pixel of the skin, for every top variant, and none of the
// transparent margin around it beyond a pixel.
TEST(Art, AppOutlineTracesTheComposedSkin) {
    const auto outline = LoadOutline("pApp_X", "pApp_Y");
    // The region does not depend on the top variant, so it is filled once and compared with all
    // seven compositions.
    const Mask region =
        dialog::skin::testing::FillPolygon(outline, dialog::kFinalWidth, dialog::kFinalHeight);
    for (int variant = 1; variant <= 7; ++variant) {
        const Mask opaque = ComposeSkin(variant);
        const Fit f = CheckFit(region, opaque);
        EXPECT_EQ(f.opaqueOutside, 0) << "variant " << variant;
        EXPECT_EQ(f.marginInside, 0) << "variant " << variant;
    }
    // The check has teeth: the same outline three pixels off misses the skin on both counts.
    const Mask shifted =
        dialog::skin::testing::FillPolygon(outline, dialog::kFinalWidth, dialog::kFinalHeight, 3, 3);
    const Fit off = CheckFit(shifted, ComposeSkin(1));
    EXPECT_GT(off.opaqueOutside, 0);
    EXPECT_GT(off.marginInside, 0);
}

// The TV-out panel's shape lies inside the window's shape where the panel sits.
TEST(Art, TvOutlineSitsInsideTheWindowOutline) {
    const auto app = dialog::skin::testing::FillPolygon(LoadOutline("pApp_X", "pApp_Y"), dialog::kFinalWidth,
                                                        dialog::kFinalHeight);
    // The TV outline is offset by the panel's corner, which SkinPlace fixes at (49, 43).
    const auto panel = dialog::skin::SkinPlace(dialog::skin::SkinSizes{}).mainTvOutPanel;
    const auto tv =
        dialog::skin::testing::FillPolygon(LoadOutline("pTVOut_X", "pTVOut_Y"), dialog::kFinalWidth,
                                           dialog::kFinalHeight, panel.left, panel.top);
    int tvPixels = 0, outside = 0;
    for (int y = 0; y < tv.height; ++y) {
        for (int x = 0; x < tv.width; ++x) {
            if (tv.get(x, y)) {
                ++tvPixels;
                // Counts TV pixels that the window's shape leaves out.
                outside += app.get(x, y) ? 0 : 1;
            }
        }
    }
    // 283 * 238 * 9 / 10 is 60618 in integer arithmetic: 90% of the 283 by 238 box spanned by the
    // TV outline's bounds.
    EXPECT_GT(tvPixels, 283 * 238 * 9 / 10); // a rounded screen, not a sliver
    EXPECT_EQ(outside, 0);
}

} // namespace
