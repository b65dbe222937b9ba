#include "skin_state.h"

#include <algorithm>

namespace skin {

Rgb Theme_Colour(int random5) {
    return Theme_Colours[static_cast<std::size_t>(std::clamp(random5, 0, 4))];
}

std::string Left_Top_Name(int random7) {
    return "Title_Left_Image_top_0" + std::to_string(std::clamp(random7, 0, Top_Variants - 1) + 1);
}

std::string Right_Top_Name(int random7) {
    return "Title_Right_Image_top_0" + std::to_string(std::clamp(random7, 0, Top_Variants - 1) + 1);
}

std::string Slide_Name(int index) {
    return "MySCR_sshot_" + std::to_string(index);
}

std::uint8_t Next_Slide(std::uint8_t Slide_Index) {
    const int next = Slide_Index + 1;
    return static_cast<std::uint8_t>(next > Slide_Count - 1 ? 0 : next);
}

void Exit_Picture::Pointer_Over_Exit() {
    Exit_Hover_ = true;
}

bool Exit_Picture::Pointer_Over_Form() {
    const bool was_hovering = Exit_Hover_;
    Exit_Hover_ = false;
    return was_hovering;
}

} // namespace skin
