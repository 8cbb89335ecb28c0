// The Ride Analysis window's state, without a toolkit: the analysis of the current document, its
// graph at the window's size, the cursor the mouse moves along distance, the figures at the
// cursor, the summary and hot-spot list, the cursor's mark on the plan and side views, and the
// exports. The Qt and Win32 windows only draw what this holds and forward the mouse.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ride_analysis.h"
#include "analysis/ride_colours.h"
#include "analysis/ride_graph.h"
#include "app/document.h"
#include "app/ride_worker.h"
#include "app/services.h"
#include "common/status.h"
#include "preview/drawing_surface.h"
#include "preview/viewport.h"

namespace railkit::app {

inline constexpr const char* kRideWindowTitle = "Ride Analysis";
inline constexpr const char* kRideExportCaption = "&Export...";
inline constexpr const char* kRideExportTitle = "Export Ride Analysis...";
inline constexpr const char* kRideExportFilter =
    "PNG Pictures (*.png)|*.png|SVG Drawings (*.svg)|*.svg|CSV Tables (*.csv)|*.csv";
inline constexpr const char* kRideNoDocument = "Open a track or an element to see how it rides.";
inline constexpr const char* kRideNoHotSpots = "No hot spots.";
inline constexpr const char* kRideHotSpotsCaption = "Hot spots (click one to show it):";
// Added to the window's title while the analysis of a change is still running.
inline constexpr const char* kRideAnalysing = " (analysing...)";
// The cross that marks the cursor's point on the plan and side views.
inline constexpr preview::Rgb kRideMarkColour{255, 0, 255};

// How the figures were made, for every place that shows them: the estimate (or the constant
// speed) with its settings and the step, "speed estimate (point mass; mu 0.03, ...), a point
// every 0.10 m".
std::string DescribeRide(const analysis::RideAnalysis& analysis);

// "Ride Analysis - Sample.nltrack", or the title alone without a document; with kRideAnalysing
// after it while analysing.
std::string RideWindowTitle(const Document& doc, bool analysing = false);

class RideViewModel {
  public:
    // ready is called on the analysis thread whenever a new analysis can be taken (Update); a
    // window passes a function that posts to its own thread. Without it the window polls.
    explicit RideViewModel(std::function<void()> ready = {});

    // The document changed (a tool, undo, redo, open, close): starts its analysis with the
    // current settings on the analysis thread and returns at once. The analysis shown stays
    // until Update takes the new one. Without a document the model is empty at once.
    void Refresh(const Document& doc);

    // Takes the newest finished analysis when there is one: true when the window has a new one
    // to show (this one, or one that Finish took since the last Update).
    bool Update();
    // Waits for the analysis asked for last and takes it (for an export, which must be current);
    // the next Update then tells the window to show it.
    void Finish();
    // True while an analysis asked for has not been taken.
    bool Pending() const { return worker_->Pending(); }
    // Waits until the analysis asked for last is done, without taking it.
    void WaitForAnalysis() const { worker_->Wait(); }

    // New settings, and the analysis of doc with them (as Refresh).
    void SetSettings(const analysis::RideSettings& settings, const Document& doc);
    const analysis::RideSettings& Settings() const { return settings_; }

    // The graph's size in pixels (the window's drawing area).
    void Resize(int width, int height);
    const analysis::RideGraphLayout& Layout() const { return layout_; }

    // The mouse at (x, y) of the graph: over a panel the cursor follows it along distance and
    // true is returned; elsewhere the cursor stays. Leave() takes the cursor away.
    bool HoverAt(double x, double y);
    void Leave() { cursor_.reset(); }

    // The cursor at the peak of hot spot row (of HotSpots()); false when there is no such row.
    bool ShowHotSpot(std::size_t row);

    // The cursor's distance, and the point nearest to it.
    std::optional<double> Cursor() const { return cursor_; }
    const analysis::RidePoint* CursorPoint() const;

    bool HasAnalysis() const { return !analysis_.Points.empty(); }
    const analysis::RideAnalysis& Analysis() const { return analysis_; }

    // "123.4 m: 18.20 m/s, vertical 2.31 g, lateral -0.20 g, longitudinal 0.05 g, roll 12.0 deg,
    // pitch -3.5 deg, radius 25.0 m" (radius "straight" on a straight); empty without a cursor.
    std::string CursorText() const;

    // The summary, one line each: how the speed was made, length, top speed, vertical and
    // lateral g, airtime; kRideNoDocument alone without a document.
    std::vector<std::string> SummaryLines() const;

    // One row per hot spot: "vertical above 5 g: 97.6 to 98.0 m, peak 6.32 g"; the list may be
    // empty (the window then shows kRideNoHotSpots).
    std::vector<std::string> HotSpotRows() const;

    // The graph with the cursor, at the size of Resize.
    void Draw(preview::DrawingSurface& surface) const;

    // The pixel where the cursor's rail point stands in one view of the document through viewport:
    // plan (east, south), side of a track (east, down), side of an element (north, down).
    std::optional<std::pair<double, double>> MarkOn(preview::ViewSide side,
                                                    const preview::Viewport& viewport) const;

    // Draws one view of doc fitted to width x height pixels, with the cursor's point marked by
    // a cross (kRideMarkColour) when there is a cursor.
    void DrawView(const Document& doc, preview::ViewSide side, int width, int height,
                  preview::DrawingSurface& surface) const;
    // The two halves of DrawView, so that a window keeps the view and only marks it again when
    // the cursor moves: the view without the mark (its viewport returned), and the mark over it.
    preview::Viewport DrawPlainView(const Document& doc, preview::ViewSide side, int width,
                                    int height, preview::DrawingSurface& surface) const;
    void DrawMark(preview::ViewSide side, const preview::Viewport& viewport,
                  preview::DrawingSurface& surface) const;

    // Writes the graph (".png", ".svg") at the window's size or the points (".csv") to path,
    // atomically, after waiting for the current analysis. Fails with a sentence for another
    // ending or without an analysis.
    common::Status Export(const std::string& path);

  private:
    void Show(analysis::RideAnalysis analysis);

    std::unique_ptr<RideWorker> worker_;
    bool unshown_ = false;  // Finish took an analysis that Update has not told of
    analysis::RideSettings settings_;
    analysis::RideAnalysis analysis_;
    analysis::RideGraphLayout layout_;
    std::optional<double> cursor_;
    std::int16_t kind_ = kNoDocument;
    int width_ = analysis::kGraphWidth;
    int height_ = analysis::kGraphHeight;
};

// The large view's track colours: plain (the segment kinds), by speed or by vertical g, with a
// legend; plain to start with.
inline constexpr const char* kTrackColourCaptions[3] = {
    "&Plain Track Colours", "Colour Track by &Speed", "Colour Track by &Vertical g"};

class TrackColours {
  public:
    // ready as for RideViewModel: called on the analysis thread when Update has a new analysis.
    explicit TrackColours(std::function<void()> ready = {});

    // A new colouring, and the analysis of doc it needs (started as Refresh does).
    void SetColouring(analysis::RideColouring colouring, const Document& doc);
    // The same with the estimate's settings too (one analysis for both).
    void SetColouring(analysis::RideColouring colouring, const analysis::RideSettings& settings,
                      const Document& doc);
    analysis::RideColouring Colouring() const { return colouring_; }
    // The settings of the estimate the colours show (the Ride Analysis window's).
    void SetSettings(const analysis::RideSettings& settings, const Document& doc);
    // The document changed: starts its analysis on the analysis thread (only while coloured);
    // the colours shown stay until Update takes the new one.
    void Refresh(const Document& doc);
    // Takes the newest finished analysis: true when the colours changed.
    bool Update();
    // Waits for the analysis asked for last and takes it.
    void Finish();
    bool Pending() const { return worker_->Pending(); }
    void WaitForAnalysis() const { worker_->Wait(); }
    // Over a view that DrawLargeView drew through viewport: the coloured track and, at the
    // view's bottom left, the legend with how the figures were made (the estimate and its
    // settings). Nothing while plain. While the analysis of a change is running the track is
    // left plain (the colours at hand belong to the document before it) and the label says so.
    void DrawOver(const Document& doc, preview::ViewSide side, const preview::Viewport& viewport,
                  preview::DrawingSurface& surface) const;

  private:
    std::unique_ptr<RideWorker> worker_;
    analysis::RideColouring colouring_ = analysis::RideColouring::None;
    analysis::RideSettings settings_;
    analysis::RideAnalysis analysis_;
};

// Asks for a file name (kRideExportTitle, kRideExportFilter) and exports to it; a failure is
// told in a message. True when written.
bool AskAndExportRide(Services& ask, OwnerHandle owner, RideViewModel& model);

}  // namespace railkit::app
