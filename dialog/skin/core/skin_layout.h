// Where the skin pictures and the elements around them go. Every place follows from the pictures' own sizes,
// so redrawn art of other sizes still fits together.
#pragma once

#include "dialog/model/dialog_basics.h"

namespace dialog::skin {

struct Size {
    int width = 0;
    int height = 0;
};

// The loaded pictures' sizes (and the two design sizes the rules also use).
struct SkinSizes {
    Size leftImageTop{105, 372};
    Size topImage{716, 109};
    Size leftImageMiddle{302, 202};
    Size leftImageBottom{73, 174};
    Size rightImageTop{44, 287};
    Size rightImageBottom{52, 233};
    Size bottomImage{638, 37};
    Size topExitImage{35, 28};
    Size ballHidePanelImage{72, 113};
    Size ballShatoImage{63, 85};
    Size pageControl{325, 320};
    Size logoPicture{81, 94};
    int tvPanelTop = 490;
};

struct SkinLayout {
    Box leftImageTop;
    Box topImage;
    Box leftImageMiddle;
    Box leftImageBottom;
    Box rightImageTop;
    Box rightImageBottom;
    Box bottomImage;
    Box topExitImagePassive;
    Box topExitImageActive;
    Box ballHidePanelImage;
    Box ballShatoImage;
    Box mainTvOutPanel;
    Box pageControl;
    Box logoPicture;
    Box monitoringStrip;
    Box sloganLabel; // Width and Height 0: the label sizes itself
};

SkinLayout SkinPlace(const SkinSizes& sizes);

} // namespace dialog::skin
