#include "app/ride_view.h"

#include <algorithm>
#include <cmath>

#include "analysis/pixel_text.h"
#include "analysis/ride_table.h"
#include "app/large_view.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "preview/png_encoder.h"
#include "preview/raster_surface.h"
#include "preview/svg_surface.h"

namespace railkit::app {
namespace {

using analysis::FormatFixed;

bool EndsWith(const std::string& text, const char* ending) {
    return common::EndsWithNoCase(text, ending);
}

double Threshold(const analysis::RideSettings& s, analysis::HotSpotKind kind) {
    switch (kind) {
        case analysis::HotSpotKind::HighVertical:
            return s.MaxVertical;
        case analysis::HotSpotKind::LowVertical:
            return s.MinVertical;
        case analysis::HotSpotKind::Lateral:
            return s.MaxLateral;
    }
    return 0;
}

// text broken at blanks into lines of at most width characters (a longer word stands alone).
std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        const std::string word = text.substr(at, blank == std::string::npos ? blank : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::string DescribeRide(const analysis::RideAnalysis& analysis) {
    return analysis::DescribeSettings(analysis) + ", a point every " +
           analysis::FormatFixed(analysis.Settings.Step, 2) + " m";
}

std::string RideWindowTitle(const Document& doc, bool analysing) {
    if (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument) {
        return kRideWindowTitle;
    }
    return std::string(kRideWindowTitle) + " - " + DocumentFileName(doc.DocumentPath) +
           (analysing ? kRideAnalysing : "");
}

RideViewModel::RideViewModel(std::function<void()> ready)
    : worker_(std::make_unique<RideWorker>(std::move(ready))) {}

void RideViewModel::Refresh(const Document& doc) {
    kind_ = doc.DocumentKind;
    if (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument) {
        // Nothing to wait for: the empty analysis at once, and none still coming.
        worker_->Drop();
        analysis::RideAnalysis empty;
        empty.Settings = settings_;
        Show(std::move(empty));
        return;
    }
    worker_->Request(doc, settings_);
}

bool RideViewModel::Update() {
    std::optional<analysis::RideAnalysis> ready = worker_->Take();
    if (ready) Show(std::move(*ready));
    const bool fresh = ready.has_value() || unshown_;
    unshown_ = false;
    return fresh;
}

void RideViewModel::Finish() {
    std::optional<analysis::RideAnalysis> ready = worker_->Finish();
    if (!ready) return;
    Show(std::move(*ready));
    unshown_ = true;
}

void RideViewModel::Show(analysis::RideAnalysis analysis) {
    std::swap(analysis_, analysis);
    worker_->Recycle(std::move(analysis));
    layout_ = analysis::LayoutRideGraph(analysis_, width_, height_);
    // The cursor keeps its distance while the track still reaches it.
    if (cursor_ && (analysis_.Points.empty() || *cursor_ > analysis_.Summary.Length)) {
        cursor_.reset();
    }
}

void RideViewModel::SetSettings(const analysis::RideSettings& settings, const Document& doc) {
    settings_ = settings;
    Refresh(doc);
}

void RideViewModel::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    layout_ = analysis::LayoutRideGraph(analysis_, width_, height_);
}

bool RideViewModel::HoverAt(double x, double y) {
    if (analysis_.Points.empty()) return false;
    for (const analysis::GraphRect& r : layout_.Panels) {
        if (x >= r.Left && x < r.Left + r.Width && y >= r.Top && y < r.Top + r.Height) {
            cursor_ = analysis::GraphDistance(layout_, x);
            return true;
        }
    }
    return false;
}

bool RideViewModel::ShowHotSpot(std::size_t row) {
    const auto& spots = analysis_.Summary.HotSpots;
    if (row >= spots.size()) return false;
    const analysis::HotSpot& spot = spots[row];
    // The peak's point within the stretch.
    const auto& points = analysis_.Points;
    double at = 0.5 * (spot.From + spot.To);
    for (const analysis::RidePoint& p : points) {
        if (p.Distance < spot.From || p.Distance > spot.To) continue;
        const double v = spot.Kind == analysis::HotSpotKind::Lateral ? p.Lateral : p.Vertical;
        if (v == spot.Peak) {
            at = p.Distance;
            break;
        }
    }
    cursor_ = at;
    return true;
}

const analysis::RidePoint* RideViewModel::CursorPoint() const {
    const auto& points = analysis_.Points;
    if (!cursor_ || points.empty()) return nullptr;
    const auto after =
        std::lower_bound(points.begin(), points.end(), *cursor_,
                         [](const analysis::RidePoint& p, double d) { return p.Distance < d; });
    if (after == points.begin()) return &points.front();
    if (after == points.end()) return &points.back();
    const auto before = after - 1;
    return (*cursor_ - before->Distance) <= (after->Distance - *cursor_) ? &*before : &*after;
}

std::string RideViewModel::CursorText() const {
    const analysis::RidePoint* p = CursorPoint();
    if (!p) return "";
    return FormatFixed(p->Distance, 1) + " m: " + FormatFixed(p->Speed, 2) + " m/s, vertical " +
           FormatFixed(p->Vertical, 2) + " g, lateral " + FormatFixed(p->Lateral, 2) +
           " g, longitudinal " + FormatFixed(p->Longitudinal, 2) + " g, roll " +
           FormatFixed(p->RollDeg, 1) + " deg, pitch " + FormatFixed(p->PitchDeg, 1) +
           " deg, radius " +
           (std::isfinite(p->Radius) ? FormatFixed(p->Radius, 1) + " m" : std::string("straight"));
}

std::vector<std::string> RideViewModel::SummaryLines() const {
    if (kind_ != kTrackDocument && kind_ != kElementDocument) return {kRideNoDocument};
    std::vector<std::string> lines;
    if (analysis_.Points.empty()) return lines;
    const analysis::RideSummary& m = analysis_.Summary;
    lines.insert(
        lines.end(),
        {DescribeRide(analysis_), "Length " + FormatFixed(m.Length, 1) + " m",
         "Top speed " + FormatFixed(m.MaxSpeed, 2) + " m/s (" + FormatFixed(m.MaxSpeed * 3.6, 1) +
             " km/h) at " + FormatFixed(m.MaxSpeedAt, 1) + " m",
         "Vertical " + FormatFixed(m.MaxVertical, 2) + " g highest, " +
             FormatFixed(m.MinVertical, 2) + " g lowest",
         "Lateral " + FormatFixed(m.MaxLateral, 2) + " g highest (either side)",
         "Airtime " + FormatFixed(m.Airtime, 2) + " s below 0 g"});
    if (m.StalledAt) {
        lines.push_back("Stalls at " + FormatFixed(*m.StalledAt, 1) +
                        " m: the estimate runs out of speed there");
    }
    return lines;
}

std::vector<std::string> RideViewModel::HotSpotRows() const {
    std::vector<std::string> rows;
    for (const analysis::HotSpot& h : analysis_.Summary.HotSpots) {
        rows.push_back(std::string(analysis::HotSpotWords(h.Kind)) + " " +
                       FormatFixed(Threshold(analysis_.Settings, h.Kind), 2) +
                       " g: " + FormatFixed(h.From, 1) + " to " + FormatFixed(h.To, 1) +
                       " m, peak " + FormatFixed(h.Peak, 2) + " g");
    }
    return rows;
}

void RideViewModel::Draw(preview::DrawingSurface& surface) const {
    analysis::DrawRideGraph(analysis_, layout_, surface, cursor_);
}

std::optional<std::pair<double, double>> RideViewModel::MarkOn(preview::ViewSide side,
                                                               const preview::Viewport& v) const {
    const analysis::RidePoint* p = CursorPoint();
    if (!p) return std::nullopt;
    // On the rail, where the views draw the track.
    double u = p->SpineX, w = p->SpineZ;
    if (side == preview::ViewSide::Side) {
        u = kind_ == kElementDocument ? -p->SpineZ : p->SpineX;
        w = -p->SpineY;
    }
    return std::make_pair(v.CentreX + v.Scale * u, v.CentreY + v.Scale * w);
}

void RideViewModel::DrawView(const Document& doc, preview::ViewSide side, int width, int height,
                             preview::DrawingSurface& surface) const {
    DrawMark(side, DrawPlainView(doc, side, width, height, surface), surface);
}

preview::Viewport RideViewModel::DrawPlainView(const Document& doc, preview::ViewSide side,
                                               int width, int height,
                                               preview::DrawingSurface& surface) const {
    const preview::ViewPair views = FitLargeView(doc, width, height);
    const preview::Viewport& v = side == preview::ViewSide::Plan ? views.Plan : views.Side;
    DrawLargeView(doc, side, v, surface);
    return v;
}

void RideViewModel::DrawMark(preview::ViewSide side, const preview::Viewport& v,
                             preview::DrawingSurface& surface) const {
    const auto mark = MarkOn(side, v);
    if (!mark) return;
    const float x = static_cast<float>(mark->first), y = static_cast<float>(mark->second);
    surface.SetLineWidth(2);
    surface.Line(x - 6, y, x + 6, y, kRideMarkColour);
    surface.Line(x, y - 6, x, y + 6, kRideMarkColour);
    surface.SetLineWidth(1);
}

common::Status RideViewModel::Export(const std::string& path) {
    Finish();
    if (analysis_.Points.empty()) {
        return common::Status::Failure("There is no ride to export: open a track or an element.");
    }
    if (EndsWith(path, ".csv")) return common::WriteFileAtomic(path, analysis::RideCsv(analysis_));
    if (EndsWith(path, ".svg")) {
        return common::WriteFileAtomic(path, analysis::RideGraphSvg(analysis_, width_, height_));
    }
    if (EndsWith(path, ".png")) {
        const std::vector<std::uint8_t> png = analysis::RideGraphPng(analysis_, width_, height_);
        if (png.empty()) return common::Status::Failure("The picture could not be encoded.");
        return common::WriteFileAtomic(path, png);
    }
    return common::Status::Failure("The file name must end in .png, .svg or .csv.");
}

TrackColours::TrackColours(std::function<void()> ready)
    : worker_(std::make_unique<RideWorker>(std::move(ready))) {}

void TrackColours::SetColouring(analysis::RideColouring colouring, const Document& doc) {
    colouring_ = colouring;
    Refresh(doc);
}

void TrackColours::SetColouring(analysis::RideColouring colouring,
                                const analysis::RideSettings& settings, const Document& doc) {
    colouring_ = colouring;
    settings_ = settings;
    Refresh(doc);
}

void TrackColours::SetSettings(const analysis::RideSettings& settings, const Document& doc) {
    settings_ = settings;
    Refresh(doc);
}

void TrackColours::Refresh(const Document& doc) {
    if (colouring_ == analysis::RideColouring::None ||
        (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument)) {
        // Plain, or nothing to colour: no analysis, and none still coming.
        worker_->Drop();
        analysis_ = analysis::RideAnalysis{};
        return;
    }
    worker_->Request(doc, settings_);
}

bool TrackColours::Update() {
    std::optional<analysis::RideAnalysis> ready = worker_->Take();
    if (!ready) return false;
    std::swap(analysis_, *ready);
    worker_->Recycle(std::move(*ready));
    return true;
}

void TrackColours::Finish() {
    std::optional<analysis::RideAnalysis> ready = worker_->Finish();
    if (!ready) return;
    std::swap(analysis_, *ready);
    worker_->Recycle(std::move(*ready));
}

void TrackColours::DrawOver(const Document& doc, preview::ViewSide side,
                            const preview::Viewport& viewport,
                            preview::DrawingSurface& surface) const {
    if (colouring_ == analysis::RideColouring::None || analysis_.Points.empty()) return;
    const bool stale = Pending();
    if (!stale) {
        analysis::DrawColouredTrack(analysis_, colouring_, side,
                                    doc.DocumentKind == kElementDocument, viewport, surface);
    }
    const float top = static_cast<float>(viewport.Height - 40);
    analysis::DrawColourLegend(analysis::ScaleFor(analysis_, colouring_), 10, top, surface);
    // How the figures were made, above the legend, in as many lines as the view's width needs.
    const std::vector<std::string> lines = WrapText(
        DescribeRide(analysis_), std::max(20, (viewport.Width - 20) / analysis::kGlyphAdvance));
    float y = top - 14 - 10 * static_cast<float>(lines.size() - 1);
    for (const std::string& line : lines) {
        surface.FillRect(6, y - 2, static_cast<float>(analysis::TextWidth(line) + 8), 12,
                         {0, 0, 0});
        analysis::DrawText(surface, 10, y, line, {220, 220, 220});
        y += 10;
    }
}

bool AskAndExportRide(Services& ask, OwnerHandle owner, RideViewModel& model) {
    const auto request = AskExportName(ask, owner, kRideExportTitle, kRideExportFilter, "png");
    if (!request) return false;
    const common::Status written = model.Export(request->FileName);
    if (!written) TellExportFailure(ask, owner, kRideExportTitle, written.Message);
    return written.Ok;
}

}  // namespace railkit::app
