// The skin's painting: the backdrop drawn once, the close pictures over it, the TV-out panel's slide.
#include "dialog/skin/win32/dialog_skin.h"

#include "dialog/skin/win32/skin_parts.h"
#include "dialog/win32/colour.h"
#include "dialog/win32/gl_controls.h"
#include "pictures/win32/jpeg_resource.h"
#include "win32_gdi/gdi_handles.h"
#include "win32_gdi/scoped_dc.h"

namespace dialog::skin::win32 {

namespace {

using namespace dialog::win32;
using win32_gdi::BitmapHandle;
using win32_gdi::FontHandle;
using win32_gdi::MemoryDc;
using win32_gdi::RegionHandle;
using win32_gdi::SelectedObject;
using win32_gdi::WindowDc;

void DrawPicture(HDC target, HDC scratch, const SkinBitmap& picture, const Box& at, bool ownKey) {
    if (picture.Handle() == nullptr) {
        return;
    }
    const SelectedObject selected(scratch, picture.Handle());
    // The ball keys on its bottom-left pixel; every other picture on pure green.
    const COLORREF key = ownKey ? GetPixel(scratch, 0, picture.Height() - 1) : ToColorref(kKeyGreen);
    TransparentBlt(target, at.left, at.top, picture.Width(), picture.Height(), scratch, 0, 0, picture.Width(),
                   picture.Height(), key);
}

// Text with a vertical gradient: each band of rows is drawn in its own colour.
void GradientText(HDC dc, const char* text, int x, int y, Rgb from, Rgb to) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < size.cy; row += 2) {
        const int t = size.cy > 1 ? row * 255 / (size.cy - 1) : 0;
        const Rgb c{static_cast<std::uint8_t>(from.red + (to.red - from.red) * t / 255),
                    static_cast<std::uint8_t>(from.green + (to.green - from.green) * t / 255),
                    static_cast<std::uint8_t>(from.blue + (to.blue - from.blue) * t / 255)};
        SetTextColor(dc, dialog::win32::ToColorref(c));
        RECT band{x, y + row, x + size.cx, y + row + 2};
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &band, text, lstrlenA(text), nullptr);
    }
}

} // namespace

void DialogSkin::Paint(HDC dc) const {
    if (dc == nullptr) {
        return;
    }
    if (!backdrop_) {
        // The background and every picture but the close pictures stay the same for the dialog's life: drawn
        // once, each repaint of the growing window is one copy.
        backdrop_.Reset(CreateCompatibleBitmap(dc, kFinalWidth, kFinalHeight));
        MemoryDc backdrop(dc);
        backdrop.Select(backdrop_.Get());
        PaintBackdrop(backdrop.Get());
    }
    const BitmapHandle canvas(CreateCompatibleBitmap(dc, kFinalWidth, kFinalHeight));
    MemoryDc buffer(dc);
    buffer.Select(canvas.Get());
    {
        MemoryDc scratch(dc);
        scratch.Select(backdrop_.Get());
        BitBlt(buffer.Get(), 0, 0, kFinalWidth, kFinalHeight, scratch.Get(), 0, 0, SRCCOPY);
    }
    MemoryDc scratch(dc);
    const bool hover = exit_.InFront() == ExitPicture::Front::Active;
    DrawPicture(buffer.Get(), scratch.Get(), hover ? exitAtRest_ : exitHover_, layout_.topExitImageActive,
                false);
    DrawPicture(buffer.Get(), scratch.Get(), hover ? exitHover_ : exitAtRest_, layout_.topExitImagePassive,
                false);
    BitBlt(dc, 0, 0, kFinalWidth, kFinalHeight, buffer.Get(), 0, 0, SRCCOPY);
}

void DialogSkin::ForgetBackdrop() {
    backdrop_.Reset();
}

void DialogSkin::PaintBackdrop(HDC buffer) const {
    MemoryDc scratchDc(buffer);
    HDC scratch = scratchDc.Get();
    // The background bevel: a horizontal gradient from white to the theme colour, behind everything.
    const int bevelHeight = kFinalHeight - bottom_.Height();
    for (int x = 0; x < kFinalWidth; ++x) {
        const int t = x * 255 / (kFinalWidth - 1);
        const COLORREF c = RGB(255 + (backgroundColour_.red - 255) * t / 255,
                               255 + (backgroundColour_.green - 255) * t / 255,
                               255 + (backgroundColour_.blue - 255) * t / 255);
        RECT column{x, 0, x + 1, bevelHeight};
        SetBkColor(buffer, c);
        ExtTextOutA(buffer, 0, 0, ETO_OPAQUE, &column, nullptr, 0, nullptr);
    }
    RECT below{0, bevelHeight, kFinalWidth, kFinalHeight};
    SetBkColor(buffer, RGB(20, 44, 96));
    ExtTextOutA(buffer, 0, 0, ETO_OPAQUE, &below, nullptr, 0, nullptr);
    DrawTopLineBevel(buffer, kUpperTopLine);
    DrawTopLineBevel(buffer, kLowerTopLine);

    // Back to front, as the pictures are stacked.
    DrawPicture(buffer, scratch, ball_, layout_.ballShatoImage, true);
    DrawPicture(buffer, scratch, leftTop_, layout_.leftImageTop, false);
    DrawPicture(buffer, scratch, leftMiddle_, layout_.leftImageMiddle, false);
    DrawPicture(buffer, scratch, leftBottom_, layout_.leftImageBottom, false);
    DrawPicture(buffer, scratch, rightTop_, layout_.rightImageTop, false);
    DrawPicture(buffer, scratch, rightBottom_, layout_.rightImageBottom, false);
    DrawPicture(buffer, scratch, bottom_, layout_.bottomImage, false);
    DrawPicture(buffer, scratch, top_, layout_.topImage, false);
    DrawPicture(buffer, scratch, ballPanel_, layout_.ballHidePanelImage, false);

    // The TV screen shows the slide behind the panel as well: while the window grows the panel is still
    // hidden, and the screen must not show the pieces of frame and background that lie under it.
    const Box& tv = layout_.mainTvOutPanel;
    if (const RegionHandle screen(OutlineRegion(tvOutline_, tv.left, tv.top)); screen) {
        SelectClipRgn(buffer, screen.Get());
        DrawSlide(buffer, RECT{tv.left, tv.top, tv.Right(), tv.Bottom()});
        SelectClipRgn(buffer, nullptr);
    }

    // The raised title strip with its lowered well and label, and the slogan over the bottom picture.
    RECT titleStrip{66, 490, 66 + 391, 490 + 25};
    DrawEdge(buffer, &titleStrip, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    RECT titleWell{76, 494, 76 + 369, 494 + 17};
    DrawEdge(buffer, &titleWell, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
    const FontHandle bold(
        CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana"));
    const SelectedObject font(buffer, bold.Get());
    GradientText(buffer, "Frostvale  3D  ScreenSaver   Settings", 84, 496, {0, 0, 255}, {255, 0, 255});
    GradientText(buffer, "Enjoy realistic 3D World Full of Wonders!  Bring more harmony to your life!",
                 layout_.sloganLabel.left, layout_.sloganLabel.top, {120, 170, 255}, {255, 120, 140});
}

void DialogSkin::PaintPanel(HDC dc) const {
    RECT area;
    GetClientRect(tvPanel_, &area);
    DrawSlide(dc, area);
}

void DialogSkin::DrawSlide(HDC dc, const RECT& area) const {
    if (!screenPicture_) {
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    MemoryDc source(dc);
    source.Select(screenPicture_.Get());
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source.Get(), 0, 0,
           SRCCOPY);
}

void DialogSkin::StretchSlide() {
    ForgetScreenPicture();
    if (slide_.pixels.empty()) {
        return;
    }
    RECT area;
    GetClientRect(tvPanel_, &area);
    const WindowDc screen(nullptr);
    MemoryDc dc(screen.Get());
    screenPicture_.Reset(CreateCompatibleBitmap(screen.Get(), area.right, area.bottom));
    dc.Select(screenPicture_.Get());
    SetStretchBltMode(dc.Get(), HALFTONE);
    SetBrushOrgEx(dc.Get(), 0, 0, nullptr);
    // The 286 x 215 slide stretches over the whole panel.
    pictures::win32::StretchPicture(dc.Get(), slide_, area.right, area.bottom);
}

void DialogSkin::ForgetScreenPicture() {
    screenPicture_.Reset();
}

} // namespace dialog::skin::win32
