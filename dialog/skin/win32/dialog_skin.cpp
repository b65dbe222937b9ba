/*
 * Hooks the skin onto the form's window and builds everything the skin shows. The constructor
 * fills in default hooks, registers the step message and panel class, creates the hidden TV-out
 * panel and marquee bar, then subclasses the form. Create must follow: it measures the screen,
 * strips the frame, cuts the window and panel to their outlines, loads and places the pictures,
 * picks a colour theme, attaches dragging and sets up one randomly chosen opening. FormSubclass
 * sends background erasing to Paint and mouse and step messages to OnFormMessage. PanelProc paints
 * the current slide, advances it on its timer and starts drags.
 */
#include "dialog/skin/win32/dialog_skin.h"

#include "dialog/win32/colour.h"
#include "dialog/win32/form_items.h"
#include "dialog/win32/form_layout.h"
#include "dialog/win32/gl_controls.h"
#include "dialog/skin/win32/skin_parts.h"

#include "win32_gdi/scoped_dc.h"
#include "win32_gdi/window_class.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace dialog::skin::win32 {

namespace {

using namespace dialog::win32;

// The same id must be passed to SetWindowSubclass and RemoveWindowSubclass, or the form subclass
// is never removed.
constexpr UINT_PTR kSubclassId = 0x5C1;
constexpr char kPanelClass[] = "Frostvale_TVOut_Panel";
constexpr int kMarqueeId = 190;

// Throws instead of returning null, so SetWindowRgn never receives an empty handle.
HRGN PolygonRegion(const Outline& outline) {
    HRGN region = OutlineRegion(outline);
    if (region == nullptr) {
        throw std::runtime_error("The window outline cannot be made into a region");
    }
    return region;
}

void RegisterPanelClass(HINSTANCE instance, WNDPROC proc) {
    // The zeroed class has no background brush, so the panel paints everything itself.
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    if (!win32_gdi::RegisterClassOnce(wc)) {
        throw std::runtime_error("The TV-out panel class cannot be registered");
    }
}

unsigned SystemSeed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // XOR mixes the counter's low 32 bits, the tick count and the process id, shifted so that it
    // changes the high bits.
    return static_cast<unsigned>(counter.LowPart) ^ GetTickCount() ^ (GetCurrentProcessId() << 16);
}

} // namespace

DialogSkin::DialogSkin(AdjustmentForm& form, SkinHooks hooks)
    : form_(form), window_(form.Window()),
      instance_(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(form.Window(), GWLP_HINSTANCE))),
      hooks_(std::move(hooks)), random_(SystemSeed()) {
    if (!hooks_.random) {
        // The lambda captures this. The skin cannot be copied, so the pointer stays tied to this
        // object.
        hooks_.random = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); };
    }
    if (!hooks_.reseed) {
        hooks_.reseed = [this] { random_.seed(SystemSeed()); };
    }
    if (!hooks_.startDrag) {
        hooks_.startDrag = [](HWND window) {
            ReleaseCapture();
            SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        };
    }
    // A registered id is not a constant, so OnFormMessage compares against it before its switch.
    stepMessage_ = RegisterWindowMessageA("Frostvale_Opening_Step");
    RegisterPanelClass(instance_, PanelProc);
    // Created without WS_VISIBLE; FinishOpening shows it. The skin pointer goes along as creation
    // data for WindowObject in PanelProc.
    tvPanel_ = CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_CLIPSIBLINGS, 49, 43, 285, 240, window_,
                               nullptr, instance_, this);
    form_.AddHint(tvPanel_, " In FULL Screen use Key  -\" F1 \"- for operative Help ! ");
    marquee_ = std::make_unique<MarqueeProgressBar>(window_, 44, 294, 241, 5, kMarqueeId);
    SendMessageA(marquee_->Window(), PBM_SETPOS, 70, 0);
    marquee_->SetActive(true);
    marquee_->SetAnimationSpeed(60);
    // Subclassing comes last, once the panel and bar that routed messages reach already exist.
    SetWindowSubclass(window_, FormSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

DialogSkin::~DialogSkin() {
    ForgetBackdrop();
    ForgetScreenPicture();
    // The form's window may already be destroyed; subclasses are removed only from live windows.
    if (IsWindow(window_)) {
        RemoveWindowSubclass(window_, FormSubclass, kSubclassId);
    }
    // The form outlives the skin: its windows must not call back into it.
    for (HWND item : draggers_) {
        if (IsWindow(item)) {
            RemoveWindowSubclass(item, DragSubclass, kDragSubclassId);
        }
    }
    if (IsWindow(tvPanel_)) {
        // Detaching first makes PanelProc find no skin during the destroy messages, so they go to
        // DefWindowProcA.
        win32_gdi::ForgetWindowObject(tvPanel_);
        DestroyWindow(tvPanel_);
    }
}

void DialogSkin::Create() {
    // HORZRES is read from the form window's device context.
    MeasureScreen(win32_gdi::WindowDc(window_).Get());
    // The skinned window has no frame: the outline is its only edge.
    SetWindowLongA(window_, GWL_STYLE,
                   GetWindowLongA(window_, GWL_STYLE) & ~(WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    // SWP_FRAMECHANGED makes the removed frame styles take effect. The window takes its final size
    // before the outlines and layout are applied.
    SetWindowPos(window_, nullptr, 0, 0, kFinalWidth, kFinalHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SkinBuild();
    ApplyColourTheme();
    AttachDrag();
    // One of three opening kinds is drawn. The full-height kind then draws from three start
    // variants, the others from four.
    const OpeningKind kind = OpeningKindFor(hooks_.random(3));
    const Box start =
        opening_.OpeningSetup(kind, screen_, hooks_.random(kind == OpeningKind::FullHeight ? 3 : 4));
    SetWindowPos(window_, nullptr, start.left, start.top, start.width, start.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void DialogSkin::MeasureScreen(HDC dc) {
    // Starts as the whole screen; SPI_GETWORKAREA then replaces it with the work area.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    screen_ =
        dialog::skin::MeasureScreen(GetDeviceCaps(dc, HORZRES), work.left, work.top, work.right, work.bottom);
}

void DialogSkin::SkinBuild() {
    // Outlines come before regions, and pictures before placement, because placement reads the
    // picture sizes.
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

// The generator is reseeded before the top variants are drawn and again before the first slide is
// picked.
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
    // Both close boxes take the at-rest picture's size.
    sizes.topExitImage = sizeOf(exitAtRest_);
    sizes.ballHidePanelImage = sizeOf(ballPanel_);
    sizes.ballShatoImage = sizeOf(ball_);
    layout_ = SkinPlace(sizes);
    // The cached backdrop was painted for the old places, so it is dropped.
    ForgetBackdrop();
    // Moves only; each control keeps its size. A control the form lacks comes back null and is
    // skipped.
    auto move = [](HWND window, const Box& box) {
        if (window != nullptr) {
            SetWindowPos(window, nullptr, box.left, box.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    move(form_.Item(dialog::win32::LogoPicture), layout_.logoPicture);
    move(form_.Item(dialog::win32::MonitoringStrip), layout_.monitoringStrip);
    move(tvPanel_, layout_.mainTvOutPanel);
    move(form_.Item(dialog::win32::PageControl), layout_.pageControl);
    InvalidateRect(window_, nullptr, TRUE);
}

void DialogSkin::ApplyColourTheme() {
    ForgetBackdrop();
    // Background and box colours are two separate draws from five themes with a reseed between, so
    // they can match.
    backgroundColour_ = ThemeColour(hooks_.random(5));
    hooks_.reseed();
    boxColour_ = ThemeColour(hooks_.random(5));
    for (const ControlSpec& spec : FormLayout()) {
        // Only controls whose layout entry carries TraitThemed get the white-to-box-colour
        // horizontal gradient.
        if (HWND box = form_.Item(spec.id); box != nullptr && (spec.traits & TraitThemed) != 0) {
            SetGlColours(box,
                         {RGB(255, 255, 255), dialog::win32::ToColorref(boxColour_), Gradient::Horizontal});
        }
    }
    // RDW_ALLCHILDREN repaints the children as well, so they pick up the new colours.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DialogSkin::ShowSlide(int n) {
    slide_ = LoadSlide(instance_, n);
    // Stretched once: the panel and the screen under it (shown while the window grows) copy the same pixels.
    StretchSlide();
    InvalidateRect(tvPanel_, nullptr, FALSE);
}

void DialogSkin::OnSlideTimer() {
    // NextSlide wraps past the last slide back to 0.
    slideIndex_ = NextSlide(static_cast<std::uint8_t>(slideIndex_));
    ShowSlide(slideIndex_);
}

// Returns true with result set when the skin handles the message. Returning false lets
// DefSubclassProc run.
bool DialogSkin::OnFormMessage(UINT message, LPARAM lparam, LRESULT& result) {
    if (message == stepMessage_) {
        OpeningStep();
        result = 0;
        return true;
    }
    switch (message) {
    case WM_MOUSEMOVE:
        // Returning false still passes the move on to the form.
        OnMouseMove(PointOf(lparam));
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const POINT at = PointOf(lparam);
        // A press on the close picture is swallowed. Only the left button takes capture, so its
        // release arrives even off the window.
        if (Inside(layout_.topExitImagePassive, at)) {
            if (message == WM_LBUTTONDOWN) {
                SetCapture(window_);
            }
            result = 0;
            return true;
        }
        OnMouseDown(at, message == WM_LBUTTONDOWN);
        result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        // Releasing outside the close picture just drops capture: pressing on it and sliding off
        // does not cancel.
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
    // Returning 1 marks the background as erased; Paint covers all of it.
    if (message == WM_ERASEBKGND) {
        skin->Paint(reinterpret_cast<HDC>(wparam));
        return 1;
    }
    LRESULT result = 0;
    if (skin->OnFormMessage(message, lparam, result)) {
        return result;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

LRESULT CALLBACK DialogSkin::PanelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* skin = win32_gdi::WindowObject<DialogSkin>(window, message, lparam);
    if (skin == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_ERASEBKGND:
        // PaintPanel covers the whole panel, so no erase is needed.
        return 1;
    case WM_PAINT:
        skin->PaintPanel(win32_gdi::PaintDc(window).Get());
        return 0;
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT draws into the device context that wparam supplies rather than a paint
        // context.
        skin->PaintPanel(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_TIMER:
        // Other timers on the panel are ignored.
        if (wparam == kSshotsChangerTimer) {
            skin->OnSlideTimer();
        }
        return 0;
    case WM_MOUSEMOVE: {
        POINT at = PointOf(lparam);
        // Converts panel coordinates to form coordinates, which the layout boxes that OnMouseMove
        // tests use.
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
