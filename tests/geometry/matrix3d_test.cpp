#include "geometry/matrix3d.h"

#include <gtest/gtest.h>

namespace railkit::geometry {
namespace {

TEST(MatrixRotation, ZeroDegreesIsTheIdentity) {
    for (auto build : {MatrixRotationX, MatrixRotationY, MatrixRotationZ}) {
        EXPECT_EQ(build(0.0f), MatrixIdentity());
    }
}

TEST(MatrixRotation, QuarterTurnAboutYTakesEastToNorthWithFloatRadians) {
    const Vector3 p = MatrixTransformPoint(MatrixRotationY(90.0f), {1.0f, 0.0f, 0.0f});
    // The radians are rounded to a float (1.57079637, a little above pi / 2) before the cosine
    // is taken, so east does not land exactly on the axis.
    EXPECT_NEAR(p.X, -4.3711388e-8, 1e-14);
    EXPECT_LT(p.X, 0.0f);
    EXPECT_EQ(p.Y, 0.0f);
    EXPECT_EQ(p.Z, -1.0f);
}

TEST(MatrixRotation, FullTurnIsNotExactlyTheIdentity) {
    const Matrix4 m = MatrixRotationY(360.0f);
    EXPECT_NE(m, MatrixIdentity());
    EXPECT_NEAR(m(0, 2), 1.7484555e-7, 1e-12);
    EXPECT_NEAR(m(2, 0), -1.7484555e-7, 1e-12);
    EXPECT_EQ(m(0, 0), 1.0f);
    EXPECT_EQ(m(1, 1), 1.0f);
}

struct AxisCase {
    const char* Name;
    Matrix4 (*Build)(float);
    Vector3 In;
    Vector3 Out;  // after a quarter turn, to within float rounding
};

class QuarterTurn : public ::testing::TestWithParam<AxisCase> {};

TEST_P(QuarterTurn, MovesTheAxisPointWhereTheTableSays) {
    const AxisCase& c = GetParam();
    const Vector3 p = MatrixTransformPoint(c.Build(90.0f), c.In);
    EXPECT_NEAR(p.X, c.Out.X, 1e-6);
    EXPECT_NEAR(p.Y, c.Out.Y, 1e-6);
    EXPECT_NEAR(p.Z, c.Out.Z, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, QuarterTurn,
    ::testing::Values(AxisCase{"XTakesUpToSouth", MatrixRotationX, {0, 1, 0}, {0, 0, 1}},
                      AxisCase{"XTakesSouthToDown", MatrixRotationX, {0, 0, 1}, {0, -1, 0}},
                      AxisCase{"YTakesSouthToEast", MatrixRotationY, {0, 0, 1}, {1, 0, 0}},
                      AxisCase{"YKeepsUp", MatrixRotationY, {0, 1, 0}, {0, 1, 0}},
                      AxisCase{"ZTakesEastToUp", MatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
                      AxisCase{"ZTakesUpToWest", MatrixRotationZ, {0, 1, 0}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MatrixTranslation, ShiftsEveryPointIncludingTheOrigin) {
    const Matrix4 t = MatrixTranslation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(MatrixTransformPoint(t, {0, 0, 0}), (Vector3{1, 2, 3}));
    EXPECT_EQ(MatrixTransformPoint(t, {-4, 5, 0.5f}), (Vector3{-3, 7, 3.5f}));
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t(3, 3), 1.0f);
}

TEST(MatrixMultiply, TranslationTimesRotationRotatesFirst) {
    const Matrix4 shiftAfterTurn = MatrixMultiply(MatrixTranslation(1, 2, 3), MatrixRotationY(90));
    const Vector3 a = MatrixTransformPoint(shiftAfterTurn, {1, 0, 0});
    EXPECT_NEAR(a.X, 1.0, 1e-6);
    EXPECT_NEAR(a.Y, 2.0, 1e-6);
    EXPECT_NEAR(a.Z, 2.0, 1e-6);  // east turned to north (-1), then shifted by 3

    // The other order shifts (1, 0, 0) to (2, 2, 3) first and then turns it.
    const Matrix4 turnAfterShift = MatrixMultiply(MatrixRotationY(90), MatrixTranslation(1, 2, 3));
    const Vector3 b = MatrixTransformPoint(turnAfterShift, {1, 0, 0});
    EXPECT_NEAR(b.X, 3.0, 1e-6);
    EXPECT_NEAR(b.Y, 2.0, 1e-6);
    EXPECT_NEAR(b.Z, -2.0, 1e-6);
}

TEST(MatrixMultiply, ByTheIdentityKeepsEveryBit) {
    const Matrix4 m = MatrixMultiply(MatrixRotationX(33.3f), MatrixTranslation(0.1f, -7, 1e5f));
    EXPECT_EQ(MatrixMultiply(m, MatrixIdentity()), m);
    EXPECT_EQ(MatrixMultiply(MatrixIdentity(), m), m);
}

// 1e8 + 5 + 5 is 100000010 in double, which rounds to the float 100000008; adding in float one
// term at a time would give 100000016.
TEST(MatrixArithmetic, SumsAreAccumulatedInDoubleAndRoundedOnce) {
    Matrix4 rowOfOnes = MatrixIdentity();
    rowOfOnes(0, 1) = 1.0f;
    rowOfOnes(0, 2) = 1.0f;
    EXPECT_EQ(MatrixTransformPoint(rowOfOnes, {1e8f, 5.0f, 5.0f}).X, 100000008.0f);

    Matrix4 a;
    a(0, 0) = 1e8f;
    a(0, 1) = 5.0f;
    a(0, 2) = 5.0f;
    Matrix4 b;
    b(0, 0) = b(1, 0) = b(2, 0) = 1.0f;
    EXPECT_EQ(MatrixMultiply(a, b)(0, 0), 100000008.0f);
}

TEST(MatrixTransformPoint, IgnoresTheBottomRow) {
    Matrix4 m = MatrixTranslation(1, 1, 1);
    m(3, 0) = 5.0f;
    m(3, 3) = 2.0f;
    EXPECT_EQ(MatrixTransformPoint(m, {1, 2, 3}), (Vector3{2, 3, 4}));
}

}  // namespace
}  // namespace railkit::geometry
