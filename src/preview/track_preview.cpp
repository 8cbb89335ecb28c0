#include "preview/track_preview.h"

#include <algorithm>

#include "preview/palette.h"

namespace railkit::preview {
namespace {

constexpr double kCentre = 110.0;
constexpr double kScale = 0.5;  // pixels per metre
constexpr int kSize = 220;
constexpr int kSideTop = 35;  // the side view's grid reaches 150 m above the ground line
constexpr int kGridStep = 5;
constexpr int kStride = 4;  // one line per four samples

Rgb Grid() { return kTrackPalette[kPaletteGrid]; }
Rgb Axis() { return kTrackPalette[kPaletteAxis]; }

void Line(DrawingSurface& s, double x1, double y1, double x2, double y2, Rgb colour) {
    s.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
           static_cast<float>(y2), colour);
}

void DrawPlanFrame(DrawingSurface& plan) {
    for (int v = 0; v <= kSize; v += kGridStep) {
        Line(plan, 0, v, kSize, v, Grid());
        Line(plan, v, 0, v, kSize, Grid());
    }
    Line(plan, kCentre, 0, kCentre, kSize, Axis());
    Line(plan, 0, kCentre, kSize, kCentre, Axis());
}

void DrawSideFrame(DrawingSurface& side) {
    for (int v = kSideTop; v <= kCentre; v += kGridStep) Line(side, 0, v, kSize, v, Grid());
    for (int v = 0; v <= kSize; v += kGridStep) Line(side, v, kSideTop, v, kCentre, Grid());
    Line(side, kCentre, kSideTop, kCentre, kCentre, Axis());
    Line(side, 0, kCentre, kSize, kCentre, Axis());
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

void DrawTrackPreview(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                      DrawingSurface& plan, DrawingSurface& side) {
    for (DrawingSurface* s : {&plan, &side}) {
        s->Clear(kBackground);
        s->SetLineWidth(1);
    }
    DrawPlanFrame(plan);
    DrawSideFrame(side);

    const std::vector<Vector3>& p = curve.CurvePoints;
    const std::int64_t last =
        std::min<std::int64_t>(curve.CurvePointLast, static_cast<std::int64_t>(p.size()) - 1);
    for (std::int64_t i = 0; i <= last - kStride; i += kStride) {
        const Vector3& a = p[static_cast<std::size_t>(i)];
        const Vector3& b = p[static_cast<std::size_t>(i + kStride)];
        const Rgb colour = SampleColour(track, curve, static_cast<std::size_t>(i));
        Line(plan, kScale * a.X + kCentre, kScale * a.Z + kCentre, kScale * b.X + kCentre,
             kScale * b.Z + kCentre, colour);
        Line(side, kScale * a.X + kCentre, kCentre - kScale * a.Y, kScale * b.X + kCentre,
             kCentre - kScale * b.Y, colour);
    }
}

}  // namespace railkit::preview
