#include "preview/element_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "preview/palette.h"
#include "preview/raster_surface.h"
#include "tests/preview/recording_surface.h"
#include "tests/support/track_builder.h"

namespace railkit::preview {
namespace {

using geometry::ElementCurve;

ElementCurve ElementCurveOf(std::vector<Vector3> points) {
    ElementCurve c;
    c.ElemCurvePoints = std::move(points);
    c.ElemCurvePointLast = static_cast<std::int32_t>(c.ElemCurvePoints.size()) - 1;
    return c;
}

// Grid positions drawn as horizontal plan lines.
std::vector<float> GridRows(const RecordingSurface& view) {
    std::vector<float> rows;
    for (const DrawCall& c : view.LinesIn(kElementPalette[kPaletteGrid])) {
        if (c.Y1 == c.Y2) rows.push_back(c.Y1);
    }
    return rows;
}

struct ScaleCase {
    float Extent;  // metres along one axis
    float Scale;
    std::int32_t GridStep;
    std::int32_t FirstLine;
};

class ElementScaleRule : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ElementScaleRule, FollowsTheLargestExtent) {
    const ScaleCase& c = GetParam();
    // The extent along Z (the last axis looked at), with smaller extents in X and Y.
    const ElementScale s = ElementPreviewScale(ElementCurveOf({{0, 0, 0}, {1, 2, -c.Extent}}));
    EXPECT_EQ(s.Scale, c.Scale);
    EXPECT_EQ(s.GridStep, c.GridStep);
    EXPECT_EQ(s.FirstLine, c.FirstLine);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ElementScaleRule,
                         ::testing::Values(ScaleCase{20, 3.0f, 30, 20},  // 5.5 rounds to 6
                                           ScaleCase{44, 1.0f, 10, 0},   // 2.5 rounds to 2
                                           ScaleCase{100, 0.5f, 5, 0},   // 1.1 rounds to 1
                                           ScaleCase{20.4f, 3.0f, 30, 20},
                                           ScaleCase{10, 5.5f, 55, 0},  // 11 / 2 = 5.5
                                           ScaleCase{200, 0.5f, 5, 0}));

TEST(ElementScaleRule, WorkedExampleGridLines) {
    RecordingSurface plan, side;
    const ElementCurve c = ElementCurveOf({{0, 0, 0}, {20, 0, 0}});
    element::ElementRecord e;
    e.ElemNodes.resize(2);
    e.ElemNodeCount = 1;
    DrawElementPreview(e, c, plan, side);
    const std::vector<float> expected{20, 50, 80, 110, 140, 170, 200};
    EXPECT_EQ(GridRows(plan), expected);
    EXPECT_EQ(GridRows(side), expected);
}

TEST(ElementScaleRule, DegenerateSizesGetAScaleThatFits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<Vector3>> cases{
        {{0, 0, 0}},                   // no extent at all
        {{0, 0, 0}, {0.4f, 0, 0}},     // rounds to a range of 0
        {{0, 0, 0}, {220, 0, 0}},      // 110 / 220 = 0.5 rounds to 0
        {{0, 0, 0}, {0, 0, 5000}},     //
        {{0, 0, 0}, {0, 3e9f, 0}},     // beyond a 32-bit range
        {{0, 0, 0}, {nan, nan, nan}},  //
        {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}},
    };
    for (const auto& points : cases) {
        const ElementScale s = ElementPreviewScale(ElementCurveOf(points));
        EXPECT_TRUE(std::isfinite(s.Scale));
        EXPECT_GE(s.Scale, 0.0f);
        EXPECT_GE(s.GridStep, 1);
        EXPECT_GE(s.FirstLine, 0);
        EXPECT_LT(s.FirstLine, std::max(s.GridStep, 111));
        EXPECT_EQ((110 - s.FirstLine) % s.GridStep, 0) << "a grid line passes through the centre";
    }
    // Large elements stay within half the view, with grid lines at least 5 pixels apart.
    for (float extent : {220.0f, 999.0f, 5000.0f, 1e6f}) {
        const ElementScale s = ElementPreviewScale(ElementCurveOf({{0, 0, 0}, {extent, 0, 0}}));
        EXPECT_GT(s.Scale, 0.0f) << extent;
        EXPECT_LE(s.Scale * extent, 110.0f) << extent;
        EXPECT_GE(s.GridStep, 5) << extent;
    }
}

TEST(DrawElementPreview, OneCurveGivesNineteenPiecesAndTwoMarkersPerView) {
    element::ElementRecord e;
    e.ElemNodeCount = 1;
    e.ElemNodes.resize(2);
    e.ElemNodes[0].CtrlOut = {0, 0, -3};
    e.ElemNodes[1].Pos = {0, 2, -10};
    e.ElemNodes[1].CtrlIn = {0, 2, -7};
    const ElementCurve c = geometry::SampleElementCurve(e);
    ASSERT_EQ(c.ElemCurvePointLast, 19);
    RecordingSurface plan, side;
    DrawElementPreview(e, c, plan, side);
    for (const RecordingSurface* view : {&plan, &side}) {
        EXPECT_EQ(view->LinesIn(kElementPalette[0]).size(), 19u);
        const std::vector<DrawCall> points = view->Of(DrawCall::Point);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].Colour, (Rgb{255, 255, 0}));    // start in yellow
        EXPECT_EQ(points[1].Colour, (Rgb{255, 255, 255}));  // end in white
        const std::vector<DrawCall> widths = view->Of(DrawCall::Width);
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_EQ(widths[0].Pixels, 1);
        EXPECT_EQ(widths[1].Pixels, 3);
    }
    // Extent 10 m: scale 5.5. Plan from above (north up), side from the east (north right).
    const std::vector<DrawCall> planPoints = plan.Of(DrawCall::Point);
    EXPECT_EQ(planPoints[1].X1, 110.0f);
    EXPECT_EQ(planPoints[1].Y1, 55.0f);
    const std::vector<DrawCall> sidePoints = side.Of(DrawCall::Point);
    EXPECT_EQ(sidePoints[1].X1, 165.0f);
    EXPECT_EQ(sidePoints[1].Y1, 99.0f);
}

TEST(DrawElementPreview, SampleElementOnTheRaster) {
    const element::ElementRecord e = testing::MakeSampleElement();
    RasterSurface plan, side;
    DrawElementPreview(e, geometry::SampleElementCurve(e), plan, side);
    // Extent 20 m, scale 3: the start node at the centre, the last node (20, 0, -20) at
    // (170, 50) in plan and at (170, 110) in the side view, each as a 3 x 3 white dot.
    EXPECT_EQ(plan.PixelAt(110, 110), (Rgb{255, 255, 0}));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            EXPECT_EQ(plan.PixelAt(170 + dx, 50 + dy), (Rgb{255, 255, 255}));
            EXPECT_EQ(side.PixelAt(170 + dx, 110 + dy), (Rgb{255, 255, 255}));
        }
    }
    // The straight first piece runs north from the centre.
    EXPECT_EQ(plan.PixelAt(110, 95), kElementPalette[0]);
    EXPECT_EQ(plan.PixelAt(20, 20), kElementPalette[kPaletteGrid]);
}

TEST(DrawElementPreview, HugeElementDoesNotFail) {
    element::ElementRecord e;
    e.ElemNodeCount = 1;
    e.ElemNodes.resize(2);
    e.ElemNodes[1].Pos = {1e7f, 0, 0};
    e.ElemNodes[1].CtrlIn = {1e7f, 0, 0};
    RasterSurface plan, side;
    DrawElementPreview(e, geometry::SampleElementCurve(e), plan, side);
    EXPECT_EQ(plan.PixelAt(165, 110), (Rgb{255, 255, 255}));  // the end node, 55 pixels east
}

}  // namespace
}  // namespace railkit::preview
