// The Ride Analysis window on Windows: the graphs with a cursor that follows the mouse, the plan
// and side views with the cursor's point marked, the figures at the cursor, the summary, the hot
// spots (a click shows one) and the export. The application layer's RideViewModel holds all of
// it; this window forwards the mouse and sizes and draws what the model says.
#pragma once

#include <windows.h>

#include <string>

#include "app/ride_view.h"
#include "app/session.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kRideAnalysisClass = L"RailkitRideAnalysis";

class RideAnalysisWindow {
  public:
    RideAnalysisWindow(const app::Session& session, app::Services& services, HWND owner);
    ~RideAnalysisWindow();
    RideAnalysisWindow(const RideAnalysisWindow&) = delete;
    RideAnalysisWindow& operator=(const RideAnalysisWindow&) = delete;

    // Shows the window (making it the first time) and brings it to the front.
    void Show();
    // The document changed (a tool, undo, open): analyses it again and redraws.
    void DocumentChanged();
    // The mouse at client point (x, y), as WM_MOUSEMOVE gives it.
    void MouseAt(int x, int y);
    // Picks hot-spot row as a click on the list does.
    void ClickHotSpot(int row);
    // Writes the graph or the points to path (UTF-8; .png, .svg, .csv). True when written.
    bool ExportTo(const std::string& path);

    HWND Handle() const { return window_; }
    HWND SummaryLabel() const { return summary_; }
    HWND FiguresLabel() const { return figures_; }
    HWND HotSpotList() const { return hotSpots_; }
    // Where the graph and the two views stand in the client area.
    RECT GraphRect() const;
    RECT ViewRect(int index) const;
    app::RideViewModel& Model() { return model_; }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void Layout();
    void FillTexts();
    void CursorChanged();

    const app::Session& session_;
    app::Services& services_;
    HWND owner_;
    HWND window_ = nullptr;
    HWND summary_ = nullptr;
    HWND figures_ = nullptr;
    HWND caption_ = nullptr;
    HWND hotSpots_ = nullptr;
    HWND export_ = nullptr;
    app::RideViewModel model_;
};

}  // namespace railkit::win32
