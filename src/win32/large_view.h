// The large view on Windows: a resizable top-level window with the plan and side views of the
// document side by side, drawn by the core at the window's size. The application layer's
// LargeViewModel keeps the zoom, the panning and whether each pane still follows the fit; the
// window forwards the wheel, drags, sizes and keys to it and draws what it says.
#pragma once

#include <windows.h>

#include "app/large_view.h"
#include "app/ride_view.h"
#include "app/session.h"
#include "preview/viewport.h"
#include "win32/secondary_window.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kLargeViewClass = L"RailkitLargeView";
// Posted by the analysis thread when the track's colours can be taken.
inline constexpr UINT kColoursReadyMessage = WM_APP + 2;

class LargeViewWindow : public SecondaryWindow {
  public:
    // services asks for the export's file name and tells of a failed export.
    LargeViewWindow(const app::Session& session, app::Services& services, HWND owner);

    // Shows the window (making it the first time, inside the work area of the owner's screen)
    // and brings it to the front.
    void Show();
    // The document changed: the panes that follow the fit frame it anew, the others keep their
    // zoom; the title names the file.
    void DocumentChanged();
    // Both views frame the whole document.
    void Fit();
    // Both views show point (metres) in their middle, close enough to see it.
    void ShowPlace(const Vector3& point);
    // Zooms the view under client point (x, y) by factor about that point.
    void ZoomAt(int x, int y, double factor);
    // Writes both views to path (UTF-8, ".png" or ".svg"). True when written.
    bool ExportTo(const std::string& path);
    // Takes a key meant for the window or one of its buttons before it is dispatched (Tab,
    // Enter, Escape, Alt+F, Alt+E, "+", "-", "0" and the arrows); true when it was taken.
    bool TranslateKey(const MSG& message);

    preview::ViewPair Views() const { return model_.Views(); }
    const app::LargeViewModel& Model() const { return model_; }
    // Colours the track plain (0), by speed (1) or by vertical g (2), with a legend.
    void SetColouring(int choice);
    const app::TrackColours& Colours() const { return colours_; }
    // Waits for the colours' analysis and draws them (tests; the window itself never waits).
    void FinishColours();

  private:
    LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override;
    // The client rectangle of pane 0 (plan) or 1 (side).
    RECT Pane(int index) const;
    int PaneAt(int x) const;
    void Layout();
    void Export();
    // Acts on what the model answered to a key.
    void Reply(app::LargeViewReply reply);

    const app::Session& session_;
    app::Services& services_;
    HWND fit_ = nullptr;
    HWND export_ = nullptr;
    app::LargeViewModel model_;
    app::TrackColours colours_;
};

}  // namespace railkit::win32
