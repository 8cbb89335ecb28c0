/*
 * Colours a ride by speed or vertical g and paints it over a view. ScaleFor fixes the value range
 * for the whole ride, PointColour turns a point's value into its share of that range, and
 * RampColour turns the share into a colour. The legend's bar uses the same ramp, so it matches the
 * track only when given the scale of the same analysis and colouring.
 */
#include "analysis/ride_colours.h"

#include <algorithm>
#include <cmath>

#include "analysis/pixel_text.h"
#include "analysis/ride_table.h"

namespace railkit::analysis {
namespace {

std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

preview::Rgb RampColour(double t) {
    // Tested before the clamp, which would let NaN through.
    if (!std::isfinite(t)) t = 0;
    t = std::clamp(t, 0.0, 1.0);
    // Four equal stretches: blue to cyan, to green, to yellow, to red.
    const double s = t * 4;
    if (s < 1) return {0, Channel(s), 255};
    if (s < 2) return {0, 255, Channel(2 - s)};
    if (s < 3) return {Channel(s - 2), 255, 0};
    return {255, Channel(4 - s), 0};
}

ColourScale ScaleFor(const RideAnalysis& a, RideColouring colouring) {
    ColourScale scale;
    if (colouring == RideColouring::Vertical) {
        scale.Low = a.Settings.MinVertical;
        scale.High = a.Settings.MaxVertical;
        scale.Name = "vertical (g)";
    } else {
        scale.Low = 0;
        scale.High = a.Summary.MaxSpeed > 0 ? a.Summary.MaxSpeed : 1;
        scale.Name = "speed (m/s)";
    }
    // Keeps PointColour's divisor above zero when the thresholds are equal or reversed.
    if (!(scale.High > scale.Low)) scale.High = scale.Low + 1;
    return scale;
}

preview::Rgb PointColour(const RidePoint& p, RideColouring colouring, const ColourScale& scale) {
    const double value = colouring == RideColouring::Vertical ? p.Vertical : p.Speed;
    return RampColour((value - scale.Low) / (scale.High - scale.Low));
}

void DrawColouredTrack(const RideAnalysis& a, RideColouring colouring, preview::ViewSide side,
                       bool element, const preview::Viewport& v, preview::DrawingSurface& surface) {
    if (colouring == RideColouring::None || a.Points.empty()) return;
    const ColourScale scale = ScaleFor(a, colouring);
    auto project = [&](const RidePoint& p) {
        // On the rail, where the view draws the track.
        double u = p.SpineX, w = p.SpineZ;
        // Screen y grows downwards, so height is negated; an element's side view has north, which
        // is -Z, to the right.
        if (side == preview::ViewSide::Side) {
            u = element ? -p.SpineZ : p.SpineX;
            w = -p.SpineY;
        }
        return std::make_pair(static_cast<float>(v.CentreX + v.Scale * u),
                              static_cast<float>(v.CentreY + v.Scale * w));
    };
    surface.SetLineWidth(2);
    auto last = project(a.Points.front());
    // Steps shorter than a pixel are merged into the next one.
    for (std::size_t i = 1; i < a.Points.size(); ++i) {
        const auto next = project(a.Points[i]);
        const float dx = next.first - last.first, dy = next.second - last.second;
        // last stays put on a skipped step, so short steps add up until they span a pixel; the
        // final point is drawn regardless, so the line reaches the end.
        if (dx * dx + dy * dy < 1.0f && i + 1 < a.Points.size()) continue;
        surface.Line(last.first, last.second, next.first, next.second,
                     PointColour(a.Points[i], colouring, scale));
        last = next;
    }
    surface.SetLineWidth(1);
}

void DrawColourLegend(const ColourScale& scale, float left, float top,
                      preview::DrawingSurface& surface) {
    constexpr int kWidth = 160;
    surface.FillRect(left - 4, top - 4, kWidth + 8, 36, {0, 0, 0});
    DrawText(surface, left, top, scale.Name, {220, 220, 220});
    for (int x = 0; x < kWidth; ++x) {
        surface.FillRect(left + static_cast<float>(x), top + 11, 1, 8,
                         RampColour(x / static_cast<double>(kWidth - 1)));
    }
    // A range of 0 to 20 is labelled in whole numbers, one of -1.5 to 5 with one decimal.
    const int decimals = scale.High - scale.Low >= 10 ? 0 : 1;
    const std::string low = FormatFixed(scale.Low, decimals);
    const std::string high = FormatFixed(scale.High, decimals);
    DrawText(surface, left, top + 21, low, {220, 220, 220});
    DrawText(surface, left + kWidth - static_cast<float>(TextWidth(high)), top + 21, high,
             {220, 220, 220});
}

}  // namespace railkit::analysis
