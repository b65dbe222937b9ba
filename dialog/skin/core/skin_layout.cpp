/*
 * Places every skin picture and surrounding element as a box. Each box is worked out from the
 * sizes in SkinSizes and from boxes computed before it, so the assignments in SkinPlace must run
 * in this order. Only the monitoring strip, TV-out panel and slogan use fixed numbers.
 */
#include "dialog/skin/core/skin_layout.h"

namespace dialog::skin {

namespace {
// Puts the box's corner at the given point and gives it the picture's own size, so every box made
// here matches its picture exactly.
Box At(int left, int top, Size size) {
    return {left, top, size.width, size.height};
}
} // namespace

SkinLayout SkinPlace(const SkinSizes& s) {
    SkinLayout l;
    l.leftImageTop = At(0, 0, s.leftImageTop);
    l.topImage = At(33, 0, s.topImage);
    l.leftImageMiddle = At(l.leftImageTop.width, l.topImage.Bottom() + 80, s.leftImageMiddle);
    l.leftImageBottom = At(32, l.leftImageMiddle.Bottom() - 19, s.leftImageBottom);
    l.rightImageTop = At(l.topImage.Right() - 11, 35, s.rightImageTop);
    l.rightImageBottom = At(l.rightImageTop.left, l.rightImageTop.Bottom() - 1, s.rightImageBottom);
    // Set so that the right edge meets rightImageBottom.left and the bottom lines up with
    // rightImageBottom's. With the default sizes, the left is rightImageBottom.left - 638.
    l.bottomImage = At(l.rightImageBottom.left - s.bottomImage.width,
                       l.rightImageBottom.Bottom() - s.bottomImage.height, s.bottomImage);
    l.topExitImagePassive = At(l.rightImageTop.left - 30, l.rightImageTop.top + 3, s.topExitImage);
    // Both close pictures share one box; ExitPicture decides which one is in front.
    l.topExitImageActive = l.topExitImagePassive;
    // With the default tvPanelTop of 490, the logo's top is 393.
    l.logoPicture = At(l.leftImageBottom.Right() - 41, s.tvPanelTop - 97, s.logoPicture);
    l.monitoringStrip = {l.leftImageBottom.left + 11, l.leftImageBottom.top - 69, 317, 37};
    l.mainTvOutPanel = {49, 43, 285, 240};
    l.sloganLabel = {l.bottomImage.left + 88, l.bottomImage.top + 11, 0, 0};
    l.pageControl = At(l.rightImageBottom.left - s.pageControl.width - 1, l.topExitImagePassive.Bottom() + 6,
                       s.pageControl);
    l.ballHidePanelImage = At(l.pageControl.left - 92, l.topImage.Bottom() - 33, s.ballHidePanelImage);
    // The ball picture sits 21 right and 5 down from the ball panel's corner, so it moves whenever
    // the panel moves.
    l.ballShatoImage = At(l.ballHidePanelImage.left + 21, l.ballHidePanelImage.top + 5, s.ballShatoImage);
    return l;
}

} // namespace dialog::skin
