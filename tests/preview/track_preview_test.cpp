#include "preview/track_preview.h"

#include <gtest/gtest.h>

#include "geometry/element_curve.h"
#include "preview/element_preview.h"
#include "preview/palette.h"
#include "preview/raster_surface.h"
#include "tests/preview/recording_surface.h"
#include "tests/support/track_builder.h"

namespace railkit::preview {
namespace {

using geometry::TrackCurve;

const Rgb kGrid = kTrackPalette[kPaletteGrid];
const Rgb kAxis = kTrackPalette[kPaletteAxis];

// A curve of the given points, all sampled from segment 0.
TrackCurve CurveOf(std::vector<Vector3> points) {
    TrackCurve c;
    c.CurvePoints = std::move(points);
    c.CurvePointSegment.assign(c.CurvePoints.size(), 0);
    c.CurvePointLast = static_cast<std::int32_t>(c.CurvePoints.size()) - 1;
    return c;
}

track::TrackRecord OneSegment(std::int32_t type) {
    track::TrackRecord t;
    t.Segments.resize(1);
    t.Segments[0].SegType = type;
    t.SegmentCount = 1;
    return t;
}

TEST(DrawTrackPreview, EmptyTrackDrawsGridAndAxesOnly) {
    RecordingSurface plan, side;
    DrawTrackPreview(track::TrackRecord{}, TrackCurve{}, plan, side);
    ASSERT_GE(plan.Calls.size(), 2u);
    EXPECT_EQ(plan.Calls[0].What, DrawCall::Clear);
    EXPECT_EQ(plan.Calls[0].Colour, kBackground);
    EXPECT_EQ(plan.Of(DrawCall::Width).at(0).Pixels, 1);
    // Plan: 45 horizontal and 45 vertical grid lines (0, 5, ..., 220), then two axes.
    EXPECT_EQ(plan.LinesIn(kGrid).size(), 90u);
    EXPECT_EQ(plan.LinesIn(kAxis).size(), 2u);
    EXPECT_EQ(plan.Of(DrawCall::Line).size(), 92u);
    // Side: 16 rows (35, 40, ..., 110) and 45 columns, then two axes.
    EXPECT_EQ(side.LinesIn(kGrid).size(), 61u);
    EXPECT_EQ(side.LinesIn(kAxis).size(), 2u);
    EXPECT_EQ(side.Of(DrawCall::Line).size(), 63u);
    const DrawCall firstColumn = side.LinesIn(kGrid)[16];
    EXPECT_EQ(firstColumn.Y1, 35.0f);
    EXPECT_EQ(firstColumn.Y2, 110.0f);
}

TEST(DrawTrackPreview, WorkedExamplePixels) {
    // A sample at X = 100, Z = -50, Y = 20 lies on plan pixel (160, 85) and side pixel (160, 100).
    const TrackCurve c = CurveOf({{100, 20, -50}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {102, 20, -50}});
    RecordingSurface plan, side;
    const track::TrackRecord t = OneSegment(track::kSegLift);
    DrawTrackPreview(t, c, plan, side);
    const std::vector<DrawCall> planTrack = plan.LinesIn(kTrackPalette[2]);
    ASSERT_EQ(planTrack.size(), 1u);
    EXPECT_EQ(planTrack[0].X1, 160.0f);
    EXPECT_EQ(planTrack[0].Y1, 85.0f);
    EXPECT_EQ(planTrack[0].X2, 161.0f);
    const std::vector<DrawCall> sideTrack = side.LinesIn(kTrackPalette[2]);
    ASSERT_EQ(sideTrack.size(), 1u);
    EXPECT_EQ(sideTrack[0].X1, 160.0f);
    EXPECT_EQ(sideTrack[0].Y1, 100.0f);

    RasterSurface rplan, rside;
    DrawTrackPreview(t, c, rplan, rside);
    EXPECT_EQ(rplan.PixelAt(160, 85), kTrackPalette[2]);
    EXPECT_EQ(rside.PixelAt(160, 100), kTrackPalette[2]);
}

// The drawn pixels carry the colours of the preview's colour table, written out here as
// literal values (not taken from the program's palette): each segment type, the grid, the axes
// and the background, in both views.
TEST(DrawTrackPreview, PixelsHaveTheTablesColours) {
    const struct {
        std::int32_t Type;
        Rgb Colour;
    } kTypes[] = {{0, {0, 128, 255}},
                  {1, {255, 128, 0}},
                  {2, {0, 255, 0}},
                  {3, {255, 255, 0}},
                  {4, {255, 0, 0}}};
    const Rgb grid{32, 32, 32}, axis{64, 64, 64}, black{0, 0, 0};
    const TrackCurve c = CurveOf({{100, 20, -50}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {102, 20, -50}});
    for (const auto& row : kTypes) {
        SCOPED_TRACE(row.Type);
        RasterSurface plan, side;
        DrawTrackPreview(OneSegment(row.Type), c, plan, side);
        EXPECT_EQ(plan.PixelAt(160, 85), row.Colour);
        EXPECT_EQ(side.PixelAt(160, 100), row.Colour);
        EXPECT_EQ(plan.PixelAt(3, 5), grid);
        EXPECT_EQ(plan.PixelAt(5, 3), grid);
        EXPECT_EQ(plan.PixelAt(110, 3), axis);
        EXPECT_EQ(plan.PixelAt(3, 110), axis);
        EXPECT_EQ(plan.PixelAt(2, 2), black);
        EXPECT_EQ(side.PixelAt(3, 40), grid);
        EXPECT_EQ(side.PixelAt(110, 50), axis);
        EXPECT_EQ(side.PixelAt(3, 110), axis);
        EXPECT_EQ(side.PixelAt(2, 20), black);   // above the grid band
        EXPECT_EQ(side.PixelAt(3, 120), black);  // below ground level
    }
}

TEST(DrawTrackPreview, EveryFourthSampleAndNoPartialStretch) {
    struct Case {
        int Samples;
        std::size_t Lines;
    };
    for (const Case& c :
         {Case{9, 2}, Case{11, 2}, Case{12, 2}, Case{13, 3}, Case{4, 0}, Case{5, 1}}) {
        std::vector<Vector3> points;
        for (int i = 0; i < c.Samples; ++i) points.push_back({static_cast<float>(i), 0, 0});
        RecordingSurface plan, side;
        DrawTrackPreview(OneSegment(0), CurveOf(points), plan, side);
        const std::vector<DrawCall> lines = plan.LinesIn(kTrackPalette[0]);
        ASSERT_EQ(lines.size(), c.Lines) << c.Samples;
        EXPECT_EQ(side.LinesIn(kTrackPalette[0]).size(), c.Lines) << c.Samples;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].X1, 110.0f + 0.5f * 4 * k);
            EXPECT_EQ(lines[k].X2, 110.0f + 0.5f * (4 * k + 4));
        }
    }
}

TEST(DrawTrackPreview, LineTakesTheColourOfItsFirstSamplesSegment) {
    track::TrackRecord t;
    for (std::int32_t type : {1, 4, 3, 7, -2}) {
        track::TrackSegment s;
        s.SegType = type;
        t.Segments.push_back(s);
    }
    t.SegmentCount = 5;
    TrackCurve c;
    c.CurvePoints.assign(29, Vector3{});
    // Stretches start in segments 0 (station), 1 (brake), 2 (transport), 3 and 4 (types outside
    // the palette's segment colours), then 9 (a segment the record does not hold).
    c.CurvePointSegment = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
                           3, 3, 4, 4, 4, 4, 9, 9, 9, 9, 0, 0, 0, 0};
    c.CurvePointLast = 28;
    RecordingSurface plan, side;
    DrawTrackPreview(t, c, plan, side);
    std::vector<DrawCall> lines = plan.Of(DrawCall::Line);
    lines.erase(lines.begin(), lines.begin() + 92);  // grid and axes
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].Colour, kTrackPalette[1]);
    EXPECT_EQ(lines[1].Colour, kTrackPalette[4]);
    EXPECT_EQ(lines[2].Colour, kTrackPalette[3]);
    EXPECT_EQ(lines[3].Colour, kTrackPalette[0]);
    EXPECT_EQ(lines[4].Colour, kTrackPalette[0]);
    EXPECT_EQ(lines[5].Colour, kTrackPalette[0]);
    EXPECT_EQ(lines[6].Colour, kTrackPalette[1]);
}

TEST(DrawTrackPreview, TrackBeyondTheViewIsClipped) {
    // From 100 m to 250 m east: x runs from 160 to 235, past the right edge at 219.
    const TrackCurve c = CurveOf({{100, 0, 0}, {}, {}, {}, {250, 0, 0}});
    RasterSurface plan, side;
    DrawTrackPreview(OneSegment(0), c, plan, side);
    EXPECT_EQ(plan.PixelAt(219, 110), kTrackPalette[0]);
    EXPECT_EQ(plan.PixelAt(160, 110), kTrackPalette[0]);
    EXPECT_EQ(side.PixelAt(219, 110), kTrackPalette[0]);
}

TEST(DrawTrackPreview, AfterAnElementLinesAreOnePixelAgain) {
    RasterSurface plan, side;
    const element::ElementRecord e = testing::MakeSampleElement();
    DrawElementPreview(e, geometry::SampleElementCurve(e), plan, side);
    EXPECT_EQ(plan.LineWidth(), 3);
    // A diagonal, so that no grid or axis line runs beside it.
    const TrackCurve c = CurveOf({{20, 0, 26}, {}, {}, {}, {60, 0, 66}});
    DrawTrackPreview(OneSegment(0), c, plan, side);
    EXPECT_EQ(plan.LineWidth(), 1);
    EXPECT_EQ(plan.PixelAt(133, 136), kTrackPalette[0]);
    EXPECT_NE(plan.PixelAt(134, 136), kTrackPalette[0]);
    EXPECT_NE(plan.PixelAt(133, 137), kTrackPalette[0]);
}

TEST(DrawTrackPreview, SampleTrackShowsItsSegmentColours) {
    const track::TrackRecord t = testing::MakeSampleTrack();
    RasterSurface plan, side;
    DrawTrackPreview(t, geometry::SampleTrackCurve(t), plan, side);
    for (std::size_t type = 0; type <= 4; ++type) {
        bool found = false;
        for (int y = 0; y < 220 && !found; ++y) {
            for (int x = 0; x < 220 && !found; ++x)
                found = plan.PixelAt(x, y) == kTrackPalette[type];
        }
        EXPECT_TRUE(found) << "segment type " << type;
    }
    // Nothing of this track lies below ground, so the side view below y = 110 stays black.
    for (int y = 112; y < 220; ++y) {
        for (int x = 0; x < 220; ++x) ASSERT_EQ(side.PixelAt(x, y), kBackground) << x << "," << y;
    }
}

}  // namespace
}  // namespace railkit::preview
