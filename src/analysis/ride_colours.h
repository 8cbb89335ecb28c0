// The track coloured by the ride: speed or vertical g along a colour ramp, drawn over a view, and
// the legend that says what the colours mean.
#pragma once

#include <string>

#include "analysis/ride_analysis.h"
#include "preview/drawing_surface.h"
#include "preview/viewport.h"

namespace railkit::analysis {

enum class RideColouring { None, Speed, Vertical };

// The colour at t on the ramp blue (0), cyan, green, yellow, red (1); t is held within 0 to 1.
preview::Rgb RampColour(double t);

// What the colours span: speed from 0 to the top speed (m/s), vertical g from the lowest
// threshold to the highest (so that red means beyond the hot-spot threshold, blue below).
struct ColourScale {
    double Low = 0, High = 1;
    std::string Name;  // "speed (m/s)", "vertical (g)"
};
ColourScale ScaleFor(const RideAnalysis& analysis, RideColouring colouring);

// The colour of a point on that scale.
preview::Rgb PointColour(const RidePoint& point, RideColouring colouring, const ColourScale& scale);

// Draws the ride's rail points (SpineX, SpineY, SpineZ) joined, each step in its colour, through
// viewport as one view of the
// document shows it: plan (east, south); side (east, down) for a track, (north, down) for an
// element. Nothing for RideColouring::None.
void DrawColouredTrack(const RideAnalysis& analysis, RideColouring colouring,
                       preview::ViewSide side, bool element, const preview::Viewport& viewport,
                       preview::DrawingSurface& surface);

// The legend at (left, top): the scale's name, a bar of the ramp 160 pixels wide and its two
// ends' values.
void DrawColourLegend(const ColourScale& scale, float left, float top,
                      preview::DrawingSurface& surface);

}  // namespace railkit::analysis
