#include "dialog/skin/win32/dialog_skin.h"

#include "dialog/win32/form_items.h"
#include "dialog/win32/gl_controls.h"
#include "dialog/win32/window_class.h"
#include "settings/win32/jpeg_resource.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace dialog::skin::win32 {

namespace {

using namespace dialog::win32;

constexpr UINT_PTR kSubclassId = 0x5C1;
constexpr UINT_PTR kDragSubclassId = 0x5C2;
constexpr UINT_PTR kSshotsChangerTimer = 1;
constexpr char kPanelClass[] = "Frostvale_TVOut_Panel";
constexpr int kMarqueeId = 190;
constexpr COLORREF kKeyGreen = RGB(0, 255, 0);

COLORREF ToColorref(Rgb c) {
    return RGB(c.red, c.green, c.blue);
}

bool Inside(const Box& box, POINT at) {
    return at.x >= box.left && at.x < box.Right() && at.y >= box.top && at.y < box.Bottom();
}

POINT PointOf(LPARAM lparam) {
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

// The outline as a region moved by (dx, dy); null when the system cannot make it.
HRGN OutlineRegion(const Outline& outline, int dx = 0, int dy = 0) {
    std::vector<POINT> points(outline.size());
    std::transform(outline.begin(), outline.end(), points.begin(), [dx, dy](const OutlinePoint& p) {
        return POINT{p.x + dx, p.y + dy};
    });
    return CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
}

HRGN PolygonRegion(const Outline& outline) {
    HRGN region = OutlineRegion(outline);
    if (region == nullptr)
        throw std::runtime_error("The window outline cannot be made into a region");
    return region;
}

void DrawPicture(HDC target, HDC scratch, const SkinBitmap& picture, const Box& at, bool ownKey) {
    if (picture.Handle() == nullptr)
        return;
    HGDIOBJ old = SelectObject(scratch, picture.Handle());
    // The ball keys on its bottom-left pixel; every other picture on pure green.
    const COLORREF key = ownKey ? GetPixel(scratch, 0, picture.Height() - 1) : kKeyGreen;
    TransparentBlt(target, at.left, at.top, picture.Width(), picture.Height(), scratch, 0, 0, picture.Width(),
                   picture.Height(), key);
    SelectObject(scratch, old);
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
        SetTextColor(dc, ToColorref(c));
        RECT band{x, y + row, x + size.cx, y + row + 2};
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &band, text, lstrlenA(text), nullptr);
    }
}

void RegisterPanelClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    if (!dialog::win32::RegisterClassOnce(wc))
        throw std::runtime_error("The TV-out panel class cannot be registered");
}

unsigned SystemSeed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<unsigned>(counter.LowPart) ^ GetTickCount() ^ (GetCurrentProcessId() << 16);
}

} // namespace

DialogSkin::DialogSkin(AdjustmentForm& form, SkinHooks hooks)
    : form_(form), window_(form.Window()),
      instance_(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(form.Window(), GWLP_HINSTANCE))),
      hooks_(std::move(hooks)), random_(SystemSeed()) {
    if (!hooks_.random)
        hooks_.random = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); };
    if (!hooks_.reseed)
        hooks_.reseed = [this] { random_.seed(SystemSeed()); };
    if (!hooks_.startDrag) {
        hooks_.startDrag = [](HWND window) {
            ReleaseCapture();
            SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        };
    }
    stepMessage_ = RegisterWindowMessageA("Frostvale_Opening_Step");
    RegisterPanelClass(instance_, PanelProc);
    tvPanel_ = CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_CLIPSIBLINGS, 49, 43, 285, 240, window_,
                               nullptr, instance_, this);
    form_.AddHint(tvPanel_, " In FULL Screen use Key  -\" F1 \"- for operative Help ! ");
    marquee_ = std::make_unique<MarqueeProgressBar>(window_, 44, 294, 241, 5, kMarqueeId);
    SendMessageA(marquee_->Window(), PBM_SETPOS, 70, 0);
    marquee_->SetActive(true);
    marquee_->SetAnimationSpeed(60);
    SetWindowSubclass(window_, FormSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

DialogSkin::~DialogSkin() {
    ForgetBackdrop();
    ForgetScreenPicture();
    if (IsWindow(window_))
        RemoveWindowSubclass(window_, FormSubclass, kSubclassId);
    // The form outlives the skin: its windows must not call back into it.
    for (HWND item : draggers_) {
        if (IsWindow(item))
            RemoveWindowSubclass(item, DragSubclass, kDragSubclassId);
    }
    if (IsWindow(tvPanel_)) {
        SetWindowLongPtrA(tvPanel_, GWLP_USERDATA, 0);
        DestroyWindow(tvPanel_);
    }
}

void DialogSkin::Create() {
    HDC dc = GetDC(window_);
    MeasureScreen(dc);
    ReleaseDC(window_, dc);
    // The skinned window has no frame: the outline is its only edge.
    SetWindowLongA(window_, GWL_STYLE,
                   GetWindowLongA(window_, GWL_STYLE) & ~(WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    SetWindowPos(window_, nullptr, 0, 0, kFinalWidth, kFinalHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SkinBuild();
    ApplyColourTheme();
    AttachDrag();
    const OpeningKind kind = OpeningKindFor(hooks_.random(3));
    const WindowBox start =
        opening_.OpeningSetup(kind, screen_, hooks_.random(kind == OpeningKind::FullHeight ? 3 : 4));
    SetWindowPos(window_, nullptr, start.left, start.top, start.width, start.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void DialogSkin::AttachDrag() {
    // The pages, group boxes, indicators and panels of the form drag the window too; buttons, check boxes,
    // sliders, arrows, the date picker, the links and the pictures that open the home page do not.
    const FormItem draggers[] = {MainSheet,
                                 SoundSheet,
                                 AboutSheet,
                                 OptionsGroup,
                                 CameraSpeedGroup,
                                 MuteGroup,
                                 MusicVolumeGroup,
                                 SoundFxVolumeGroup,
                                 LinksGroup,
                                 LinksBox,
                                 MonitoringStrip,
                                 AboutGroup,
                                 ProductPanel,
                                 ProductBevel,
                                 ClockGroup,
                                 TodayGroup,
                                 CpuGroup,
                                 VideoGroup,
                                 MemoryGroup,
                                 CameraSpeedIndicator,
                                 MusicVolumeIndicator,
                                 SoundFxVolumeIndicator,
                                 MuteMusicPicture,
                                 MuteSoundFxPicture,
                                 MusicGroupPicture,
                                 SoundFxGroupPicture,
                                 PageControl};
    for (FormItem id : draggers) {
        if (HWND item = form_.Item(id))
            draggers_.push_back(item);
    }
    draggers_.push_back(marquee_->Window());
    for (HWND item : draggers_)
        SetWindowSubclass(item, DragSubclass, kDragSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK DialogSkin::DragSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                          DWORD_PTR self) {
    auto* skin = reinterpret_cast<DialogSkin*>(self);
    const bool tabStrip = window == skin->form_.Item(PageControl);
    switch (message) {
    case WM_MOUSEMOVE:
        if (tabStrip) {
            POINT at = PointOf(lparam);
            MapWindowPoints(window, skin->window_, &at, 1);
            skin->OnMouseMove(at);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The tab strip only reports the pointer: its tabs still switch pages.
        if (!tabStrip) {
            skin->hooks_.startDrag(skin->window_);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void DialogSkin::MeasureScreen(HDC dc) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    screen_ =
        dialog::skin::MeasureScreen(GetDeviceCaps(dc, HORZRES), work.left, work.top, work.right, work.bottom);
}

void DialogSkin::SkinBuild() {
    appOutline_ = LoadOutline(instance_, kAppOutlineX, kAppOutlineY);
    tvOutline_ = LoadOutline(instance_, kTvOutlineX, kTvOutlineY);
    SkinSetRegions();
    SkinLoadBitmaps();
    SkinPlaceImages();
}

void DialogSkin::SkinSetRegions() {
    // Each region belongs to its window once set.
    SetWindowRgn(tvPanel_, PolygonRegion(tvOutline_), TRUE);
    SetWindowRgn(window_, PolygonRegion(appOutline_), TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

void DialogSkin::SkinLoadBitmaps() {
    hooks_.reseed();
    top_ = SkinBitmap(instance_, "Title_Top_Image");
    leftMiddle_ = SkinBitmap(instance_, "Title_Left_Image_Middle");
    leftBottom_ = SkinBitmap(instance_, "Title_Left_Image_bottom");
    rightBottom_ = SkinBitmap(instance_, "Title_Right_Image_bottom");
    ballPanel_ = SkinBitmap(instance_, "Title_Ball_Panel_Image_Middle");
    ball_ = SkinBitmap(instance_, "Ball_Shato");
    bottom_ = SkinBitmap(instance_, "Title_Botom_Image");
    leftTop_ = SkinBitmap(instance_, LeftTopName(hooks_.random(kTopVariants)));
    rightTop_ = SkinBitmap(instance_, RightTopName(hooks_.random(kTopVariants)));
    // Crosswise: the picture at rest is the bright "active" one.
    exitHover_ = SkinBitmap(instance_, "Exit_Image_passive");
    exitAtRest_ = SkinBitmap(instance_, "Exit_Image_active");
    hooks_.reseed();
    slideIndex_ = hooks_.random(kSlideCount);
    ShowSlide(slideIndex_);
}

void DialogSkin::SkinPlaceImages() {
    SkinSizes sizes;
    auto sizeOf = [](const SkinBitmap& b) { return Size{b.Width(), b.Height()}; };
    sizes.leftImageTop = sizeOf(leftTop_);
    sizes.topImage = sizeOf(top_);
    sizes.leftImageMiddle = sizeOf(leftMiddle_);
    sizes.leftImageBottom = sizeOf(leftBottom_);
    sizes.rightImageTop = sizeOf(rightTop_);
    sizes.rightImageBottom = sizeOf(rightBottom_);
    sizes.bottomImage = sizeOf(bottom_);
    sizes.topExitImage = sizeOf(exitAtRest_);
    sizes.ballHidePanelImage = sizeOf(ballPanel_);
    sizes.ballShatoImage = sizeOf(ball_);
    layout_ = SkinPlace(sizes);
    ForgetBackdrop();
    auto move = [](HWND window, const Box& box) {
        if (window != nullptr)
            SetWindowPos(window, nullptr, box.left, box.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    move(form_.Item(dialog::win32::LogoPicture), layout_.logoPicture);
    move(form_.Item(dialog::win32::MonitoringStrip), layout_.monitoringStrip);
    move(tvPanel_, layout_.mainTvOutPanel);
    move(form_.Item(dialog::win32::PageControl), layout_.pageControl);
    InvalidateRect(window_, nullptr, TRUE);
}

void DialogSkin::ApplyColourTheme() {
    ForgetBackdrop();
    backgroundColour_ = ThemeColour(hooks_.random(5));
    hooks_.reseed();
    boxColour_ = ThemeColour(hooks_.random(5));
    const FormItem boxes[] = {OptionsGroup,       CameraSpeedGroup, MuteGroup,  MusicVolumeGroup,
                              SoundFxVolumeGroup, ClockGroup,       TodayGroup, CpuGroup,
                              VideoGroup,         MemoryGroup,      LinksGroup, MonitoringStrip};
    for (FormItem id : boxes) {
        if (HWND box = form_.Item(id))
            SetGlColours(box, {RGB(255, 255, 255), ToColorref(boxColour_), Gradient::Horizontal});
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DialogSkin::StartOpening() {
    if (opening_.Running())
        PostMessageA(window_, stepMessage_, 0, 0);
    else
        FinishOpening();
}

bool DialogSkin::FormGone() const {
    return !IsWindow(window_) || !IsWindowVisible(window_);
}

void DialogSkin::OpeningStep() {
    if (!opening_.Running())
        return;
    // Everything already queued comes first, painting included.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The application is ending: hand the quit back to the loop and leave the window alone.
            opening_.Abandon();
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (message.message == stepMessage_ && message.hwnd == window_)
            continue;
        if (!form_.PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Closed while growing (Cancel, Esc, a close request): no later step touches the window.
    if (FormGone()) {
        opening_.Abandon();
        return;
    }
    const WindowBox box = opening_.OpeningStep();
    SetWindowPos(window_, nullptr, box.left, box.top, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (opening_.Finished())
        FinishOpening();
    else
        PostMessageA(window_, stepMessage_, 0, 0);
}

void DialogSkin::FinishOpening() {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    ShowWindow(tvPanel_, SW_SHOWNA);
    form_.OpeningFinish();
    SetWindowPos(marquee_->Window(), nullptr, 44, 294, 241, 5,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(tvPanel_, kSshotsChangerTimer, kSlideIntervalMs, nullptr);
    slideTimer_ = true;
}

void DialogSkin::ShowSlide(int n) {
    slide_ = LoadSlide(instance_, n);
    // Stretched once: the panel and the screen under it (shown while the window grows) copy the same pixels.
    StretchSlide();
    InvalidateRect(tvPanel_, nullptr, FALSE);
}

void DialogSkin::OnSlideTimer() {
    slideIndex_ = NextSlide(static_cast<std::uint8_t>(slideIndex_));
    ShowSlide(slideIndex_);
}

void DialogSkin::RepaintExit() {
    const RECT area{layout_.topExitImagePassive.left, layout_.topExitImagePassive.top,
                    layout_.topExitImagePassive.Right(), layout_.topExitImagePassive.Bottom()};
    InvalidateRect(window_, &area, TRUE);
}

void DialogSkin::OnMouseMove(POINT at) {
    if (Inside(layout_.topExitImagePassive, at)) {
        // The pointer over the close picture
        const bool was = exit_.ExitHover();
        exit_.PointerOverExit();
        if (!was)
            RepaintExit();
    } else if (exit_.PointerOverForm()) {
        RepaintExit();
    }
}

void DialogSkin::OnMouseDown(POINT at, bool leftButton) {
    const DWORD now = GetMessageTime();
    const bool doubleClick = leftButton && lastDownValid_ && now - lastDownTime_ <= GetDoubleClickTime() &&
                             std::abs(at.x - lastDownAt_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                             std::abs(at.y - lastDownAt_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double-click is two left presses; a third starts counting again.
    lastDownValid_ = leftButton && !doubleClick;
    lastDownTime_ = now;
    lastDownAt_ = at;
    if (doubleClick && !Inside(layout_.ballHidePanelImage, at) &&
        (Inside(layout_.topImage, at) || Inside(layout_.leftImageTop, at) ||
         Inside(layout_.rightImageTop, at) || Inside(layout_.rightImageBottom, at))) {
        // A double-click on the title pictures cancels.
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(form_.Item(CancelButton)));
        return;
    }
    hooks_.startDrag(window_);
}

bool DialogSkin::OnFormMessage(UINT message, LPARAM lparam, LRESULT& result) {
    if (message == stepMessage_) {
        OpeningStep();
        result = 0;
        return true;
    }
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lparam));
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const POINT at = PointOf(lparam);
        if (Inside(layout_.topExitImagePassive, at)) {
            if (message == WM_LBUTTONDOWN)
                SetCapture(window_);
            result = 0;
            return true;
        }
        OnMouseDown(at, message == WM_LBUTTONDOWN);
        result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == window_) {
            ReleaseCapture();
            if (Inside(layout_.topExitImagePassive, PointOf(lparam))) {
                // A click on the close picture cancels.
                SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(form_.Item(CancelButton)));
            }
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK DialogSkin::FormSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                          DWORD_PTR self) {
    auto* skin = reinterpret_cast<DialogSkin*>(self);
    if (message == WM_ERASEBKGND) {
        skin->Paint(reinterpret_cast<HDC>(wparam));
        return 1;
    }
    LRESULT result = 0;
    if (skin->OnFormMessage(message, lparam, result))
        return result;
    return DefSubclassProc(window, message, wparam, lparam);
}

void DialogSkin::Paint(HDC dc) const {
    if (dc == nullptr)
        return;
    HDC buffer = CreateCompatibleDC(dc);
    if (backdrop_ == nullptr) {
        // The background and every picture but the close pictures stay the same for the dialog's life: drawn
        // once, each repaint of the growing window is one copy.
        backdrop_ = CreateCompatibleBitmap(dc, kFinalWidth, kFinalHeight);
        HGDIOBJ old = SelectObject(buffer, backdrop_);
        PaintBackdrop(buffer);
        SelectObject(buffer, old);
    }
    HBITMAP canvas = CreateCompatibleBitmap(dc, kFinalWidth, kFinalHeight);
    HGDIOBJ oldCanvas = SelectObject(buffer, canvas);
    HDC scratch = CreateCompatibleDC(dc);
    HGDIOBJ oldScratch = SelectObject(scratch, backdrop_);
    BitBlt(buffer, 0, 0, kFinalWidth, kFinalHeight, scratch, 0, 0, SRCCOPY);
    SelectObject(scratch, oldScratch);
    const bool hover = exit_.InFront() == ExitPicture::Front::Active;
    DrawPicture(buffer, scratch, hover ? exitAtRest_ : exitHover_, layout_.topExitImageActive, false);
    DrawPicture(buffer, scratch, hover ? exitHover_ : exitAtRest_, layout_.topExitImagePassive, false);
    BitBlt(dc, 0, 0, kFinalWidth, kFinalHeight, buffer, 0, 0, SRCCOPY);
    DeleteDC(scratch);
    SelectObject(buffer, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(buffer);
}

void DialogSkin::ForgetBackdrop() {
    if (backdrop_ != nullptr)
        DeleteObject(backdrop_);
    backdrop_ = nullptr;
}

void DialogSkin::PaintBackdrop(HDC buffer) const {
    HDC scratch = CreateCompatibleDC(buffer);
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
    if (HRGN screen = OutlineRegion(tvOutline_, tv.left, tv.top)) {
        SelectClipRgn(buffer, screen);
        DrawSlide(buffer, RECT{tv.left, tv.top, tv.Right(), tv.Bottom()});
        SelectClipRgn(buffer, nullptr);
        DeleteObject(screen);
    }

    // The raised title strip with its lowered well and label, and the slogan over the bottom picture.
    RECT titleStrip{66, 490, 66 + 391, 490 + 25};
    DrawEdge(buffer, &titleStrip, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    RECT titleWell{76, 494, 76 + 369, 494 + 17};
    DrawEdge(buffer, &titleWell, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
    HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
    HGDIOBJ oldFont = SelectObject(buffer, bold);
    GradientText(buffer, "Frostvale  3D  ScreenSaver   Settings", 84, 496, {0, 0, 255}, {255, 0, 255});
    GradientText(buffer, "Enjoy realistic 3D World Full of Wonders!  Bring more harmony to your life!",
                 layout_.sloganLabel.left, layout_.sloganLabel.top, {120, 170, 255}, {255, 120, 140});
    SelectObject(buffer, oldFont);
    DeleteObject(bold);
    DeleteDC(scratch);
}

void DialogSkin::PaintPanel(HDC dc) const {
    RECT area;
    GetClientRect(tvPanel_, &area);
    DrawSlide(dc, area);
}

void DialogSkin::DrawSlide(HDC dc, const RECT& area) const {
    if (screenPicture_ == nullptr) {
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, screenPicture_);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void DialogSkin::StretchSlide() {
    ForgetScreenPicture();
    if (slide_.pixels.empty())
        return;
    RECT area;
    GetClientRect(tvPanel_, &area);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    screenPicture_ = CreateCompatibleBitmap(screen, area.right, area.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, screenPicture_);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    // The 286 x 215 slide stretches over the whole panel.
    settings::win32::StretchPicture(dc, slide_, area.right, area.bottom);
    SelectObject(dc, old);
    DeleteDC(dc);
}

void DialogSkin::ForgetScreenPicture() {
    if (screenPicture_ != nullptr)
        DeleteObject(screenPicture_);
    screenPicture_ = nullptr;
}

LRESULT CALLBACK DialogSkin::PanelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* skin = reinterpret_cast<DialogSkin*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (skin == nullptr)
        return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        skin->PaintPanel(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        skin->PaintPanel(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_TIMER:
        if (wparam == kSshotsChangerTimer)
            skin->OnSlideTimer();
        return 0;
    case WM_MOUSEMOVE: {
        POINT at = PointOf(lparam);
        MapWindowPoints(window, skin->window_, &at, 1);
        skin->OnMouseMove(at);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The panel drags the window, it never cancels.
        skin->hooks_.startDrag(skin->window_);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace dialog::skin::win32
