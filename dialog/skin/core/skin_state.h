// The small pieces of skin state that change while the dialog runs: the colour theme, the slide on show and
// which close picture is in front; plus the names of the pictures the skin loads.
#pragma once

#include "dialog/model/dialog_basics.h"

#include <array>
#include <cstdint>
#include <string>

namespace dialog::skin {

// Gradient end colours of the background and the group boxes, chosen by random(5).
inline constexpr std::array<Rgb, 5> kThemeColours = {
    Rgb{140, 200, 120}, Rgb{160, 220, 120}, Rgb{192, 220, 192}, Rgb{192, 192, 192}, Rgb{166, 202, 240}};
Rgb ThemeColour(int random5);

inline constexpr int kTopVariants = 7;
// "Title_Left_Image_top_0" / "Title_Right_Image_top_0" followed by random(7) + 1.
std::string LeftTopName(int random7);
std::string RightTopName(int random7);

inline constexpr int kSlideCount = 5;
inline constexpr unsigned kSlideIntervalMs = 5100;
// "MySCR_sshot_" followed by the slide's decimal digits; resource type "JPEG".
std::string SlideName(int index);
// The slide after this one, cycling 0, 1, 2, 3, 4, 0, ...
std::uint8_t NextSlide(std::uint8_t slideIndex);

// The two close pictures hold their resources crosswise: at rest the bright "Exit_Image_active" shows, under
// the pointer the dark "Exit_Image_passive".
class ExitPicture {
  public:
    enum class Front { Passive, Active };
    // Pointer over the resting close picture: the hover picture comes to the front.
    void PointerOverExit();
    // Pointer over the form or a skin picture: true when the resting picture must come back to the front.
    // Other controls (buttons) do not call this, so the hover picture may stay in front after the pointer
    // leaves onto them.
    bool PointerOverForm();
    bool ExitHover() const { return exitHover_; }
    Front InFront() const { return exitHover_ ? Front::Active : Front::Passive; }

  private:
    bool exitHover_ = false;
};

} // namespace dialog::skin
