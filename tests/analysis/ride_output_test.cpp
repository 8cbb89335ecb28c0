// What the analysis shows: the CSV table, the number forms, and the graph's picture.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/pixel_text.h"
#include "analysis/ride_graph.h"
#include "analysis/ride_table.h"
#include "preview/png_encoder.h"
#include "preview/raster_surface.h"

namespace railkit::analysis {
namespace {

// Points on a made-up ride of 200 m: speed rising 0 to 20 m/s, vertical g a sine wave from
// -2 to 6, lateral g from -2 to 2, a lift (kind 2) from 50 to 80 m.
RideAnalysis MadeUpRide() {
    RideAnalysis a;
    for (int i = 0; i <= 2000; ++i) {
        RidePoint p;
        p.Distance = i * 0.1;
        p.X = p.Distance;
        p.Speed = p.Distance / 10;
        p.Vertical = 2 + 4 * std::sin(p.Distance / 20);
        p.Lateral = 2 * std::cos(p.Distance / 15);
        p.Radius = i < 1000 ? 25.0 : INFINITY;
        p.Kind = p.Distance >= 50 && p.Distance < 80 ? 2 : 0;
        a.Points.push_back(p);
    }
    return a;
}

TEST(RideTable, CsvHasTheHeaderAndOneRowPerPoint) {
    RideAnalysis a;
    RidePoint p;
    p.Distance = 1.23456;
    p.X = -0.0001;  // rounds to 0, never "-0.000"
    p.Y = 10;
    p.Z = -2.5;
    p.Speed = 12.3456789;
    p.Vertical = 1.00005;
    p.Lateral = -0.25;
    p.Longitudinal = 0.1;
    p.RollDeg = 45.678;
    p.PitchDeg = -3;
    p.Radius = 20.004;
    a.Points.push_back(p);
    p.Radius = INFINITY;
    p.Vertical = NAN;
    a.Points.push_back(p);
    EXPECT_EQ(RideCsv(a),
              "distance_m,x,y,z,speed_ms,vertical_g,lateral_g,longitudinal_g,roll_deg,pitch_deg,"
              "radius_m\n"
              "1.235,0.000,10.000,-2.500,12.346,1.0001,-0.2500,0.1000,45.68,-3.00,20.00\n"
              "1.235,0.000,10.000,-2.500,12.346,,-0.2500,0.1000,45.68,-3.00,\n");
}

TEST(RideTable, FixedFormsRoundHalfAwayAndDropNegativeZero) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    const Case cases[] = {{2.5, 0, "3"},
                          {-2.5, 0, "-3"},
                          {0.125, 2, "0.13"},
                          {-0.0004, 3, "0.000"},
                          {1234567.891, 1, "1234567.9"},
                          {-0.0, 2, "0.00"}};
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Text) << c.Value;
}

TEST(RideGraph, LayoutMapsDistanceAndValuesBothWays) {
    const RideAnalysis a = MadeUpRide();
    const RideGraphLayout l = LayoutRideGraph(a, 900, 600);
    for (double d : {0.0, 37.5, 200.0}) EXPECT_NEAR(GraphDistance(l, GraphX(l, d)), d, 1e-9);
    EXPECT_NEAR(GraphDistance(l, -50), 0, 1e-12);  // held within the track
    EXPECT_NEAR(GraphDistance(l, 5000), 200, 1e-12);
    // Each range holds the values and the thresholds, rounded out to whole ticks.
    EXPECT_LE(l.Low[kSpeedPanel], 0);
    EXPECT_GE(l.High[kSpeedPanel], 20);
    EXPECT_LE(l.Low[kVerticalPanel], -2);
    EXPECT_GE(l.High[kVerticalPanel], 6);
    EXPECT_LE(l.Low[kLateralPanel], -2);
    for (int k = 0; k < 3; ++k) {
        const double ticks = (l.High[k] - l.Low[k]) / l.TickStep[k];
        EXPECT_NEAR(ticks, std::round(ticks), 1e-9) << k;
        EXPECT_NEAR(l.Low[k] / l.TickStep[k], std::round(l.Low[k] / l.TickStep[k]), 1e-9);
    }
    // The panels stack without overlapping and stay inside the picture.
    for (int k = 0; k < 3; ++k) {
        const GraphRect& r = l.Panels[k];
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Top + r.Height, 600);
        if (k) {
            EXPECT_GT(r.Top, l.Panels[k - 1].Top + l.Panels[k - 1].Height);
        }
    }
    EXPECT_NEAR(GraphY(l, kVerticalPanel, l.High[kVerticalPanel]), l.Panels[1].Top, 1e-9);
}

TEST(RideGraph, PictureShowsCurvesThresholdsBandsAndCursor) {
    RideAnalysis a = MadeUpRide();
    const RideGraphLayout l = LayoutRideGraph(a, 900, 600);
    preview::RasterSurface surface(l.Width, l.Height);
    DrawRideGraph(a, l, surface, 123.0);

    // The speed curve passes through each column at its value (within a pixel).
    for (double d : {20.0, 100.0, 180.0}) {
        const int x = static_cast<int>(std::lround(GraphX(l, d)));
        const int y = static_cast<int>(std::lround(GraphY(l, kSpeedPanel, d / 10)));
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) {
            found |= surface.PixelAt(x, y + dy) == kGraphCurves[kSpeedPanel];
        }
        EXPECT_TRUE(found) << d;
    }
    // The 5 g threshold is a dashed red line: red at its first dash, not at the first gap.
    const int y5 = static_cast<int>(std::lround(GraphY(l, kVerticalPanel, 5.0)));
    const int left = l.Panels[kVerticalPanel].Left;
    EXPECT_EQ(surface.PixelAt(left + 2, y5), kGraphThreshold);
    EXPECT_NE(surface.PixelAt(left + 7, y5), kGraphThreshold);
    // The lift's band tints the background between 50 and 80 m, not before.
    const int yBand = l.Panels[kLateralPanel].Top + l.Panels[kLateralPanel].Height - 3;
    const preview::Rgb band = surface.PixelAt(static_cast<int>(GraphX(l, 65)), yBand);
    const preview::Rgb plain = surface.PixelAt(static_cast<int>(GraphX(l, 30)), yBand);
    EXPECT_EQ(plain, (preview::Rgb{0, 0, 0}));
    EXPECT_GT(band.G, 0);
    EXPECT_EQ(band.R, 0);
    // The cursor: a white line through every panel.
    const int xc = static_cast<int>(std::lround(GraphX(l, 123)));
    for (const GraphRect& r : l.Panels) {
        EXPECT_EQ(surface.PixelAt(xc, r.Top + r.Height / 2), (preview::Rgb{255, 255, 255}));
    }
}

TEST(RideGraph, SpikesRunOffTheirPanelAndStayInIt) {
    RideAnalysis a = MadeUpRide();
    a.Points[1010].Vertical = -60;  // a jump of the banking gives spikes like this
    a.Points[1010].Lateral = 90;
    const RideGraphLayout l = LayoutRideGraph(a, 900, 600);
    // The g ranges stop a margin beyond the thresholds (rounded out to a tick).
    EXPECT_GE(l.Low[kVerticalPanel], -1.5 - kGraphMargin - l.TickStep[kVerticalPanel]);
    EXPECT_LE(l.High[kLateralPanel], 1.8 + kGraphMargin + l.TickStep[kLateralPanel]);
    preview::RasterSurface surface(l.Width, l.Height);
    DrawRideGraph(a, l, surface);
    // The spike reaches the vertical panel's bottom edge but not the gap below it, and the
    // lateral one stops at its panel's top.
    const int x = static_cast<int>(std::lround(GraphX(l, 101)));  // off the 20 m ticks
    const GraphRect& v = l.Panels[kVerticalPanel];
    const GraphRect& lat = l.Panels[kLateralPanel];
    EXPECT_EQ(surface.PixelAt(x, v.Top + v.Height - 2), kGraphCurves[kVerticalPanel]);
    EXPECT_EQ(surface.PixelAt(x, v.Top + v.Height + 2), kGraphBackground);
    EXPECT_EQ(surface.PixelAt(x, lat.Top + 1), kGraphCurves[kLateralPanel]);
    EXPECT_EQ(surface.PixelAt(x, lat.Top - 2), kGraphBackground);
}

TEST(RideGraph, TextDotsLandWhereTheFontPutsThem) {
    preview::RasterSurface surface(40, 10);
    DrawText(surface, 1, 1, "1-", {255, 255, 255});
    // "1": the middle column holds dots from top to bottom; "-": a bar on the fourth row.
    for (int row = 0; row < 7; ++row) EXPECT_EQ(surface.PixelAt(3, 1 + row).R, 255) << row;
    EXPECT_EQ(surface.PixelAt(7, 1 + 3).R, 255);
    EXPECT_EQ(surface.PixelAt(7, 1 + 2).R, 0);
    EXPECT_EQ(TextWidth("1-"), 11);
    EXPECT_EQ(TextWidth("1-", 2), 22);
}

TEST(RideGraph, FilesAreCompletePictures) {
    const RideAnalysis a = MadeUpRide();
    const std::string svg = RideGraphSvg(a, 640, 480);
    EXPECT_EQ(svg.rfind("<svg", 0) == 0 || svg.rfind("<?xml", 0) == 0, true);
    EXPECT_NE(svg.find("width=\"640\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The curve is drawn per pixel column, not per point: far fewer lines than 3 x 2,001 points.
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<line"); at != std::string::npos;
         at = svg.find("<line", at + 1))
        ++lines;
    EXPECT_LT(lines, 3 * 2001u);
    if (preview::PngSupported()) {
        const std::vector<std::uint8_t> png = RideGraphPng(a, 640, 480);
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ(png[2], 'N');
        EXPECT_EQ(png[3], 'G');
    }
}

}  // namespace
}  // namespace railkit::analysis
