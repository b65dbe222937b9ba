// Where the skin pictures and the elements around them go. Every place follows from the pictures' own sizes,
// so redrawn art of other sizes still fits together.
#pragma once

namespace skin {

struct Size {
    int Width = 0;
    int Height = 0;
};

struct Box {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

// The loaded pictures' sizes (and the two design sizes the rules also use).
struct Skin_Sizes {
    Size Left_Image_top{105, 372};
    Size Top_Image{716, 109};
    Size Left_Image_Middle{302, 202};
    Size Left_Image_bottom{73, 174};
    Size Right_Image_top{44, 287};
    Size Right_Image_bottom{52, 233};
    Size Bottom_Image{638, 37};
    Size Top_Exit_Image{35, 28};
    Size Ball_Hide_Panel_Image{72, 113};
    Size Ball_Shato_Image{63, 85};
    Size Page_Control{325, 320};
    Size Main_Logo_Image{81, 94};
    int Panel1_Top = 490;
};

struct Skin_Layout {
    Box Left_Image_top;
    Box Top_Image;
    Box Left_Image_Middle;
    Box Left_Image_bottom;
    Box Right_Image_top;
    Box Right_Image_bottom;
    Box Bottom_Image;
    Box Top_Exit_Image_passive;
    Box Top_Exit_Image_active;
    Box Ball_Hide_Panel_Image;
    Box Ball_Shato_Image;
    Box Main_TVOut_Panel;
    Box Page_Control;
    Box Main_Logo_Image;
    Box glGroupBox_Channels_Monitoring;
    Box glLabel_Slogan; // Width and Height 0: the label sizes itself
};

Skin_Layout Skin_Place(const Skin_Sizes& sizes);

} // namespace skin
