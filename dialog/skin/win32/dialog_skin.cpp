#include "dialog_skin.h"

#include "form_items.h"
#include "gl_controls.h"
#include "window_class.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace skin::win32 {

namespace {

using namespace dialog::win32;

constexpr UINT_PTR Subclass_Id = 0x5C1;
constexpr UINT_PTR Drag_Subclass_Id = 0x5C2;
constexpr UINT_PTR Sshots_Changer_Timer = 1;
constexpr char Panel_Class[] = "Frostvale_TVOut_Panel";
constexpr int Marquee_Id = 190;
constexpr COLORREF Key_Green = RGB(0, 255, 0);

COLORREF To_Colorref(Rgb c) {
    return RGB(c.Red, c.Green, c.Blue);
}

bool Inside(const Box& box, POINT at) {
    return at.x >= box.Left && at.x < box.Right() && at.y >= box.Top && at.y < box.Bottom();
}

POINT Point_Of(LPARAM lparam) {
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

HRGN Polygon_Region(const Outline& outline) {
    std::vector<POINT> points(outline.size());
    std::transform(outline.begin(), outline.end(), points.begin(), [](const Outline_Point& p) {
        return POINT{p.x, p.y};
    });
    HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
    if (region == nullptr)
        throw std::runtime_error("The window outline cannot be made into a region");
    return region;
}

void Draw_Picture(HDC target, HDC scratch, const Skin_Bitmap& picture, const Box& at, bool own_key) {
    if (picture.Handle() == nullptr)
        return;
    HGDIOBJ old = SelectObject(scratch, picture.Handle());
    // The ball keys on its bottom-left pixel; every other picture on pure green.
    const COLORREF key = own_key ? GetPixel(scratch, 0, picture.Height() - 1) : Key_Green;
    TransparentBlt(target, at.Left, at.Top, picture.Width(), picture.Height(), scratch, 0, 0, picture.Width(),
                   picture.Height(), key);
    SelectObject(scratch, old);
}

// Text with a vertical gradient: each band of rows is drawn in its own colour.
void Gradient_Text(HDC dc, const char* text, int x, int y, Rgb from, Rgb to) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < size.cy; row += 2) {
        const int t = size.cy > 1 ? row * 255 / (size.cy - 1) : 0;
        const Rgb c{static_cast<std::uint8_t>(from.Red + (to.Red - from.Red) * t / 255),
                    static_cast<std::uint8_t>(from.Green + (to.Green - from.Green) * t / 255),
                    static_cast<std::uint8_t>(from.Blue + (to.Blue - from.Blue) * t / 255)};
        SetTextColor(dc, To_Colorref(c));
        RECT band{x, y + row, x + size.cx, y + row + 2};
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &band, text, lstrlenA(text), nullptr);
    }
}

void Register_Panel_Class(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = Panel_Class;
    if (!dialog::win32::Register_Class_Once(wc))
        throw std::runtime_error("The TV-out panel class cannot be registered");
}

unsigned System_Seed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<unsigned>(counter.LowPart) ^ GetTickCount() ^ (GetCurrentProcessId() << 16);
}

} // namespace

Dialog_Skin::Dialog_Skin(Adjustment_Form& form, Skin_Hooks hooks)
    : form_(form), window_(form.Window()),
      instance_(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(form.Window(), GWLP_HINSTANCE))),
      hooks_(std::move(hooks)), random_(System_Seed()) {
    if (!hooks_.Random)
        hooks_.Random = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); };
    if (!hooks_.Reseed)
        hooks_.Reseed = [this] { random_.seed(System_Seed()); };
    if (!hooks_.Start_Drag) {
        hooks_.Start_Drag = [](HWND window) {
            ReleaseCapture();
            SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        };
    }
    step_message_ = RegisterWindowMessageA("Frostvale_Opening_Step");
    Register_Panel_Class(instance_, Panel_Proc);
    tv_panel_ = CreateWindowExA(0, Panel_Class, "", WS_CHILD | WS_CLIPSIBLINGS, 49, 43, 285, 240, window_,
                                nullptr, instance_, this);
    form_.Add_Hint(tv_panel_, " In FULL Screen use Key  -\" F1 \"- for operative Help ! ");
    marquee_ = std::make_unique<TMarqueeProgressBar>(window_, 44, 294, 241, 5, Marquee_Id);
    SendMessageA(marquee_->Window(), PBM_SETPOS, 70, 0);
    marquee_->Set_Active(true);
    marquee_->Set_AnimationSpeed(60);
    SetWindowSubclass(window_, Form_Subclass, Subclass_Id, reinterpret_cast<DWORD_PTR>(this));
}

Dialog_Skin::~Dialog_Skin() {
    Forget_Backdrop();
    if (IsWindow(window_))
        RemoveWindowSubclass(window_, Form_Subclass, Subclass_Id);
    // The form outlives the skin: its windows must not call back into it.
    for (HWND item : draggers_) {
        if (IsWindow(item))
            RemoveWindowSubclass(item, Drag_Subclass, Drag_Subclass_Id);
    }
    if (IsWindow(tv_panel_)) {
        SetWindowLongPtrA(tv_panel_, GWLP_USERDATA, 0);
        DestroyWindow(tv_panel_);
    }
}

void Dialog_Skin::Create() {
    HDC dc = GetDC(window_);
    Measure_Screen(dc);
    ReleaseDC(window_, dc);
    // The skinned window has no frame: the outline is its only edge.
    SetWindowLongA(window_, GWL_STYLE,
                   GetWindowLongA(window_, GWL_STYLE) & ~(WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    SetWindowPos(window_, nullptr, 0, 0, Final_Width, Final_Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Skin_Build();
    Apply_Colour_Theme();
    Attach_Drag();
    const Opening_Kind kind = Opening_Kind_For(hooks_.Random(3));
    const Window_Box start =
        opening_.Opening_Setup(kind, screen_, hooks_.Random(kind == Opening_Kind::FullHeight ? 3 : 4));
    SetWindowPos(window_, nullptr, start.Left, start.Top, start.Width, start.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Dialog_Skin::Attach_Drag() {
    // The pages, group boxes, indicators and panels of the form drag the window too; buttons, check boxes,
    // sliders, arrows, the date picker, the links and the pictures that open the home page do not.
    const Form_Item draggers[] = {TabSheet_Main,
                                  TabSheet_Sound,
                                  TabSheet_About,
                                  glGroupBox_Video_Options,
                                  glGroupBox_Camera_Speed,
                                  glGroupBox_Preview_Control,
                                  glGroupBox_Volume_Music,
                                  glGroupBox_Volume_SoundFX,
                                  glGroupBox_Links,
                                  SpecialFX_GroupBox,
                                  glGroupBox_Channels_Monitoring,
                                  GroupBox8,
                                  Panel_Major_Update,
                                  glBevel5,
                                  glGroupBox_Current_Time,
                                  glGroupBox_Today_NOW,
                                  glGroupBox_CPU_Speed,
                                  glGroupBox_VideoMEM,
                                  glGroupBox_GlobalMem,
                                  glProgressBar_Volume_SceneSpeed,
                                  glProgressBar_Volume_Music,
                                  glProgressBar_Volume_SoundFX,
                                  Image_Music1,
                                  Image_Music2,
                                  Image_Music3,
                                  Image_Music4,
                                  Page_Control};
    for (Form_Item id : draggers) {
        if (HWND item = form_.Item(id))
            draggers_.push_back(item);
    }
    draggers_.push_back(marquee_->Window());
    for (HWND item : draggers_)
        SetWindowSubclass(item, Drag_Subclass, Drag_Subclass_Id, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Dialog_Skin::Drag_Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR self) {
    auto* skin = reinterpret_cast<Dialog_Skin*>(self);
    const bool tab_strip = window == skin->form_.Item(Page_Control);
    switch (message) {
    case WM_MOUSEMOVE:
        if (tab_strip) {
            POINT at = Point_Of(lparam);
            MapWindowPoints(window, skin->window_, &at, 1);
            skin->FormMouseMove(at);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The tab strip only reports the pointer: its tabs still switch pages.
        if (!tab_strip) {
            skin->hooks_.Start_Drag(skin->window_);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void Dialog_Skin::Measure_Screen(HDC dc) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    screen_ = skin::Measure_Screen(GetDeviceCaps(dc, HORZRES), work.left, work.top, work.right, work.bottom);
}

void Dialog_Skin::Skin_Build() {
    app_outline_ = Load_Outline(instance_, App_Outline_X, App_Outline_Y);
    tv_outline_ = Load_Outline(instance_, TV_Outline_X, TV_Outline_Y);
    Skin_Set_Regions();
    Skin_Load_Bitmaps();
    Skin_Place_Images();
}

void Dialog_Skin::Skin_Set_Regions() {
    // Each region belongs to its window once set.
    SetWindowRgn(tv_panel_, Polygon_Region(tv_outline_), TRUE);
    SetWindowRgn(window_, Polygon_Region(app_outline_), TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Dialog_Skin::Skin_Load_Bitmaps() {
    hooks_.Reseed();
    top_ = Skin_Bitmap(instance_, "Title_Top_Image");
    left_middle_ = Skin_Bitmap(instance_, "Title_Left_Image_Middle");
    left_bottom_ = Skin_Bitmap(instance_, "Title_Left_Image_bottom");
    right_bottom_ = Skin_Bitmap(instance_, "Title_Right_Image_bottom");
    ball_panel_ = Skin_Bitmap(instance_, "Title_Ball_Panel_Image_Middle");
    ball_ = Skin_Bitmap(instance_, "Ball_Shato");
    bottom_ = Skin_Bitmap(instance_, "Title_Botom_Image");
    left_top_ = Skin_Bitmap(instance_, Left_Top_Name(hooks_.Random(Top_Variants)));
    right_top_ = Skin_Bitmap(instance_, Right_Top_Name(hooks_.Random(Top_Variants)));
    // Crosswise: the picture at rest is the bright "active" one.
    exit_hover_ = Skin_Bitmap(instance_, "Exit_Image_passive");
    exit_at_rest_ = Skin_Bitmap(instance_, "Exit_Image_active");
    hooks_.Reseed();
    Slide_Index_ = hooks_.Random(Slide_Count);
    Show_Slide(Slide_Index_);
}

void Dialog_Skin::Skin_Place_Images() {
    Skin_Sizes sizes;
    auto size_of = [](const Skin_Bitmap& b) { return Size{b.Width(), b.Height()}; };
    sizes.Left_Image_top = size_of(left_top_);
    sizes.Top_Image = size_of(top_);
    sizes.Left_Image_Middle = size_of(left_middle_);
    sizes.Left_Image_bottom = size_of(left_bottom_);
    sizes.Right_Image_top = size_of(right_top_);
    sizes.Right_Image_bottom = size_of(right_bottom_);
    sizes.Bottom_Image = size_of(bottom_);
    sizes.Top_Exit_Image = size_of(exit_at_rest_);
    sizes.Ball_Hide_Panel_Image = size_of(ball_panel_);
    sizes.Ball_Shato_Image = size_of(ball_);
    layout_ = Skin_Place(sizes);
    Forget_Backdrop();
    auto move = [](HWND window, const Box& box) {
        if (window != nullptr)
            SetWindowPos(window, nullptr, box.Left, box.Top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    move(form_.Item(dialog::win32::Main_Logo_Image), layout_.Main_Logo_Image);
    move(form_.Item(dialog::win32::glGroupBox_Channels_Monitoring), layout_.glGroupBox_Channels_Monitoring);
    move(tv_panel_, layout_.Main_TVOut_Panel);
    move(form_.Item(dialog::win32::Page_Control), layout_.Page_Control);
    InvalidateRect(window_, nullptr, TRUE);
}

void Dialog_Skin::Apply_Colour_Theme() {
    Forget_Backdrop();
    background_colour_ = Theme_Colour(hooks_.Random(5));
    hooks_.Reseed();
    box_colour_ = Theme_Colour(hooks_.Random(5));
    const Form_Item boxes[] = {
        glGroupBox_Video_Options, glGroupBox_Camera_Speed,   glGroupBox_Preview_Control,
        glGroupBox_Volume_Music,  glGroupBox_Volume_SoundFX, glGroupBox_Current_Time,
        glGroupBox_Today_NOW,     glGroupBox_CPU_Speed,      glGroupBox_VideoMEM,
        glGroupBox_GlobalMem,     glGroupBox_Links,          glGroupBox_Channels_Monitoring};
    for (Form_Item id : boxes) {
        if (HWND box = form_.Item(id))
            Set_Gl_Colours(box, {RGB(255, 255, 255), To_Colorref(box_colour_), Gradient::Horizontal});
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Dialog_Skin::Start_Opening() {
    if (opening_.Running())
        PostMessageA(window_, step_message_, 0, 0);
    else
        Finish_Opening();
}

bool Dialog_Skin::Form_Gone() const {
    return !IsWindow(window_) || !IsWindowVisible(window_);
}

void Dialog_Skin::Opening_Step() {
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
        if (message.message == step_message_ && message.hwnd == window_)
            continue;
        if (!form_.Pre_Translate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Closed while growing (Cancel, Esc, a close request): no later step touches the window.
    if (Form_Gone()) {
        opening_.Abandon();
        return;
    }
    const Window_Box box = opening_.Opening_Step();
    SetWindowPos(window_, nullptr, box.Left, box.Top, box.Width, box.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (opening_.Finished())
        Finish_Opening();
    else
        PostMessageA(window_, step_message_, 0, 0);
}

void Dialog_Skin::Finish_Opening() {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    ShowWindow(tv_panel_, SW_SHOWNA);
    form_.Opening_Finish();
    SetWindowPos(marquee_->Window(), nullptr, 44, 294, 241, 5,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(tv_panel_, Sshots_Changer_Timer, Slide_Interval_Ms, nullptr);
    slide_timer_ = true;
}

void Dialog_Skin::Show_Slide(int n) {
    slide_ = Load_Slide(instance_, n);
    InvalidateRect(tv_panel_, nullptr, FALSE);
}

void Dialog_Skin::Sshots_Changer_TimerTimer() {
    Slide_Index_ = Next_Slide(static_cast<std::uint8_t>(Slide_Index_));
    Show_Slide(Slide_Index_);
}

void Dialog_Skin::Repaint_Exit() {
    const RECT area{layout_.Top_Exit_Image_passive.Left, layout_.Top_Exit_Image_passive.Top,
                    layout_.Top_Exit_Image_passive.Right(), layout_.Top_Exit_Image_passive.Bottom()};
    InvalidateRect(window_, &area, TRUE);
}

void Dialog_Skin::FormMouseMove(POINT at) {
    if (Inside(layout_.Top_Exit_Image_passive, at)) {
        // Top_Exit_Image_passiveMouseMove
        const bool was = exit_.Exit_Hover();
        exit_.Pointer_Over_Exit();
        if (!was)
            Repaint_Exit();
    } else if (exit_.Pointer_Over_Form()) {
        Repaint_Exit();
    }
}

void Dialog_Skin::FormMouseDown(POINT at, bool left_button) {
    const DWORD now = GetMessageTime();
    const bool double_click = left_button && last_down_valid_ &&
                              now - last_down_time_ <= GetDoubleClickTime() &&
                              std::abs(at.x - last_down_at_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                              std::abs(at.y - last_down_at_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double-click is two left presses; a third starts counting again.
    last_down_valid_ = left_button && !double_click;
    last_down_time_ = now;
    last_down_at_ = at;
    if (double_click && !Inside(layout_.Ball_Hide_Panel_Image, at) &&
        (Inside(layout_.Top_Image, at) || Inside(layout_.Left_Image_top, at) ||
         Inside(layout_.Right_Image_top, at) || Inside(layout_.Right_Image_bottom, at))) {
        // A double-click on the title pictures cancels.
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(form_.Item(Cancel_BitBtn)));
        return;
    }
    hooks_.Start_Drag(window_);
}

bool Dialog_Skin::On_Form_Message(UINT message, LPARAM lparam, LRESULT& result) {
    if (message == step_message_) {
        Opening_Step();
        result = 0;
        return true;
    }
    switch (message) {
    case WM_MOUSEMOVE:
        FormMouseMove(Point_Of(lparam));
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const POINT at = Point_Of(lparam);
        if (Inside(layout_.Top_Exit_Image_passive, at)) {
            if (message == WM_LBUTTONDOWN)
                SetCapture(window_);
            result = 0;
            return true;
        }
        FormMouseDown(at, message == WM_LBUTTONDOWN);
        result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == window_) {
            ReleaseCapture();
            if (Inside(layout_.Top_Exit_Image_passive, Point_Of(lparam))) {
                // A click on the close picture cancels.
                SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(form_.Item(Cancel_BitBtn)));
            }
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK Dialog_Skin::Form_Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR self) {
    auto* skin = reinterpret_cast<Dialog_Skin*>(self);
    if (message == WM_ERASEBKGND) {
        skin->Paint(reinterpret_cast<HDC>(wparam));
        return 1;
    }
    LRESULT result = 0;
    if (skin->On_Form_Message(message, lparam, result))
        return result;
    return DefSubclassProc(window, message, wparam, lparam);
}

void Dialog_Skin::Paint(HDC dc) const {
    if (dc == nullptr)
        return;
    HDC buffer = CreateCompatibleDC(dc);
    if (backdrop_ == nullptr) {
        // The background and every picture but the close pictures stay the same for the dialog's life: drawn
        // once, each repaint of the growing window is one copy.
        backdrop_ = CreateCompatibleBitmap(dc, Final_Width, Final_Height);
        HGDIOBJ old = SelectObject(buffer, backdrop_);
        Paint_Backdrop(buffer);
        SelectObject(buffer, old);
    }
    HBITMAP canvas = CreateCompatibleBitmap(dc, Final_Width, Final_Height);
    HGDIOBJ old_canvas = SelectObject(buffer, canvas);
    HDC scratch = CreateCompatibleDC(dc);
    HGDIOBJ old_scratch = SelectObject(scratch, backdrop_);
    BitBlt(buffer, 0, 0, Final_Width, Final_Height, scratch, 0, 0, SRCCOPY);
    SelectObject(scratch, old_scratch);
    const bool hover = exit_.In_Front() == Exit_Picture::Front::Active;
    Draw_Picture(buffer, scratch, hover ? exit_at_rest_ : exit_hover_, layout_.Top_Exit_Image_active, false);
    Draw_Picture(buffer, scratch, hover ? exit_hover_ : exit_at_rest_, layout_.Top_Exit_Image_passive, false);
    BitBlt(dc, 0, 0, Final_Width, Final_Height, buffer, 0, 0, SRCCOPY);
    DeleteDC(scratch);
    SelectObject(buffer, old_canvas);
    DeleteObject(canvas);
    DeleteDC(buffer);
}

void Dialog_Skin::Forget_Backdrop() {
    if (backdrop_ != nullptr)
        DeleteObject(backdrop_);
    backdrop_ = nullptr;
}

void Dialog_Skin::Paint_Backdrop(HDC buffer) const {
    HDC scratch = CreateCompatibleDC(buffer);
    // The background bevel: a horizontal gradient from white to the theme colour, behind everything.
    const int bevel_height = Final_Height - bottom_.Height();
    for (int x = 0; x < Final_Width; ++x) {
        const int t = x * 255 / (Final_Width - 1);
        const COLORREF c = RGB(255 + (background_colour_.Red - 255) * t / 255,
                               255 + (background_colour_.Green - 255) * t / 255,
                               255 + (background_colour_.Blue - 255) * t / 255);
        RECT column{x, 0, x + 1, bevel_height};
        SetBkColor(buffer, c);
        ExtTextOutA(buffer, 0, 0, ETO_OPAQUE, &column, nullptr, 0, nullptr);
    }
    RECT below{0, bevel_height, Final_Width, Final_Height};
    SetBkColor(buffer, RGB(20, 44, 96));
    ExtTextOutA(buffer, 0, 0, ETO_OPAQUE, &below, nullptr, 0, nullptr);
    Draw_Top_Line_Bevel(buffer, Bevel4);
    Draw_Top_Line_Bevel(buffer, Bevel3);

    // Back to front, as the pictures are stacked.
    Draw_Picture(buffer, scratch, ball_, layout_.Ball_Shato_Image, true);
    Draw_Picture(buffer, scratch, left_top_, layout_.Left_Image_top, false);
    Draw_Picture(buffer, scratch, left_middle_, layout_.Left_Image_Middle, false);
    Draw_Picture(buffer, scratch, left_bottom_, layout_.Left_Image_bottom, false);
    Draw_Picture(buffer, scratch, right_top_, layout_.Right_Image_top, false);
    Draw_Picture(buffer, scratch, right_bottom_, layout_.Right_Image_bottom, false);
    Draw_Picture(buffer, scratch, bottom_, layout_.Bottom_Image, false);
    Draw_Picture(buffer, scratch, top_, layout_.Top_Image, false);
    Draw_Picture(buffer, scratch, ball_panel_, layout_.Ball_Hide_Panel_Image, false);

    // The title strip Panel1 with its lowered Panel2 and label, and the slogan over the bottom picture.
    RECT panel1{66, 490, 66 + 391, 490 + 25};
    DrawEdge(buffer, &panel1, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    RECT panel2{76, 494, 76 + 369, 494 + 17};
    DrawEdge(buffer, &panel2, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
    HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
    HGDIOBJ old_font = SelectObject(buffer, bold);
    Gradient_Text(buffer, "Frostvale  3D  ScreenSaver   Settings", 84, 496, {0, 0, 255}, {255, 0, 255});
    Gradient_Text(buffer, "Enjoy realistic 3D World Full of Wonders!  Bring more harmony to your life!",
                  layout_.glLabel_Slogan.Left, layout_.glLabel_Slogan.Top, {120, 170, 255}, {255, 120, 140});
    SelectObject(buffer, old_font);
    DeleteObject(bold);
    DeleteDC(scratch);
}

void Dialog_Skin::Paint_Panel(HDC dc) const {
    RECT area;
    GetClientRect(tv_panel_, &area);
    if (slide_.Pixels.empty()) {
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = slide_.Width;
    info.bmiHeader.biHeight = -slide_.Height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    // The 286 x 215 slide stretches over the whole panel.
    StretchDIBits(dc, 0, 0, area.right, area.bottom, 0, 0, slide_.Width, slide_.Height, slide_.Pixels.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK Dialog_Skin::Panel_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* skin = reinterpret_cast<Dialog_Skin*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (skin == nullptr)
        return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        skin->Paint_Panel(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wparam == Sshots_Changer_Timer)
            skin->Sshots_Changer_TimerTimer();
        return 0;
    case WM_MOUSEMOVE: {
        POINT at = Point_Of(lparam);
        MapWindowPoints(window, skin->window_, &at, 1);
        skin->FormMouseMove(at);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The panel drags the window, it never cancels.
        skin->hooks_.Start_Drag(skin->window_);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace skin::win32
