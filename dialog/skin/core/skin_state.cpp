/*
 * Turns random draws into a theme colour and picture names, steps the slide index round, and keeps
 * the one hover flag that decides which close picture is in front.
 */
#include "dialog/skin/core/skin_state.h"

#include <algorithm>

namespace dialog::skin {

Rgb ThemeColour(int random5) {
    // Out-of-range draws clamp to the nearest end: 7 gives the last colour and -1 the first.
    return kThemeColours[static_cast<std::size_t>(std::clamp(random5, 0, 4))];
}

std::string LeftTopName(int random7) {
    // A random7 of 3 gives "Title_Left_Image_top_04".
    return "Title_Left_Image_top_0" + std::to_string(std::clamp(random7, 0, kTopVariants - 1) + 1);
}

std::string RightTopName(int random7) {
    return "Title_Right_Image_top_0" + std::to_string(std::clamp(random7, 0, kTopVariants - 1) + 1);
}

std::string SlideName(int index) {
    return "MySCR_sshot_" + std::to_string(index);
}

std::uint8_t NextSlide(std::uint8_t slideIndex) {
    const int next = slideIndex + 1;
    // Slide 4 gives 5, which is past kSlideCount - 1, so the result is 0.
    return static_cast<std::uint8_t>(next > kSlideCount - 1 ? 0 : next);
}

void ExitPicture::PointerOverExit() {
    exitHover_ = true;
}

bool ExitPicture::PointerOverForm() {
    const bool wasHovering = exitHover_;
    exitHover_ = false;
    return wasHovering;
}

} // namespace dialog::skin
