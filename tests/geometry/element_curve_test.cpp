#include "geometry/element_curve.h"

#include <gtest/gtest.h>

#include "tests/support/track_builder.h"

namespace railkit::geometry {
namespace {

TEST(SampleElementCurve, ThreeCurvesGiveFiftyEightPoints) {
    const element::ElementRecord e = testing::MakeSampleElement();
    const ElementCurve c = SampleElementCurve(e);
    ASSERT_EQ(c.ElemCurvePoints.size(), 58u);
    EXPECT_EQ(c.ElemCurvePointLast, 57);
    // Each piece starts at its node (t = 0) and the list ends on the last node (t = 1).
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(c.ElemCurvePoints[19 * k], e.ElemNodes[k].Pos);
    EXPECT_EQ(c.ElemCurvePoints.back(), e.ElemNodes[3].Pos);
}

TEST(SampleElementCurve, SamplesStopAtNinetyPercentOfEachPiece) {
    // A straight piece 20 m north: samples at t = 0, 0.05, ..., 0.90, then the end.
    element::ElementRecord e;
    e.ElemNodeCount = 1;
    e.ElemNodes.resize(2);
    e.ElemNodes[0].CtrlOut = {0, 0, -20.0f / 3};
    e.ElemNodes[1].Pos = {0, 0, -20};
    e.ElemNodes[1].CtrlIn = {0, 0, -40.0f / 3};
    const ElementCurve c = SampleElementCurve(e);
    ASSERT_EQ(c.ElemCurvePointLast, 19);
    EXPECT_NEAR(c.ElemCurvePoints[18].Z, -18.0, 1e-3);
    EXPECT_EQ(c.ElemCurvePoints[19].Z, -20.0f);
    for (std::size_t i = 1; i < 19; ++i) {
        EXPECT_NEAR(c.ElemCurvePoints[i].Z - c.ElemCurvePoints[i - 1].Z, -1.0, 1e-3) << i;
    }
}

TEST(SampleElementCurve, ElementWithoutCurvesIsTheOriginAlone) {
    element::ElementRecord e;
    e.ElemNodes.resize(1);
    e.ElemNodes[0].Pos = {3, 4, 5};
    for (std::int32_t count : {0, -5}) {
        e.ElemNodeCount = count;
        const ElementCurve c = SampleElementCurve(e);
        ASSERT_EQ(c.ElemCurvePoints.size(), 1u);
        EXPECT_EQ(c.ElemCurvePoints[0], (Vector3{0, 0, 0}));
        EXPECT_EQ(c.ElemCurvePointLast, 0);
    }
}

TEST(SampleElementCurve, CountBeyondTheNodesHeldUsesOnlyWholePieces) {
    element::ElementRecord e = testing::MakeSampleElement();
    e.ElemNodeCount = 10;  // only nodes 0 .. 3 exist
    EXPECT_EQ(SampleElementCurve(e).ElemCurvePointLast, 57);
    e.ElemNodes.clear();
    EXPECT_EQ(SampleElementCurve(e).ElemCurvePointLast, 0);
}

}  // namespace
}  // namespace railkit::geometry
