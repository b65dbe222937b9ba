#include "skin_layout.h"

#include <gtest/gtest.h>

namespace {

// With the shipped picture sizes the rules give the design places.
TEST(SkinLayout, ShippedSizesGiveTheDesignPlaces) {
    const auto l = skin::Skin_Place(skin::Skin_Sizes{});
    struct Row {
        const char* name;
        skin::Box box;
        int left, top;
    };
    const Row rows[] = {
        {"Left_Image_top", l.Left_Image_top, 0, 0},
        {"Top_Image", l.Top_Image, 33, 0},
        {"Left_Image_Middle", l.Left_Image_Middle, 105, 189},
        {"Left_Image_bottom", l.Left_Image_bottom, 32, 372},
        {"Right_Image_top", l.Right_Image_top, 738, 35},
        {"Right_Image_bottom", l.Right_Image_bottom, 738, 321},
        {"Bottom_Image", l.Bottom_Image, 100, 517},
        {"Top_Exit_Image_passive", l.Top_Exit_Image_passive, 708, 38},
        {"Top_Exit_Image_active", l.Top_Exit_Image_active, 708, 38},
        {"Ball_Hide_Panel_Image", l.Ball_Hide_Panel_Image, 320, 76},
        {"Ball_Shato_Image", l.Ball_Shato_Image, 341, 81},
        {"Main_TVOut_Panel", l.Main_TVOut_Panel, 49, 43},
        {"Page_Control", l.Page_Control, 412, 72},
        {"Main_Logo_Image", l.Main_Logo_Image, 64, 393},
        {"glGroupBox_Channels_Monitoring", l.glGroupBox_Channels_Monitoring, 43, 303},
        {"glLabel_Slogan", l.glLabel_Slogan, 188, 528},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.box.Left, r.left) << r.name;
        EXPECT_EQ(r.box.Top, r.top) << r.name;
    }
}

// The rules follow the pictures: a taller right top picture moves everything hanging from it.
TEST(SkinLayout, PlacesFollowThePictures) {
    skin::Skin_Sizes sizes;
    sizes.Right_Image_top = {44, 300};
    sizes.Top_Image = {700, 100};
    const auto l = skin::Skin_Place(sizes);
    EXPECT_EQ(l.Right_Image_top.Left, 33 + 700 - 11);
    EXPECT_EQ(l.Right_Image_bottom.Top, 35 + 300 - 1);
    EXPECT_EQ(l.Bottom_Image.Top, l.Right_Image_bottom.Bottom() - 37);
    EXPECT_EQ(l.Bottom_Image.Left, l.Right_Image_bottom.Left - 638);
    EXPECT_EQ(l.Page_Control.Left, l.Right_Image_bottom.Left - 325 - 1);
    EXPECT_EQ(l.Ball_Hide_Panel_Image.Top, 100 - 33);
    EXPECT_EQ(l.Left_Image_Middle.Top, 180);
}

} // namespace
