// The track coloured by speed or vertical g: the ramp, the scales, the drawing and the legend.
#include "analysis/ride_colours.h"

#include <gtest/gtest.h>

#include <cmath>

#include "preview/raster_surface.h"

namespace railkit::analysis {
namespace {

TEST(RideColours, RampRunsBlueCyanGreenYellowRed) {
    struct Case {
        double T;
        preview::Rgb Colour;
    };
    const Case cases[] = {{-1, {0, 0, 255}},  {0, {0, 0, 255}},      {0.25, {0, 255, 255}},
                          {0.5, {0, 255, 0}}, {0.75, {255, 255, 0}}, {1, {255, 0, 0}},
                          {7, {255, 0, 0}},   {NAN, {0, 0, 255}}};
    for (const Case& c : cases) EXPECT_EQ(RampColour(c.T), c.Colour) << c.T;
}

// A level straight of 100 m along +x at 10 m height, the speed rising from 0 to 20 m/s, vertical
// g from -1.5 to 5.
RideAnalysis Straight() {
    RideAnalysis a;
    for (int i = 0; i <= 100; ++i) {
        RidePoint p;
        p.Distance = i;
        p.SpineX = i;
        p.SpineY = 10;
        p.X = i;
        p.Y = 11.1;  // the heartline above: the colours stay on the rail
        p.Speed = 0.2 * i;
        p.Vertical = -1.5 + 0.065 * i;
        a.Points.push_back(p);
    }
    a.Summary.MaxSpeed = 20;
    return a;
}

TEST(RideColours, TheTrackTakesTheColourOfItsValue) {
    const RideAnalysis a = Straight();
    preview::Viewport v;
    v.Width = 240;
    v.Height = 100;
    v.Scale = 2;
    v.CentreX = 20;
    v.CentreY = 80;
    for (const RideColouring colouring : {RideColouring::Speed, RideColouring::Vertical}) {
        preview::RasterSurface plan(v.Width, v.Height), side(v.Width, v.Height);
        DrawColouredTrack(a, colouring, preview::ViewSide::Plan, false, v, plan);
        DrawColouredTrack(a, colouring, preview::ViewSide::Side, false, v, side);
        // Each step in the colour of the point it reaches; the scale spans the straight: blue
        // at its start, red at its end. Midway along the step from metre k to k + 1 (2 pixels
        // a metre) the colour is that of k + 1.
        EXPECT_EQ(plan.PixelAt(20 + 2 * 1 + 1, 80), RampColour(0.02));
        EXPECT_EQ(plan.PixelAt(20 + 2 * 98 + 1, 80), RampColour(0.99));
        // The side view stands 10 m up (y down): 20 pixels above the centre.
        EXPECT_EQ(side.PixelAt(20 + 2 * 50 + 1, 80 - 20), RampColour(0.51));
    }
    preview::RasterSurface none(v.Width, v.Height);
    DrawColouredTrack(a, RideColouring::None, preview::ViewSide::Plan, false, v, none);
    EXPECT_EQ(none.PixelAt(120, 80), (preview::Rgb{0, 0, 0}));
}

TEST(RideColours, ScalesAndLegend) {
    RideAnalysis a = Straight();
    const ColourScale speed = ScaleFor(a, RideColouring::Speed);
    EXPECT_EQ(speed.Low, 0);
    EXPECT_EQ(speed.High, 20);
    EXPECT_EQ(speed.Name, "speed (m/s)");
    const ColourScale vertical = ScaleFor(a, RideColouring::Vertical);
    EXPECT_EQ(vertical.Low, -1.5);
    EXPECT_EQ(vertical.High, 5);
    a.Summary.MaxSpeed = 0;  // a ride that never moves still has a scale
    EXPECT_GT(ScaleFor(a, RideColouring::Speed).High, 0);
    preview::RasterSurface surface(200, 60);
    DrawColourLegend(speed, 10, 10, surface);
    EXPECT_EQ(surface.PixelAt(10, 25), RampColour(0));
    EXPECT_EQ(surface.PixelAt(169, 25), RampColour(1));
}

}  // namespace
}  // namespace railkit::analysis
