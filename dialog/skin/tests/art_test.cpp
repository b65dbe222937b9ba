// The committed art: every picture the skin loads, with its name, size and format, and the two outlines
// that must trace the composed skin.
#include "art_files.h"
#include "opening.h"
#include "outline.h"
#include "skin_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <regex>
#include <set>

namespace {

using skin_test::Bitmap;
using skin_test::Mask;

const std::string Art = std::string(FROSTVALE_SOURCE_DIR) + "/dialog/skin/art/";

Bitmap Load(const std::string& name) {
    return skin_test::Read_Bmp(Art + "bitmaps/" + name + ".bmp");
}

skin::Outline Load_Outline(const std::string& x, const std::string& y) {
    return skin::Read_Outline(skin_test::Read_File(Art + "outlines/" + x + ".txt"),
                              skin_test::Read_File(Art + "outlines/" + y + ".txt"));
}

struct Named_Size {
    std::string name;
    int width, height;
};

std::vector<Named_Size> Skin_Bitmaps() {
    std::vector<Named_Size> all = {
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
    for (int k = 1; k <= 7; ++k) {
        all.push_back({"Title_Left_Image_top_0" + std::to_string(k), 105, 372});
        all.push_back({"Title_Right_Image_top_0" + std::to_string(k), 44, 287});
    }
    return all;
}

TEST(Art, EveryBitmapHasItsSizeAndIs24Bit) {
    for (const auto& b : Skin_Bitmaps()) {
        const Bitmap bmp = Load(b.name);
        EXPECT_EQ(bmp.width, b.width) << b.name;
        EXPECT_EQ(bmp.height, b.height) << b.name;
        EXPECT_EQ(bmp.bits_per_pixel, 24) << b.name;
    }
}

// The resource script names every picture, outline and slide, and every file it names exists.
TEST(Art, ResourceScriptListsEverything) {
    const std::string rc = skin_test::Read_File(Art + "skin.rc");
    std::map<std::string, std::pair<std::string, std::string>> entries; // name -> (type, file)
    const std::regex line(R"((\w+)\s+(BITMAP|POINTS|JPEG)\s+"([^"]+)\")");
    for (std::sregex_iterator it(rc.begin(), rc.end(), line), end; it != end; ++it)
        entries[(*it)[1]] = {(*it)[2], (*it)[3]};
    for (const auto& b : Skin_Bitmaps())
        EXPECT_EQ(entries[b.name].first, "BITMAP") << b.name;
    for (const char* n : {"pApp_X", "pApp_Y", "pTVOut_X", "pTVOut_Y"})
        EXPECT_EQ(entries[n].first, "POINTS") << n;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries["MySCR_sshot_" + std::to_string(i)].first, "JPEG") << i;
    for (const auto& [name, entry] : entries)
        EXPECT_NO_THROW(skin_test::Read_File(Art + entry.second)) << name;
}

// Frame size of a baseline or progressive JPEG, from its start-of-frame marker.
std::pair<int, int> Jpeg_Size(const std::string& d) {
    if (d.size() < 4 || static_cast<std::uint8_t>(d[0]) != 0xFF || static_cast<std::uint8_t>(d[1]) != 0xD8)
        return {0, 0};
    std::size_t i = 2;
    while (i + 9 < d.size()) {
        if (static_cast<std::uint8_t>(d[i]) != 0xFF)
            return {0, 0};
        const auto marker = static_cast<std::uint8_t>(d[i + 1]);
        const std::size_t length =
            static_cast<std::uint8_t>(d[i + 2]) * 256u + static_cast<std::uint8_t>(d[i + 3]);
        if (marker >= 0xC0 && marker <= 0xC2)
            return {static_cast<std::uint8_t>(d[i + 7]) * 256 + static_cast<std::uint8_t>(d[i + 8]),
                    static_cast<std::uint8_t>(d[i + 5]) * 256 + static_cast<std::uint8_t>(d[i + 6])};
        i += 2 + length;
    }
    return {0, 0};
}

TEST(Art, FiveSlidesOf286By215) {
    for (int i = 0; i < 5; ++i) {
        const auto size =
            Jpeg_Size(skin_test::Read_File(Art + "slides/MySCR_sshot_" + std::to_string(i) + ".jpg"));
        EXPECT_EQ(size.first, 286) << i;
        EXPECT_EQ(size.second, 215) << i;
    }
}

struct Bounds {
    int min_x, max_x, min_y, max_y;
};

Bounds Bounds_Of(const skin::Outline& o) {
    Bounds b{o[0].x, o[0].x, o[0].y, o[0].y};
    for (const auto& p : o) {
        b.min_x = std::min(b.min_x, p.x);
        b.max_x = std::max(b.max_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_y = std::max(b.max_y, p.y);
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
    const Case cases[] = {
        {"pApp_X", "pApp_Y", 410, {0, 789, 0, 553}, {{32, 501}, {33, 500}, {32, 499}, {32, 406}, {33, 405}}},
        {"pTVOut_X",
         "pTVOut_Y",
         135,
         {0, 283, 0, 238},
         {{48, 238}, {49, 237}, {43, 236}, {41, 235}, {39, 234}}},
    };
    for (const auto& c : cases) {
        const auto o = Load_Outline(c.x, c.y);
        ASSERT_EQ(o.size(), c.count) << c.x;
        const Bounds b = Bounds_Of(o);
        EXPECT_EQ(b.min_x, c.bounds.min_x) << c.x;
        EXPECT_EQ(b.max_x, c.bounds.max_x) << c.x;
        EXPECT_EQ(b.min_y, c.bounds.min_y) << c.x;
        EXPECT_EQ(b.max_y, c.bounds.max_y) << c.x;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(o[i].x, c.first[i].first) << c.x << " point " << i;
            EXPECT_EQ(o[i].y, c.first[i].second) << c.x << " point " << i;
        }
        // Every line ends in CR LF.
        const std::string text = skin_test::Read_File(Art + "outlines/" + c.x + ".txt");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    }
}

// The composed skin's opaque pixels in window coordinates, with one left and one right top variant.
Mask Compose_Skin(int variant) {
    const auto layout = skin::Skin_Place(skin::Skin_Sizes{});
    Mask opaque(skin::Final_Width, skin::Final_Height);
    const std::string v = "0" + std::to_string(variant);
    struct Piece {
        std::string name;
        skin::Box box;
        bool own_key;
    };
    const Piece pieces[] = {
        {"Title_Left_Image_top_" + v, layout.Left_Image_top, false},
        {"Title_Top_Image", layout.Top_Image, false},
        {"Title_Left_Image_Middle", layout.Left_Image_Middle, false},
        {"Title_Left_Image_bottom", layout.Left_Image_bottom, false},
        {"Title_Right_Image_top_" + v, layout.Right_Image_top, false},
        {"Title_Right_Image_bottom", layout.Right_Image_bottom, false},
        {"Title_Botom_Image", layout.Bottom_Image, false},
        {"Exit_Image_active", layout.Top_Exit_Image_passive, false},
        {"Exit_Image_passive", layout.Top_Exit_Image_active, false},
        {"Title_Ball_Panel_Image_Middle", layout.Ball_Hide_Panel_Image, false},
        {"Ball_Shato", layout.Ball_Shato_Image, true},
    };
    for (const auto& p : pieces) {
        const Bitmap b = Load(p.name);
        EXPECT_EQ(b.width, p.box.Width) << p.name;
        EXPECT_EQ(b.height, p.box.Height) << p.name;
        // The ball keys on its bottom-left pixel; everything else on pure green.
        const std::uint8_t green[3] = {0, 255, 0};
        const std::uint8_t* key = p.own_key ? b.at(0, b.height - 1) : green;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const std::uint8_t* px = b.at(x, y);
                const int wx = p.box.Left + x, wy = p.box.Top + y;
                if (std::equal(px, px + 3, key) || wx >= opaque.width || wy >= opaque.height)
                    continue;
                opaque.set(wx, wy);
            }
    }
    return opaque;
}

// Transparent pixels reachable from outside the window without crossing an opaque pixel.
Mask Margin(const Mask& opaque) {
    const int w = opaque.width + 2, h = opaque.height + 2;
    Mask seen(w, h);
    std::deque<std::pair<int, int>> queue{{0, 0}};
    seen.set(0, 0);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h || seen.get(n[0], n[1]) ||
                opaque.get(n[0] - 1, n[1] - 1))
                continue;
            seen.set(n[0], n[1]);
            queue.emplace_back(n[0], n[1]);
        }
    }
    Mask margin(opaque.width, opaque.height);
    for (int y = 0; y < opaque.height; ++y)
        for (int x = 0; x < opaque.width; ++x)
            if (seen.get(x + 1, y + 1))
                margin.set(x, y);
    return margin;
}

struct Fit {
    int opaque_outside = 0; // opaque pixels farther than a pixel from the outline's inside
    int margin_inside = 0;  // outside-margin pixels inside the outline, farther than a pixel from the skin
};

Fit Check_Fit(const Mask& region, const Mask& opaque) {
    const Mask margin = Margin(opaque);
    Fit f;
    for (int y = 0; y < opaque.height; ++y)
        for (int x = 0; x < opaque.width; ++x) {
            if (opaque.get(x, y) && !region.near(x, y))
                ++f.opaque_outside;
            if (margin.get(x, y) && region.get(x, y) && !opaque.near(x, y))
                ++f.margin_inside;
        }
    return f;
}

// The window outline covers every opaque pixel of the skin, for every top variant, and none of the
// transparent margin around it beyond a pixel.
TEST(Art, AppOutlineTracesTheComposedSkin) {
    const auto outline = Load_Outline("pApp_X", "pApp_Y");
    const Mask region = skin_test::Fill_Polygon(outline, skin::Final_Width, skin::Final_Height);
    for (int variant = 1; variant <= 7; ++variant) {
        const Mask opaque = Compose_Skin(variant);
        const Fit f = Check_Fit(region, opaque);
        EXPECT_EQ(f.opaque_outside, 0) << "variant " << variant;
        EXPECT_EQ(f.margin_inside, 0) << "variant " << variant;
    }
    // The check has teeth: the same outline three pixels off misses the skin on both counts.
    const Mask shifted = skin_test::Fill_Polygon(outline, skin::Final_Width, skin::Final_Height, 3, 3);
    const Fit off = Check_Fit(shifted, Compose_Skin(1));
    EXPECT_GT(off.opaque_outside, 0);
    EXPECT_GT(off.margin_inside, 0);
}

// The TV-out panel's shape lies inside the window's shape where the panel sits.
TEST(Art, TvOutlineSitsInsideTheWindowOutline) {
    const auto app =
        skin_test::Fill_Polygon(Load_Outline("pApp_X", "pApp_Y"), skin::Final_Width, skin::Final_Height);
    const auto panel = skin::Skin_Place(skin::Skin_Sizes{}).Main_TVOut_Panel;
    const auto tv = skin_test::Fill_Polygon(Load_Outline("pTVOut_X", "pTVOut_Y"), skin::Final_Width,
                                            skin::Final_Height, panel.Left, panel.Top);
    int tv_pixels = 0, outside = 0;
    for (int y = 0; y < tv.height; ++y)
        for (int x = 0; x < tv.width; ++x)
            if (tv.get(x, y)) {
                ++tv_pixels;
                outside += app.get(x, y) ? 0 : 1;
            }
    EXPECT_GT(tv_pixels, 283 * 238 * 9 / 10); // a rounded screen, not a sliver
    EXPECT_EQ(outside, 0);
}

} // namespace
