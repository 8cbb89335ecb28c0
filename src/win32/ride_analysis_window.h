// The Ride Analysis window on Windows: the graphs with a cursor that follows the mouse, the plan
// and side views with the cursor's point marked, the figures at the cursor, the summary, the hot
// spots (a click shows one) and the export. The application layer's RideViewModel holds all of
// it; this window forwards the mouse and sizes and draws what the model says.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ride_view.h"
#include "app/session.h"
#include "preview/raster_surface.h"
#include "win32/secondary_window.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kRideAnalysisClass = L"RailkitRideAnalysis";
// Posted by the analysis thread when a new analysis can be taken.
inline constexpr UINT kRideReadyMessage = WM_APP + 1;

class RideAnalysisWindow : public SecondaryWindow {
  public:
    RideAnalysisWindow(app::Session& session, app::Services& services, HWND owner);

    // Shows the window (making it the first time, inside the work area of the owner's screen)
    // and brings it to the front.
    void Show();
    // The document or the analysis settings changed (a tool, undo, open): starts the analysis
    // on the model's thread and redraws the views at once; the graph and the figures follow when
    // it is done. A closed window (hidden, kept for the next time) neither analyses nor draws:
    // it catches up when it is shown again.
    void DocumentChanged();
    // Waits for the analysis asked for last and shows it (tests; the window never waits).
    void FinishAnalysis();
    // The mouse at client point (x, y), as WM_MOUSEMOVE gives it.
    void MouseAt(int x, int y);
    // Picks hot-spot row as a click on the list does.
    void ClickHotSpot(int row);
    // Writes the graph or the points to path (UTF-8; .png, .svg, .csv). True when written.
    bool ExportTo(const std::string& path);

    HWND SummaryLabel() const { return summary_; }
    HWND FiguresLabel() const { return figures_; }
    HWND HotSpotList() const { return hotSpots_; }
    HWND SettingsButton() const { return settings_; }
    // Where the graph and the two views stand in the client area.
    RECT GraphRect() const;
    RECT ViewRect(int index) const;
    app::RideViewModel& Model() { return model_; }

  private:
    LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override;
    void Layout();
    void FillTexts();
    void CursorChanged();
    void ShowAnalysis();
    void ShowTitle();

    app::Session& session_;
    app::Services& services_;
    HWND summary_ = nullptr;
    HWND figures_ = nullptr;
    HWND caption_ = nullptr;
    HWND hotSpots_ = nullptr;
    HWND export_ = nullptr;
    HWND settings_ = nullptr;
    std::vector<std::string> shownSpots_;  // the rows the hot-spot list holds
    bool behind_ = true;                   // a change came while the window was hidden
    // The two views without the cursor's mark, kept until the document changes, so that a moved
    // cursor or a new analysis only marks them again.
    std::array<std::optional<preview::RasterSurface>, 2> plainViews_;
    std::array<preview::Viewport, 2> viewports_{};
    std::array<bool, 2> viewStale_{true, true};  // the kept view is of an older document
    app::RideViewModel model_;
};

}  // namespace railkit::win32
