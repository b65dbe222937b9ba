/*
 * Checks SkinPlace, which turns the sizes of the skin pictures into the boxes where the pictures
 * and some form controls sit. The first test compares each box's top-left corner with fixed
 * positions for a default SkinSizes. The second changes two picture sizes and checks that the
 * dependent boxes move by the amounts the placing rules imply.
 */
#include "dialog/skin/core/skin_layout.h"

#include <gtest/gtest.h>

namespace {

// With the shipped picture sizes the rules give the design places.
TEST(SkinLayout, ShippedSizesGiveTheDesignPlaces) {
    // A default-constructed SkinSizes carries the shipped picture sizes.
    const auto l = dialog::skin::SkinPlace(dialog::skin::SkinSizes{});
    struct Row {
        const char* name;
        dialog::Box box;
        int left, top;
    };
    // Only left and top are compared; widths and heights are not. Both close pictures share one
    // place, since they are stacked.
    const Row rows[] = {
        {"Left_Image_top", l.leftImageTop, 0, 0},
        {"Top_Image", l.topImage, 33, 0},
        {"Left_Image_Middle", l.leftImageMiddle, 105, 189},
        {"Left_Image_bottom", l.leftImageBottom, 32, 372},
        {"Right_Image_top", l.rightImageTop, 738, 35},
        {"Right_Image_bottom", l.rightImageBottom, 738, 321},
        {"Bottom_Image", l.bottomImage, 100, 517},
        {"Top_Exit_Image_passive", l.topExitImagePassive, 708, 38},
        {"Top_Exit_Image_active", l.topExitImageActive, 708, 38},
        {"Ball_Hide_Panel_Image", l.ballHidePanelImage, 320, 76},
        {"Ball_Shato_Image", l.ballShatoImage, 341, 81},
        {"Main_TVOut_Panel", l.mainTvOutPanel, 49, 43},
        {"Page_Control", l.pageControl, 412, 72},
        {"Main_Logo_Image", l.logoPicture, 64, 393},
        {"glGroupBox_Channels_Monitoring", l.monitoringStrip, 43, 303},
        {"glLabel_Slogan", l.sloganLabel, 188, 528},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.box.left, r.left) << r.name;
        EXPECT_EQ(r.box.top, r.top) << r.name;
    }
}

// The rules follow the pictures: a taller right top picture moves everything hanging from it.
TEST(SkinLayout, PlacesFollowThePictures) {
    dialog::skin::SkinSizes sizes;
    // Only the right top and top picture sizes change; every other size keeps its default.
    sizes.rightImageTop = {44, 300};
    sizes.topImage = {700, 100};
    const auto l = dialog::skin::SkinPlace(sizes);
    // The right top picture sits 11 pixels inside the top picture's right edge: 33 + 700 - 11 =
    // 722.
    EXPECT_EQ(l.rightImageTop.left, 33 + 700 - 11);
    // The right bottom picture overlaps the right top picture by one pixel: 35 + 300 - 1 = 334.
    EXPECT_EQ(l.rightImageBottom.top, 35 + 300 - 1);
    EXPECT_EQ(l.bottomImage.top, l.rightImageBottom.Bottom() - 37);
    EXPECT_EQ(l.bottomImage.left, l.rightImageBottom.left - 638);
    EXPECT_EQ(l.pageControl.left, l.rightImageBottom.left - 325 - 1);
    // The ball panel's top is the top picture's height minus 33, here 67.
    EXPECT_EQ(l.ballHidePanelImage.top, 100 - 33);
    // This is 180 here against 189 with the shipped sizes, so this box also follows the changed
    // pictures.
    EXPECT_EQ(l.leftImageMiddle.top, 180);
}

} // namespace
