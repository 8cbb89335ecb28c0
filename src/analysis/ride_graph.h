// The ride's graphs: speed, vertical and lateral g against distance, one picture drawn onto any
// drawing surface (the window, a PNG, an SVG).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ride_analysis.h"
#include "preview/drawing_surface.h"

namespace railkit::analysis {

inline constexpr int kGraphWidth = 960;
inline constexpr int kGraphHeight = 640;

// How far beyond its thresholds (in g) a g panel's range reaches at most; values beyond run off
// the panel's edge.
inline constexpr double kGraphMargin = 4.0;

// A rectangle in pixels: top left and size.
struct GraphRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

enum GraphPanel { kSpeedPanel = 0, kVerticalPanel = 1, kLateralPanel = 2 };

// Where everything goes in a picture of Width x Height pixels: the three plot areas one under
// the other (speed, vertical g, lateral g), all on one distance axis, and each panel's value
// range (rounded out to its ticks).
struct RideGraphLayout {
    int Width = kGraphWidth;
    int Height = kGraphHeight;
    double DistanceFrom = 0, DistanceTo = 1;  // metres at the plot areas' left and right edges
    std::array<GraphRect, 3> Panels{};
    std::array<double, 3> Low{}, High{};  // values at each panel's bottom and top
    std::array<double, 3> TickStep{};     // between the value ticks
    double DistanceTick = 1;              // metres between the distance ticks
};

// The layout of analysis in a picture of width x height pixels (at least 200 x 150 is used).
RideGraphLayout LayoutRideGraph(const RideAnalysis& analysis, int width, int height);

// The x pixel of a distance, and the distance under an x pixel (held within the track).
double GraphX(const RideGraphLayout& layout, double distance);
double GraphDistance(const RideGraphLayout& layout, double x);

// The y pixel of value in panel.
double GraphY(const RideGraphLayout& layout, GraphPanel panel, double value);

// Draws the whole picture: the title with the settings, each panel's frame, grid, value ticks
// and name with its unit, the segment kinds as bands (station, lift, transport, brake), the
// thresholds as dashed lines, the curve, the distance axis with its ticks and "distance (m)";
// and, when set, a cursor line at that distance.
void DrawRideGraph(const RideAnalysis& analysis, const RideGraphLayout& layout,
                   preview::DrawingSurface& surface, std::optional<double> cursor = {});

// The picture as a PNG file (empty when this build has no PNG) or a complete SVG document.
std::vector<std::uint8_t> RideGraphPng(const RideAnalysis& analysis, int width = kGraphWidth,
                                       int height = kGraphHeight);
std::string RideGraphSvg(const RideAnalysis& analysis, int width = kGraphWidth,
                         int height = kGraphHeight);

// The colours of the graph, for a legend elsewhere.
inline constexpr preview::Rgb kGraphBackground{20, 20, 24};
inline constexpr preview::Rgb kGraphText{220, 220, 220};
inline constexpr preview::Rgb kGraphThreshold{255, 70, 70};
inline constexpr std::array<preview::Rgb, 3> kGraphCurves{
    {{80, 170, 255}, {90, 230, 120}, {255, 200, 60}}};

}  // namespace railkit::analysis
