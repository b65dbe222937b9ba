// The settings window's skin: the outline-cut borderless window dressed with the skin pictures and a colour
// theme, the drag, the close pictures, the TV-out panel with its slide show and marquee bar, and the growing
// opening driven by the application's idle time.
//
// The skin hooks itself onto the form's window (a window subclass): it paints the background and the
// pictures, handles the mouse over them, and runs the opening steps from a message it posts to itself, so
// each step comes after everything already queued.
#pragma once

#include "dialog/skin/core/opening.h"
#include "dialog/skin/core/outline.h"
#include "dialog/skin/core/skin_layout.h"
#include "dialog/skin/core/skin_state.h"
#include "dialog/skin/win32/marquee_progress_bar.h"
#include "dialog/skin/win32/skin_resources.h"
#include "dialog/win32/adjustment_form.h"
#include "pictures/picture.h"
#include "win32_gdi/gdi_handles.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace dialog::skin::win32 {

struct SkinHooks {
    // random(n): a uniform integer 0..n-1. The default draws from a generator seeded by the system.
    std::function<int(int)> random;
    // Reseeds the generator behind Random (the default reseeds from the system).
    std::function<void()> reseed;
    // Starts the system's window move (release the capture, then SC_MOVE | HTCAPTION). Tests record it.
    std::function<void(HWND)> startDrag;
};

class DialogSkin {
  public:
    // Hooks onto the form's window. Call Create next (it runs the form-creation steps of the skin).
    DialogSkin(dialog::win32::AdjustmentForm& form, SkinHooks hooks = {});
    ~DialogSkin();
    DialogSkin(const DialogSkin&) = delete;
    DialogSkin& operator=(const DialogSkin&) = delete;

    // MeasureScreen, SkinBuild, the colour theme and one of the three opening set-ups.
    void Create();
    // The form's first show: the opening starts growing.
    void StartOpening();

    void MeasureScreen(HDC dc);
    void SkinBuild();
    void SkinSetRegions();
    void SkinLoadBitmaps();
    void SkinPlaceImages();
    void ApplyColourTheme();
    void OpeningStep();

    // Shows slide n in the TV-out panel.
    void ShowSlide(int n);
    void OnSlideTimer();

    // For tests and screenshots.
    const OpeningAnimation& Opening() const { return opening_; }
    const Outline& AppOutline() const { return appOutline_; }
    const Outline& TvOutline() const { return tvOutline_; }
    HWND MainTvOutPanel() const { return tvPanel_; }
    MarqueeProgressBar& MarqueeBar() { return *marquee_; }
    const SkinLayout& Layout() const { return layout_; }
    int SlideIndex() const { return slideIndex_; }
    bool ExitHover() const { return exit_.ExitHover(); }
    bool SlideTimerRunning() const { return slideTimer_; }
    Rgb BackgroundColour() const { return backgroundColour_; }
    Rgb BoxColour() const { return boxColour_; }
    // Paints the window as the skin shows it (background and pictures) into a device context.
    void Paint(HDC dc) const;

  private:
    static LRESULT CALLBACK FormSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR self);
    static LRESULT CALLBACK DragSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR self);
    void AttachDrag();
    static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool OnFormMessage(UINT message, LPARAM lparam, LRESULT& result);
    void OnMouseDown(POINT at, bool leftButton);
    void OnMouseMove(POINT at);
    void PaintPanel(HDC dc) const;
    // The slide as the panel shows it, copied to area (the panel's size).
    void DrawSlide(HDC dc, const RECT& area) const;
    void StretchSlide();
    void ForgetScreenPicture();
    void PaintBackdrop(HDC dc) const;
    void ForgetBackdrop();
    void FinishOpening();
    // The close pictures swap their stacking: repaint them.
    void RepaintExit();
    bool FormGone() const;

    dialog::win32::AdjustmentForm& form_;
    HWND window_;
    HINSTANCE instance_;
    SkinHooks hooks_;
    std::mt19937 random_;

    Outline appOutline_;
    Outline tvOutline_;
    SkinLayout layout_;
    // The images' own copies of the loaded pictures.
    SkinBitmap leftTop_, top_, leftMiddle_, leftBottom_, rightTop_, rightBottom_, bottom_, exitAtRest_,
        exitHover_, ballPanel_, ball_;
    Rgb backgroundColour_{};
    Rgb boxColour_{};
    ExitPicture exit_;
    mutable win32_gdi::BitmapHandle backdrop_;

    HWND tvPanel_ = nullptr;
    pictures::Picture slide_;
    win32_gdi::BitmapHandle screenPicture_; // slide_ stretched to the panel's size
    int slideIndex_ = 0;
    bool slideTimer_ = false;
    std::unique_ptr<MarqueeProgressBar> marquee_;

    ScreenMetrics screen_;
    OpeningAnimation opening_;
    std::vector<HWND> draggers_; // the windows that carry the drag
    UINT stepMessage_ = 0;
    bool lastDownValid_ = false;
    DWORD lastDownTime_ = 0;
    POINT lastDownAt_{-100, -100};
};

} // namespace dialog::skin::win32
