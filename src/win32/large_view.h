// The large view on Windows: a resizable top-level window with the plan and side views of the
// document side by side, drawn by the core at the window's size. The wheel zooms about the
// cursor, dragging pans, "Fit" frames the whole track or element, "Export..." writes both views
// as PNG or SVG; it follows every change of the document.
#pragma once

#include <windows.h>

#include "app/session.h"
#include "preview/viewport.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kLargeViewClass = L"RailkitLargeView";

class LargeViewWindow {
  public:
    LargeViewWindow(const app::Session& session, HWND owner);
    ~LargeViewWindow();
    LargeViewWindow(const LargeViewWindow&) = delete;
    LargeViewWindow& operator=(const LargeViewWindow&) = delete;

    // Shows the window (making it the first time) and brings it to the front.
    void Show();
    // The document changed: both views are drawn again at their current zoom.
    void DocumentChanged();
    // Both views frame the whole document.
    void Fit();
    // Zooms the view under client point (x, y) by factor about that point.
    void ZoomAt(int x, int y, double factor);
    // Writes both views to path (UTF-8, ".png" or ".svg"). True when written.
    bool ExportTo(const std::string& path);

    HWND Handle() const { return window_; }
    const preview::ViewPair& Views() const { return views_; }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    // The client rectangle of pane 0 (plan) or 1 (side).
    RECT Pane(int index) const;
    preview::Viewport& ViewOf(int index) { return index == 0 ? views_.Plan : views_.Side; }
    int PaneAt(int x) const;
    void Layout();
    void Export();

    const app::Session& session_;
    HWND owner_;
    HWND window_ = nullptr;
    HWND fit_ = nullptr;
    HWND export_ = nullptr;
    preview::ViewPair views_;
    // Until the user zooms or pans, a resize frames the whole document again.
    bool followsFit_ = true;
    int dragging_ = -1;  // the pane being dragged
    POINT last_{};
};

}  // namespace railkit::win32
