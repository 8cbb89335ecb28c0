// The graph picture: layout, ticks, bands, thresholds and curves.
#include "analysis/ride_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/pixel_text.h"
#include "analysis/ride_table.h"
#include "preview/palette.h"
#include "preview/png_encoder.h"
#include "preview/raster_surface.h"
#include "preview/svg_surface.h"

namespace railkit::analysis {
namespace {

using preview::Rgb;

constexpr Rgb kPlotBackground{0, 0, 0};
constexpr Rgb kGrid{45, 45, 50};
constexpr Rgb kAxis{150, 150, 150};
constexpr Rgb kZero{95, 95, 100};
constexpr Rgb kCursor{255, 255, 255};

// The left margin holds the value labels, which end 7 pixels short of the plot.
constexpr int kMarginLeft = 58;
constexpr int kMarginRight = 14;
constexpr int kMarginTop = 22;     // the title line
constexpr int kMarginBottom = 34;  // distance ticks and the axis name
constexpr int kPanelGap = 12;

// Indexed by panel, in the same order as the low and high arrays of LayoutRideGraph.
const char* const kPanelNames[3] = {"speed (m/s)", "vertical (g)", "lateral (g)"};
// Indexed by segment kind; kind 0 has no band and so no name.
const char* const kKindNames[5] = {"", "station", "lift", "transport", "brake"};

// A step of 1, 2 or 5 times a power of ten giving about count intervals over range.
double NiceStep(double range, double count) {
    // The negated test also catches NaN. A usable step must come back here, because callers divide
    // by it.
    if (!(range > 0) || !std::isfinite(range)) return 1;
    const double raw = range / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // norm lies from 1 up to 10, and the cuts pick the nearest round factor. A range of 6.5 over 4
    // intervals gives raw 1.625, magnitude 1 and a step of 2; a norm of 8 moves up to the next
    // power of ten.
    const double factor = norm < 1.5 ? 1 : norm < 3.5 ? 2 : norm < 7.5 ? 5 : 10;
    return factor * magnitude;
}

// A tick label with as many decimals as the step needs.
std::string TickLabel(double value, double step) {
    int decimals = 0;
    // A step of 0.5 gives ceil(0.30) = 1 decimal and 0.01 gives 2. The 1e-9 stops a logarithm that
    // lands a hair above a whole number from adding a decimal.
    if (step < 1) decimals = std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    if (std::abs(value) < step * 1e-6) value = 0;  // no "-0"
    return FormatFixed(value, decimals);
}

// Integer arithmetic, truncating: 255 at 22 percent becomes 56. For percentages of 0 to 100 the
// result fits a byte.
Rgb Dim(Rgb c, int percent) {
    return {static_cast<std::uint8_t>(c.R * percent / 100),
            static_cast<std::uint8_t>(c.G * percent / 100),
            static_cast<std::uint8_t>(c.B * percent / 100)};
}

double Value(const RidePoint& p, int panel) {
    switch (panel) {
        case kSpeedPanel:
            return p.Speed;
        case kVerticalPanel:
            return p.Vertical;
        default:
            return p.Lateral;
    }
}

void DashedLine(preview::DrawingSurface& s, float x1, float x2, float y, Rgb colour) {
    // Dashes of 5 pixels with gaps of 5; the last one is cut off at x2.
    for (float x = x1; x <= x2; x += 10) s.Line(x, y, std::min(x + 5, x2), y, colour);
}

}  // namespace

// Fixes all the geometry and scales before anything is drawn, so that drawing and the conversions
// between pixels and values agree. Sizes below 200 by 150 are raised, which leaves each panel at
// least 128 pixels wide and 23 high.
RideGraphLayout LayoutRideGraph(const RideAnalysis& analysis, int width, int height) {
    RideGraphLayout l;
    l.Width = std::max(width, 200);
    l.Height = std::max(height, 150);
    const auto& points = analysis.Points;
    l.DistanceFrom = 0;
    // The lower bound keeps GraphX from dividing by zero when there is a single point at distance
    // 0.
    l.DistanceTo = points.empty() ? 1 : std::max(points.back().Distance, 1e-3);

    const int plotWidth = l.Width - kMarginLeft - kMarginRight;
    const int plotsHeight = l.Height - kMarginTop - kMarginBottom - 2 * kPanelGap;
    // Integer division: up to 2 pixels may be left over below the last panel.
    const int panelHeight = plotsHeight / 3;
    for (int p = 0; p < 3; ++p) {
        l.Panels[static_cast<std::size_t>(p)] = {
            kMarginLeft, kMarginTop + p * (panelHeight + kPanelGap), plotWidth, panelHeight};
    }

    // Each panel's range: its values, the thresholds of the g panels, and 0; the g panels
    // reach at most kGraphMargin g beyond their thresholds, so that a spike (a kink, a jump of
    // the banking) leaves the rest readable: it runs off the panel's edge.
    const RideSettings& s = analysis.Settings;
    // Starting ranges, in the order speed, vertical, lateral. Points can only widen them, so a
    // quiet ride still shows its thresholds.
    std::array<double, 3> low{0, std::min(0.0, s.MinVertical), -s.MaxLateral};
    std::array<double, 3> high{1, std::max(1.0, s.MaxVertical), s.MaxLateral};
    const std::array<double, 3> lowest{0, low[1] - kGraphMargin, low[2] - kGraphMargin};
    // Speed has no upper cap: its curve always fits the panel.
    const std::array<double, 3> highest{std::numeric_limits<double>::infinity(),
                                        high[1] + kGraphMargin, high[2] + kGraphMargin};
    for (const RidePoint& p : points) {
        for (std::size_t k = 0; k < 3; ++k) {
            const double v = Value(p, static_cast<int>(k));
            // One infinite or NaN value would otherwise spoil the range of the whole panel.
            if (!std::isfinite(v)) continue;
            // The value is held at the cap before it is compared, so a spike widens the range no
            // further than the margin.
            low[k] = std::min(low[k], std::max(v, lowest[k]));
            high[k] = std::max(high[k], std::min(v, highest[k]));
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        // About one interval per 28 pixels of height: a panel of 106 pixels asks for 3.8.
        const double ticks = std::clamp(panelHeight / 28.0, 2.0, 6.0);
        const double step = NiceStep(high[k] - low[k], ticks);
        l.TickStep[k] = step;
        // Both ends move outwards to multiples of the step, so grid lines fall on the panel's
        // edges. Values from -1.5 to 5 with a step of 2 give a panel from -2 to 6, which
        // DrawRideGraph divides into 4 intervals.
        l.Low[k] = std::floor(low[k] / step) * step;
        l.High[k] = std::ceil(high[k] / step) * step;
        if (l.High[k] <= l.Low[k]) l.High[k] = l.Low[k] + step;
    }
    l.DistanceTick =
        NiceStep(l.DistanceTo - l.DistanceFrom, std::clamp(plotWidth / 90.0, 2.0, 12.0));
    return l;
}

// All three panels share Left and Width, so the first one serves for each. Width - 1 puts
// DistanceTo on the last pixel column rather than one past it.
double GraphX(const RideGraphLayout& l, double distance) {
    const GraphRect& r = l.Panels[0];
    return r.Left + (distance - l.DistanceFrom) / (l.DistanceTo - l.DistanceFrom) * (r.Width - 1);
}

// The inverse of GraphX, except that positions outside the plot are held at its ends.
double GraphDistance(const RideGraphLayout& l, double x) {
    const GraphRect& r = l.Panels[0];
    const double t = std::clamp((x - r.Left) / std::max(r.Width - 1, 1), 0.0, 1.0);
    return l.DistanceFrom + t * (l.DistanceTo - l.DistanceFrom);
}

// High maps to the top row and Low to the bottom one. Values outside the range land outside the
// panel, so the curve clamps the result itself.
double GraphY(const RideGraphLayout& l, GraphPanel panel, double value) {
    const auto k = static_cast<std::size_t>(panel);
    const GraphRect& r = l.Panels[k];
    return r.Top + (l.High[k] - value) / (l.High[k] - l.Low[k]) * (r.Height - 1);
}

// Paints in layers: background, bands, grid, thresholds, curve, then frame, each over the ones
// before, so the order matters. The layout must come from the same analysis, since its ranges and
// ticks were computed from those points and thresholds.
void DrawRideGraph(const RideAnalysis& analysis, const RideGraphLayout& l,
                   preview::DrawingSurface& s, std::optional<double> cursor) {
    const auto& points = analysis.Points;
    s.Clear(kGraphBackground);
    s.SetLineWidth(1);
    DrawText(s, static_cast<float>(kMarginLeft), 7, DescribeSettings(analysis), kGraphText);

    // Which segment kinds appear, for the legend at the bottom left.
    std::array<bool, 5> kinds{};

    for (int k = 0; k < 3; ++k) {
        const auto panel = static_cast<GraphPanel>(k);
        const GraphRect& r = l.Panels[static_cast<std::size_t>(k)];
        const float left = static_cast<float>(r.Left);
        const float right = static_cast<float>(r.Left + r.Width - 1);
        const float top = static_cast<float>(r.Top);
        const float bottom = static_cast<float>(r.Top + r.Height - 1);
        s.FillRect(left, top, static_cast<float>(r.Width), static_cast<float>(r.Height),
                   kPlotBackground);

        // Bands: one rectangle per run of points on a station, lift, transport or brake.
        std::size_t i = 0;
        while (i < points.size()) {
            const std::int32_t kind = points[i].Kind;
            std::size_t j = i;
            while (j + 1 < points.size() && points[j + 1].Kind == kind) ++j;
            // The check also keeps the index into kinds within its five entries.
            if (kind >= 1 && kind <= 4) {
                kinds[static_cast<std::size_t>(kind)] = true;
                const double x1 = GraphX(l, points[i].Distance);
                // A band runs on to the first point of the next run, so neighbouring bands meet
                // without a gap; the last run ends at its own last point.
                const double x2 =
                    GraphX(l, j + 1 < points.size() ? points[j + 1].Distance : points[j].Distance);
                // At least one pixel wide, so that a very short segment still shows.
                s.FillRect(static_cast<float>(std::floor(x1)), top,
                           static_cast<float>(std::max(1.0, std::ceil(x2) - std::floor(x1))),
                           static_cast<float>(r.Height),
                           Dim(preview::TrackSegmentColour(kind), 22));
            }
            i = j + 1;
        }

        // Value grid and ticks.
        const double step = l.TickStep[static_cast<std::size_t>(k)];
        const double lowValue = l.Low[static_cast<std::size_t>(k)];
        const double highValue = l.High[static_cast<std::size_t>(k)];
        // Rounded because the quotient of two floating-point multiples of the step may fall just
        // short of a whole number.
        const int tickCount = static_cast<int>(std::llround((highValue - lowValue) / step));
        for (int t = 0; t <= tickCount; ++t) {
            // Computed from the index rather than by repeated addition, so errors don't build up.
            // Zero may still come out as a tiny residue, hence the tolerance when picking its line
            // colour.
            const double value = lowValue + t * step;
            const float y = static_cast<float>(std::round(GraphY(l, panel, value)));
            s.Line(left, y, right, y, std::abs(value) < step * 1e-6 ? kZero : kGrid);
            s.Line(left - 4, y, left - 1, y, kAxis);
            const std::string label = TickLabel(value, step);
            DrawText(s, left - 7 - static_cast<float>(TextWidth(label)), y - 3, label, kGraphText);
        }

        // Thresholds.
        const RideSettings& set = analysis.Settings;
        auto threshold = [&](double value) {
            // Without this the dashes would be drawn outside the panel.
            if (value < lowValue || value > highValue) return;
            DashedLine(s, left, right, static_cast<float>(std::round(GraphY(l, panel, value))),
                       kGraphThreshold);
        };
        if (panel == kVerticalPanel) {
            threshold(set.MaxVertical);
            threshold(set.MinVertical);
        } else if (panel == kLateralPanel) {
            threshold(set.MaxLateral);
            threshold(-set.MaxLateral);
        }

        // The curve: per pixel column its first, lowest, highest and last value, joined, held
        // inside the panel.
        const Rgb colour = kGraphCurves[static_cast<std::size_t>(k)];
        bool havePrevious = false;
        float px = 0, py = 0;
        auto yOf = [&](double value) {
            // A spike past the range is drawn flat along the panel's edge.
            return static_cast<float>(std::clamp(GraphY(l, panel, value), static_cast<double>(top),
                                                 static_cast<double>(bottom)));
        };
        // Joins the previous position to this one; after a break it only records the start of a
        // new stretch.
        auto to = [&](float x, float y) {
            if (havePrevious) s.Line(px, py, x, y, colour);
            px = x;
            py = y;
            havePrevious = true;
        };
        std::size_t a = 0;
        while (a < points.size()) {
            // Points are grouped by rounded pixel column, so a long ride costs a few lines per
            // column however many points it has. The inner loop takes at least points[a], so b
            // moves past a and b - 1 is valid.
            const long long column = std::llround(GraphX(l, points[a].Distance));
            std::size_t b = a;
            // lo stays infinite if the column has no finite value, which is what the test below
            // relies on.
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            while (b < points.size() && std::llround(GraphX(l, points[b].Distance)) == column) {
                const double v = Value(points[b], k);
                if (std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                ++b;
            }
            const float x = static_cast<float>(column);
            const double first = Value(points[a], k), last = Value(points[b - 1], k);
            if (std::isfinite(lo)) {
                if (std::isfinite(first)) to(x, yOf(first));
                // Covers the column's full extent, so a peak between its first and last points
                // isn't lost.
                s.Line(x, yOf(lo), x, yOf(hi), colour);
                if (std::isfinite(last)) to(x, yOf(last));
            } else {
                // Leaves a gap in the curve instead of bridging a column without values.
                havePrevious = false;
            }
            a = b;
        }

        // Frame and name.
        s.Line(left, top, right, top, kAxis);
        s.Line(left, bottom, right, bottom, kAxis);
        s.Line(left, top, left, bottom, kAxis);
        s.Line(right, top, right, bottom, kAxis);
        DrawText(s, left + 6, top + 5, kPanelNames[k], colour);

        // Distance ticks under every panel, labels under the last.
        for (double d = l.DistanceFrom; d <= l.DistanceTo + l.DistanceTick * 1e-9;
             d += l.DistanceTick) {
            const float x = static_cast<float>(std::round(GraphX(l, d)));
            s.Line(x, bottom + 1, x, bottom + 3, kAxis);
            if (k == 2) {
                const std::string label = TickLabel(d, l.DistanceTick);
                DrawText(s, x - static_cast<float>(TextWidth(label)) / 2, bottom + 6, label,
                         kGraphText);
            }
        }
    }

    const GraphRect& last = l.Panels[2];
    const std::string axisName = "distance (m)";
    const float axisTop = static_cast<float>(last.Top + last.Height + 17);
    DrawText(s,
             static_cast<float>(last.Left + last.Width) - static_cast<float>(TextWidth(axisName)),
             axisTop, axisName, kGraphText);
    // Legend of the bands.
    float x = static_cast<float>(last.Left);
    // Runs after the panels because their band loops fill kinds; only kinds that occur get an
    // entry, and x advances by each name's width.
    for (int kind = 1; kind <= 4; ++kind) {
        if (!kinds[static_cast<std::size_t>(kind)]) continue;
        s.FillRect(x, axisTop, 10, 7, Dim(preview::TrackSegmentColour(kind), 60));
        DrawText(s, x + 14, axisTop, kKindNames[kind], kGraphText);
        x += 14 + static_cast<float>(TextWidth(kKindNames[kind])) + 12;
    }

    // Drawn last so it lies over the curves, panel by panel, leaving the gaps between them clear.
    if (cursor) {
        const float cx = static_cast<float>(std::round(GraphX(l, *cursor)));
        for (const GraphRect& r : l.Panels) {
            s.Line(cx, static_cast<float>(r.Top), cx, static_cast<float>(r.Top + r.Height - 1),
                   kCursor);
        }
    }
}

std::vector<std::uint8_t> RideGraphPng(const RideAnalysis& analysis, int width, int height) {
    const RideGraphLayout layout = LayoutRideGraph(analysis, width, height);
    // Takes the layout's size, not the arguments: a request for 100 by 100 gives a picture of 200
    // by 150.
    preview::RasterSurface surface(layout.Width, layout.Height);
    DrawRideGraph(analysis, layout, surface);
    return preview::EncodePng(surface);
}

// The same layout and drawing code as the PNG, so both formats show the same graph.
std::string RideGraphSvg(const RideAnalysis& analysis, int width, int height) {
    const RideGraphLayout layout = LayoutRideGraph(analysis, width, height);
    preview::SvgSurface surface(layout.Width, layout.Height);
    DrawRideGraph(analysis, layout, surface);
    return preview::SvgDocument(layout.Width, layout.Height, kGraphBackground, {{&surface, 0}});
}

}  // namespace railkit::analysis
