#include "preview/track_preview.h"

#include <algorithm>
#include <cmath>

#include "preview/palette.h"
#include "preview/viewport.h"

namespace railkit::preview {
namespace {

constexpr double kSideHeight = 150.0;  // metres of the side view's grid above the ground line
constexpr int kStride = 4;             // one line per four samples

Rgb Grid() { return kTrackPalette[kPaletteGrid]; }
Rgb Axis() { return kTrackPalette[kPaletteAxis]; }

void Line(DrawingSurface& s, double x1, double y1, double x2, double y2, Rgb colour) {
    s.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
           static_cast<float>(y2), colour);
}

// True when the grid of v can be drawn: lines at least a pixel apart, a finite mapping.
bool HasGrid(const Viewport& v) {
    return v.GridStep >= 1.0 && std::isfinite(v.GridStep) && std::isfinite(v.CentreX) &&
           std::isfinite(v.CentreY) && std::isfinite(v.Scale);
}

// The first grid line at or after from on the grid through origin with step; lines stand at
// origin + k * step.
double FirstLine(double origin, double step, double from) {
    return origin + std::ceil((from - origin) / step) * step;
}

// The most grid lines across extent pixels (a bound for the loops whatever the rounding).
std::int64_t MaxLines(double extent, double step) {
    return static_cast<std::int64_t>(std::max(extent, 0.0) / step) + 2;
}

void DrawPlanFrame(DrawingSurface& plan, const Viewport& v) {
    const double width = v.Width, height = v.Height;
    if (HasGrid(v)) {
        // Rows and columns alternate, as the small preview has always drawn them.
        const double firstX = FirstLine(v.CentreX, v.GridStep, 0.0);
        const double firstY = FirstLine(v.CentreY, v.GridStep, 0.0);
        const std::int64_t lines =
            std::max(MaxLines(width, v.GridStep), MaxLines(height, v.GridStep));
        for (std::int64_t k = 0; k < lines; ++k) {
            const double x = firstX + static_cast<double>(k) * v.GridStep;
            const double y = firstY + static_cast<double>(k) * v.GridStep;
            if (x > width && y > height) break;
            if (y <= height) Line(plan, 0, y, width, y, Grid());
            if (x <= width) Line(plan, x, 0, x, height, Grid());
        }
    }
    Line(plan, v.CentreX, 0, v.CentreX, height, Axis());
    Line(plan, 0, v.CentreY, width, v.CentreY, Axis());
}

void DrawSideFrame(DrawingSurface& side, const Viewport& v) {
    const double width = v.Width, height = v.Height;
    const double ground = v.CentreY;
    double top = ground - kSideHeight * v.Scale;
    if (HasGrid(v)) {
        // The highest row on the grid through the ground line; rows are drawn on the surface
        // only.
        top = ground - std::floor((ground - top) / v.GridStep) * v.GridStep;
        const double firstY = std::max(top, FirstLine(ground, v.GridStep, 0.0));
        const double bottom = std::min(ground, height);
        for (std::int64_t k = 0, n = MaxLines(height, v.GridStep); k < n; ++k) {
            const double y = firstY + static_cast<double>(k) * v.GridStep;
            if (y > bottom) break;
            Line(side, 0, y, width, y, Grid());
        }
        const double firstX = FirstLine(v.CentreX, v.GridStep, 0.0);
        for (std::int64_t k = 0, n = MaxLines(width, v.GridStep); k < n; ++k) {
            const double x = firstX + static_cast<double>(k) * v.GridStep;
            if (x > width) break;
            Line(side, x, top, x, ground, Grid());
        }
    }
    Line(side, v.CentreX, top, v.CentreX, ground, Axis());
    Line(side, 0, ground, width, ground, Axis());
}

// The colour of the segment a sample was taken from; a sample whose segment the record does not
// hold is drawn as normal track.
Rgb SampleColour(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                 std::size_t sample) {
    if (sample >= curve.CurvePointSegment.size()) return kTrackPalette[0];
    const std::int32_t segment = curve.CurvePointSegment[sample];
    if (segment < 0 || segment >= track.SegmentCount ||
        static_cast<std::size_t>(segment) >= track.Segments.size()) {
        return kTrackPalette[0];
    }
    return TrackSegmentColour(track.Segments[static_cast<std::size_t>(segment)].SegType);
}

}  // namespace

void DrawTrackView(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                   ViewSide view, const Viewport& viewport, DrawingSurface& surface) {
    surface.Clear(kBackground);
    surface.SetLineWidth(1);
    if (view == ViewSide::Plan) {
        DrawPlanFrame(surface, viewport);
    } else {
        DrawSideFrame(surface, viewport);
    }

    const double s = viewport.Scale, cx = viewport.CentreX, cy = viewport.CentreY;
    const std::vector<Vector3>& p = curve.CurvePoints;
    const std::int64_t last =
        std::min<std::int64_t>(curve.CurvePointLast, static_cast<std::int64_t>(p.size()) - 1);
    for (std::int64_t i = 0; i <= last - kStride; i += kStride) {
        const Vector3& a = p[static_cast<std::size_t>(i)];
        const Vector3& b = p[static_cast<std::size_t>(i + kStride)];
        const Rgb colour = SampleColour(track, curve, static_cast<std::size_t>(i));
        if (view == ViewSide::Plan) {
            Line(surface, s * a.X + cx, s * a.Z + cy, s * b.X + cx, s * b.Z + cy, colour);
        } else {
            Line(surface, s * a.X + cx, cy - s * a.Y, s * b.X + cx, cy - s * b.Y, colour);
        }
    }
}

void DrawTrackPreview(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                      DrawingSurface& plan, DrawingSurface& side) {
    const Viewport viewport = TrackPreviewViewport();
    DrawTrackView(track, curve, ViewSide::Plan, viewport, plan);
    DrawTrackView(track, curve, ViewSide::Side, viewport, side);
}

}  // namespace railkit::preview
