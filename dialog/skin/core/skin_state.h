// The small pieces of skin state that change while the dialog runs: the colour theme, the slide on show and
// which close picture is in front; plus the names of the pictures the skin loads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace skin {

struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Gradient end colours of the background and the group boxes, chosen by random(5).
inline constexpr std::array<Rgb, 5> Theme_Colours = {
    Rgb{140, 200, 120}, Rgb{160, 220, 120}, Rgb{192, 220, 192}, Rgb{192, 192, 192}, Rgb{166, 202, 240}};
Rgb Theme_Colour(int random5);

// Skin pictures keyed by pure green; the ball picture keys on its own bottom-left pixel instead.
inline constexpr Rgb Transparent_Colour{0, 255, 0};

inline constexpr int Top_Variants = 7;
// "Title_Left_Image_top_0" / "Title_Right_Image_top_0" followed by random(7) + 1.
std::string Left_Top_Name(int random7);
std::string Right_Top_Name(int random7);

inline constexpr int Slide_Count = 5;
inline constexpr unsigned Slide_Interval_Ms = 5100;
// "MySCR_sshot_" followed by the slide's decimal digits; resource type "JPEG".
std::string Slide_Name(int index);
// The slide after this one, cycling 0, 1, 2, 3, 4, 0, ...
std::uint8_t Next_Slide(std::uint8_t Slide_Index);

// The two close pictures hold their resources crosswise: at rest the bright "Exit_Image_active" shows, under
// the pointer the dark "Exit_Image_passive".
class Exit_Picture {
  public:
    enum class Front { Passive, Active };
    // Pointer over the resting close picture: the hover picture comes to the front.
    void Pointer_Over_Exit();
    // Pointer over the form or a skin picture: true when the resting picture must come back to the front.
    // Other controls (buttons) do not call this, so the hover picture may stay in front after the pointer
    // leaves onto them.
    bool Pointer_Over_Form();
    bool Exit_Hover() const { return Exit_Hover_; }
    Front In_Front() const { return Exit_Hover_ ? Front::Active : Front::Passive; }

  private:
    bool Exit_Hover_ = false;
};

} // namespace skin
