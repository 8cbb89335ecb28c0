#include "geometry/bezier.h"

#include <gtest/gtest.h>

namespace railkit::geometry {
namespace {

const Vector3 kP0{1.1f, -2.7f, 1e-3f};
const Vector3 kP1{13.3f, 4.9f, -8.1f};
const Vector3 kP2{-0.3f, 77.7f, 5.5f};
const Vector3 kP3{9.87654f, 0.1f, -123.456f};

TEST(BezierPoint, EndsAreTheEndPointsExactly) {
    EXPECT_EQ(BezierPoint(kP0, kP1, kP2, kP3, 0.0f), kP0);
    EXPECT_EQ(BezierPoint(kP0, kP1, kP2, kP3, 1.0f), kP3);
}

TEST(BezierPoint, MidpointWeighsTheControlPointsOneThreeThreeOne) {
    // (0 + 3 * 8 + 3 * 16 + 8) / 8 = 10, all exact in binary.
    const Vector3 p = BezierPoint({0, 0, 0}, {8, 0, -8}, {16, 4, -16}, {8, 8, -8}, 0.5f);
    EXPECT_EQ(p, (Vector3{10, 2.5f, -10}));
}

TEST(BezierPoint, EvenlySpacedControlPointsGiveAStraightUniformLine) {
    for (float t : {0.1f, 0.25f, 0.7f, 0.9999993f}) {
        const Vector3 p =
            BezierPoint({0, 0, 0}, {10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}, t);
        EXPECT_NEAR(p.X, 10.0 * t, 1e-5) << t;
        EXPECT_EQ(p.Y, 0.0f);
        EXPECT_EQ(p.Z, 0.0f);
    }
}

TEST(BezierPoint, EachAxisUsesOnlyItsOwnCoordinates) {
    const Vector3 p = BezierPoint({1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0.37f);
    EXPECT_NEAR(p.X, 1.0, 1e-6);
    EXPECT_EQ(p.Y, 0.0f);
    EXPECT_EQ(p.Z, 0.0f);
}

TEST(BezierWeightSteps, FloatStepsGiveOneHundredAndOneAndNineteenValues) {
    const std::vector<BezierWeights> track = BezierWeightSteps(0.01f, 1.0f);
    ASSERT_EQ(track.size(), 101u);
    // The last t is about 0.9999993, not 1: a little of P0 is left in its weights.
    EXPECT_GT(track.back().W0 + track.back().W1, 0.0);
    EXPECT_NEAR(track.back().W3, 0.999998, 1e-6);
    EXPECT_EQ(BezierWeightSteps(0.05f, 0.95f).size(), 19u);
    EXPECT_TRUE(BezierWeightSteps(0.0f, 1.0f).empty());
}

TEST(BezierPoint, WeightStepsGiveThePointAtEveryStepToTheBit) {
    const std::vector<BezierWeights> weights = TrackCurveWeights();
    ASSERT_EQ(weights.size(), 101u);
    float t = 0.0f;
    for (std::size_t k = 0; k < weights.size(); ++k, t += 0.01f) {
        EXPECT_EQ(BezierPoint(kP0, kP1, kP2, kP3, weights[k]), BezierPoint(kP0, kP1, kP2, kP3, t))
            << k;
    }
}

}  // namespace
}  // namespace railkit::geometry
