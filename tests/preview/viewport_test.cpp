#include "preview/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "preview/element_preview.h"
#include "preview/palette.h"
#include "preview/png_encoder.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "tests/preview/recording_surface.h"
#include "tests/support/track_builder.h"

namespace railkit::preview {
namespace {

using geometry::ElementCurve;
using geometry::TrackCurve;
using testing::MakeSampleElement;
using testing::MakeSampleTrack;

TrackCurve TrackCurveOf(std::vector<Vector3> points) {
    TrackCurve c;
    c.CurvePoints = std::move(points);
    c.CurvePointSegment.assign(c.CurvePoints.size(), 0);
    c.CurvePointLast = static_cast<std::int32_t>(c.CurvePoints.size()) - 1;
    return c;
}

track::TrackRecord OneSegment() {
    track::TrackRecord t;
    t.Segments.resize(1);
    t.SegmentCount = 1;
    return t;
}

// The pixel of a point in a track view.
struct Pixel {
    double X, Y;
};
Pixel TrackPixel(const Vector3& p, ViewSide view, const Viewport& v) {
    if (view == ViewSide::Plan) return {v.CentreX + v.Scale * p.X, v.CentreY + v.Scale * p.Z};
    return {v.CentreX + v.Scale * p.X, v.CentreY - v.Scale * p.Y};
}

bool SameCalls(const RecordingSurface& a, const RecordingSurface& b) {
    if (a.Calls.size() != b.Calls.size()) return false;
    for (std::size_t i = 0; i < a.Calls.size(); ++i) {
        const DrawCall& x = a.Calls[i];
        const DrawCall& y = b.Calls[i];
        if (x.What != y.What || x.X1 != y.X1 || x.Y1 != y.Y1 || x.X2 != y.X2 || x.Y2 != y.Y2 ||
            !(x.Colour == y.Colour) || x.Pixels != y.Pixels)
            return false;
    }
    return true;
}

TEST(Viewport, TheSmallPreviewsAreTheDefaultViewports) {
    const Viewport track = TrackPreviewViewport();
    EXPECT_EQ(track, (Viewport{220, 220, 0.5, 110.0, 110.0, 5.0}));

    const ElementCurve curve = geometry::SampleElementCurve(MakeSampleElement());
    const ElementScale scale = ElementPreviewScale(curve);
    const Viewport element = ElementPreviewViewport(curve);
    EXPECT_EQ(element.Scale, static_cast<double>(scale.Scale));
    EXPECT_EQ(element.GridStep, static_cast<double>(scale.GridStep));
    EXPECT_EQ(element.CentreX, 110.0);
    EXPECT_EQ(element.Width, 220);

    // One view drawn through the default viewport is the preview's own call for call.
    const track::TrackRecord sample = MakeSampleTrack();
    const TrackCurve sampled = geometry::SampleTrackCurve(sample);
    RecordingSurface plan, side, alone;
    DrawTrackPreview(sample, sampled, plan, side);
    DrawTrackView(sample, sampled, ViewSide::Side, track, alone);
    EXPECT_TRUE(SameCalls(side, alone));
}

TEST(Viewport, GridLinesStandFiveToAHundredPixelsApart) {
    struct Case {
        double Scale, Step;
    };
    for (const Case c : {Case{0.5, 5.0}, Case{0.1, 10.0}, Case{1.0, 10.0}, Case{20.0, 20.0},
                         Case{1000.0, 100.0}, Case{0.001, 10.0}}) {
        EXPECT_NEAR(GridStepFor(c.Scale), c.Step, 1e-9) << c.Scale;
    }
    EXPECT_EQ(GridStepFor(0.0), 0.0);
    EXPECT_EQ(GridStepFor(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(Viewport, FitFramesEverySampleWithAMargin) {
    const TrackCurve curve = TrackCurveOf({{-100, 0, -50}, {300, 40, 150}, {0, 80, 0}});
    for (const ViewSide view : {ViewSide::Plan, ViewSide::Side}) {
        const Viewport v = FitTrackView(curve, view, 400, 300);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Vector3& p : curve.CurvePoints) {
            const Pixel px = TrackPixel(p, view, v);
            minX = std::min(minX, px.X);
            maxX = std::max(maxX, px.X);
            minY = std::min(minY, px.Y);
            maxY = std::max(maxY, px.Y);
        }
        if (view == ViewSide::Side) maxY = std::max(maxY, v.CentreY);  // the ground line
        EXPECT_GE(minX, 20 - 1e-9);
        EXPECT_LE(maxX, 380 + 1e-9);
        EXPECT_GE(minY, 15 - 1e-9);
        EXPECT_LE(maxY, 285 + 1e-9);
        // Tight in one direction: 90 % of the width or of the height is used.
        EXPECT_TRUE(std::abs(maxX - minX - 360) < 1e-6 || std::abs(maxY - minY - 270) < 1e-6);
        // Centred.
        EXPECT_NEAR((minX + maxX) / 2, 200, 1e-6);
        EXPECT_NEAR((minY + maxY) / 2, 150, 1e-6);
    }
    // Plan: 400 m by 200 m into 360 x 270 pixels gives 0.9 pixel per metre.
    EXPECT_NEAR(FitTrackView(curve, ViewSide::Plan, 400, 300).Scale, 0.9, 1e-12);
}

TEST(Viewport, FitOfACurveWithoutExtentShowsItsPlace) {
    const Viewport v = FitTrackView(TrackCurveOf({{50, 0, 50}}), ViewSide::Plan, 200, 100);
    EXPECT_NEAR(v.Scale, 9.0, 1e-12);  // 10 m in 90 pixels of height
    EXPECT_NEAR(v.CentreX + v.Scale * 50, 100, 1e-9);
    EXPECT_NEAR(v.CentreY + v.Scale * 50, 50, 1e-9);

    const ElementCurve element = geometry::SampleElementCurve(element::ElementRecord{});
    const Viewport e = FitElementView(element, ViewSide::Side, 0, -5);
    EXPECT_EQ(e.Width, 1);
    EXPECT_EQ(e.Height, 1);
    EXPECT_TRUE(std::isfinite(e.Scale));
}

TEST(Viewport, ElementFitUsesTheViewsOwnAxes) {
    ElementCurve curve;
    curve.ElemCurvePoints = {{0, 0, 0}, {0, 10, -40}};  // 40 m north, 10 m up
    curve.ElemCurvePointLast = 1;
    const Viewport side = FitElementView(curve, ViewSide::Side, 100, 100);
    // Seen from the east, north is to the right: the end stands right of and above the start.
    const double startX = side.CentreX, endX = side.CentreX - side.Scale * -40.0;
    const double startY = side.CentreY, endY = side.CentreY - side.Scale * 10.0;
    EXPECT_GT(endX, startX);
    EXPECT_LT(endY, startY);
    EXPECT_NEAR(endX - startX, 90, 1e-9);
}

TEST(Viewport, ZoomKeepsThePointUnderTheCursor) {
    const Viewport v{800, 600, 2.0, 123.0, 456.0, GridStepFor(2.0)};
    const double x = 610, y = 75;
    const double worldU = (x - v.CentreX) / v.Scale, worldV = (y - v.CentreY) / v.Scale;
    for (const double factor : {1.25, 0.8, 10.0, 0.01}) {
        const Viewport z = ZoomAbout(v, factor, x, y);
        EXPECT_NEAR(z.Scale, v.Scale * factor, 1e-12);
        EXPECT_NEAR(z.CentreX + z.Scale * worldU, x, 1e-9);
        EXPECT_NEAR(z.CentreY + z.Scale * worldV, y, 1e-9);
        EXPECT_EQ(z.GridStep, GridStepFor(z.Scale));
        EXPECT_EQ(z.Width, 800);
    }
    const Viewport back = ZoomAbout(ZoomAbout(v, 2.0, x, y), 0.5, x, y);
    EXPECT_NEAR(back.CentreX, v.CentreX, 1e-9);
    EXPECT_NEAR(back.CentreY, v.CentreY, 1e-9);

    // The scale stays within its bounds, and the point under the cursor still stays.
    const Viewport far = ZoomAbout(v, 1e9, x, y);
    EXPECT_EQ(far.Scale, kMaxViewScale);
    EXPECT_NEAR(far.CentreX + far.Scale * worldU, x, 1e-6);
    EXPECT_EQ(ZoomAbout(v, 1e-9, x, y).Scale, kMinViewScale);
    EXPECT_EQ(ZoomAbout(v, 0.0, x, y), v);
    EXPECT_EQ(ZoomAbout(v, std::numeric_limits<double>::quiet_NaN(), x, y), v);
}

TEST(Viewport, PanAndResizeMoveTheCentre) {
    const Viewport v{400, 300, 1.0, 200, 150, 10};
    const Viewport p = Pan(v, 30, -20);
    EXPECT_EQ(p.CentreX, 230);
    EXPECT_EQ(p.CentreY, 130);
    const Viewport r = Resize(v, 600, 200);
    EXPECT_EQ(r.Width, 600);
    EXPECT_EQ(r.Height, 200);
    EXPECT_EQ(r.CentreX, 300);  // the middle stays the middle
    EXPECT_EQ(r.CentreY, 100);
    EXPECT_EQ(r.Scale, 1.0);
}

TEST(Viewport, ALargeViewDrawsTheCurveAndAxesWhereTheViewportSays) {
    const track::TrackRecord track = OneSegment();
    const TrackCurve curve =
        TrackCurveOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {100, 0, 100}});
    const Viewport v{1000, 600, 3.0, 400.0, 200.0, GridStepFor(3.0)};
    RasterSurface plan(v.Width, v.Height);
    DrawTrackView(track, curve, ViewSide::Plan, v, plan);
    EXPECT_EQ(plan.Width(), 1000);
    // The axes cross at the centre; the curve runs from there to (700, 500).
    EXPECT_EQ(plan.PixelAt(400, 599), kTrackPalette[kPaletteAxis]);
    EXPECT_EQ(plan.PixelAt(999, 200), kTrackPalette[kPaletteAxis]);
    EXPECT_EQ(plan.PixelAt(550, 350), kTrackPalette[0]);
    EXPECT_EQ(plan.PixelAt(700, 500), kTrackPalette[0]);
    EXPECT_NE(plan.PixelAt(760, 560), kTrackPalette[0]);
}

TEST(Viewport, TheSideGridReaches150MetresAboveTheGround) {
    const Viewport v{300, 300, 1.0, 100.0, 200.0, 10.0};
    RasterSurface side(v.Width, v.Height);
    DrawTrackView(track::TrackRecord{}, TrackCurve{}, ViewSide::Side, v, side);
    EXPECT_EQ(side.PixelAt(5, 50), kTrackPalette[kPaletteGrid]);  // the highest row
    EXPECT_EQ(side.PixelAt(5, 40), kBackground);
    EXPECT_EQ(side.PixelAt(10, 55), kTrackPalette[kPaletteGrid]);  // a column between rows
    EXPECT_EQ(side.PixelAt(10, 45), kBackground);                  // columns end at the top row
    EXPECT_EQ(side.PixelAt(5, 250), kBackground);                  // nothing below the ground line
    EXPECT_EQ(side.PixelAt(5, 200), kTrackPalette[kPaletteAxis]);
}

TEST(Viewport, HostileViewportsEndQuickly) {
    const track::TrackRecord track = MakeSampleTrack();
    const TrackCurve curve = geometry::SampleTrackCurve(track);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Viewport v :
         {Viewport{50, 50, 1.0, 1e300, -1e300, 1.0}, Viewport{50, 50, nan, nan, nan, nan},
          Viewport{50, 50, 1.0, 0, 0, inf}, Viewport{50, 50, 1.0, 0, 0, 1e-12},
          Viewport{50, 50, 1e-300, 25, 25, 1.0}}) {
        RecordingSurface plan, side;
        DrawTrackView(track, curve, ViewSide::Plan, v, plan);
        DrawTrackView(track, curve, ViewSide::Side, v, side);
        DrawElementView(MakeSampleElement(), geometry::SampleElementCurve(MakeSampleElement()),
                        ViewSide::Plan, v, plan);
        EXPECT_LT(plan.Calls.size() + side.Calls.size(), 10000u);
    }
}

TEST(Viewport, ExportsBothViewsAsPngAndSvg) {
    const track::TrackRecord track = MakeSampleTrack();
    const TrackCurve curve = geometry::SampleTrackCurve(track);
    const ViewPair views{FitTrackView(curve, ViewSide::Plan, 640, 480),
                         FitTrackView(curve, ViewSide::Side, 640, 480)};
    const std::string svg = TrackViewsSvg(track, curve, views);
    EXPECT_NE(svg.find("width=\"1284\""), std::string::npos) << svg.substr(0, 200);
    EXPECT_NE(svg.find("height=\"480\""), std::string::npos);
    EXPECT_NE(svg.find("<line"), std::string::npos);

    const element::ElementRecord element = MakeSampleElement();
    const ElementCurve elementCurve = geometry::SampleElementCurve(element);
    const ViewPair elementViews{FitElementView(elementCurve, ViewSide::Plan, 300, 200),
                                FitElementView(elementCurve, ViewSide::Side, 300, 200)};
    EXPECT_NE(ElementViewsSvg(element, elementCurve, elementViews).find("width=\"604\""),
              std::string::npos);

    if (!PngSupported()) GTEST_SKIP() << "no PNG writer in this build";
    const std::vector<std::uint8_t> png = TrackViewsPng(track, curve, views);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    // IHDR: width and height, big-endian, at bytes 16 and 20.
    auto be32 = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), 1284);
    EXPECT_EQ(be32(20), 480);
    EXPECT_FALSE(ElementViewsPng(element, elementCurve, elementViews).empty());
}

}  // namespace
}  // namespace railkit::preview
