#include "skin_layout.h"

namespace skin {

namespace {
Box At(int left, int top, Size size) {
    return {left, top, size.Width, size.Height};
}
} // namespace

Skin_Layout Skin_Place(const Skin_Sizes& s) {
    Skin_Layout l;
    l.Left_Image_top = At(0, 0, s.Left_Image_top);
    l.Top_Image = At(33, 0, s.Top_Image);
    l.Left_Image_Middle = At(l.Left_Image_top.Width, l.Top_Image.Bottom() + 80, s.Left_Image_Middle);
    l.Left_Image_bottom = At(32, l.Left_Image_Middle.Bottom() - 19, s.Left_Image_bottom);
    l.Right_Image_top = At(l.Top_Image.Right() - 11, 35, s.Right_Image_top);
    l.Right_Image_bottom = At(l.Right_Image_top.Left, l.Right_Image_top.Bottom() - 1, s.Right_Image_bottom);
    l.Bottom_Image = At(l.Right_Image_bottom.Left - s.Bottom_Image.Width,
                        l.Right_Image_bottom.Bottom() - s.Bottom_Image.Height, s.Bottom_Image);
    l.Top_Exit_Image_passive = At(l.Right_Image_top.Left - 30, l.Right_Image_top.Top + 3, s.Top_Exit_Image);
    l.Top_Exit_Image_active = l.Top_Exit_Image_passive;
    l.Main_Logo_Image = At(l.Left_Image_bottom.Right() - 41, s.Panel1_Top - 97, s.Main_Logo_Image);
    l.glGroupBox_Channels_Monitoring = {l.Left_Image_bottom.Left + 11, l.Left_Image_bottom.Top - 69, 317, 37};
    l.Main_TVOut_Panel = {49, 43, 285, 240};
    l.glLabel_Slogan = {l.Bottom_Image.Left + 88, l.Bottom_Image.Top + 11, 0, 0};
    l.Page_Control = At(l.Right_Image_bottom.Left - s.Page_Control.Width - 1,
                        l.Top_Exit_Image_passive.Bottom() + 6, s.Page_Control);
    l.Ball_Hide_Panel_Image =
        At(l.Page_Control.Left - 92, l.Top_Image.Bottom() - 33, s.Ball_Hide_Panel_Image);
    l.Ball_Shato_Image =
        At(l.Ball_Hide_Panel_Image.Left + 21, l.Ball_Hide_Panel_Image.Top + 5, s.Ball_Shato_Image);
    return l;
}

} // namespace skin
