#include "tools/element/reverse_element.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "tests/tools/element/element_fixture.h"
#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Bits;
using testing::ElementArriving;
using testing::StartHeading;

void ExpectVectorNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.X, b.X, tolerance);
    EXPECT_NEAR(a.Y, b.Y, tolerance);
    EXPECT_NEAR(a.Z, b.Z, tolerance);
}

struct Arrival {
    const char* Name;
    float DirX, DirZ;
    friend void PrintTo(const Arrival& a, std::ostream* os) { *os << a.Name; }
};

class ReverseArriving : public ::testing::TestWithParam<Arrival> {};

// Whatever direction the old end arrived from, the reversed element starts heading north at the
// origin, with its old end first.
TEST_P(ReverseArriving, StartsHeadingNorthAtTheOrigin) {
    const element::ElementRecord before = ElementArriving(GetParam().DirX, GetParam().DirZ);
    element::ElementRecord e = before;
    ReverseElement(e);
    ASSERT_EQ(e.ElemNodes.size(), 3u);
    EXPECT_EQ(e.ElemNodeCount, 2);
    ExpectVectorNear(e.ElemNodes[0].Pos, {0, 0, 0}, 1e-5f);
    double x, z;
    StartHeading(e, x, z);
    EXPECT_NEAR(x, 0.0, 1e-6);
    EXPECT_NEAR(z, -1.0, 1e-6);
    // Heights are shifted, never turned: the old end was 3 m above the start.
    EXPECT_FLOAT_EQ(e.ElemNodes[2].Pos.Y, -3.0f);
    EXPECT_FLOAT_EQ(e.ElemNodes[0].CtrlOut.Y, -0.5f);  // the old end's CtrlIn, shifted
    // Roll and flags travel with their node; roll changes sign.
    EXPECT_EQ(e.ElemNodes[0].Roll, 4.0f);
    EXPECT_TRUE(e.ElemNodes[0].Flag1);
    EXPECT_EQ(e.ElemNodes[1].Roll, -12.0f);
    EXPECT_EQ(Bits(e.ElemNodes[2].Roll), Bits(-0.0f));
}

INSTANTIATE_TEST_SUITE_P(Directions, ReverseArriving,
                         ::testing::Values(Arrival{"North", 0, -1}, Arrival{"East", 1, 0},
                                           Arrival{"South", 0, 1}, Arrival{"West", -1, 0},
                                           Arrival{"NorthEast", 1, -1},
                                           Arrival{"SouthWest", -0.6f, 0.8f},
                                           Arrival{"NorthWest", -2, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// For an end arriving heading north the element is turned by the fixed half turn.
TEST(ReverseElement, ArrivingNorthTurnsByHalfATurn) {
    element::ElementRecord e = ElementArriving(0, -1);
    ReverseElement(e);
    // Old start (0, 0, 0) relative to the old end (6, 3, -20), turned by 180 degrees.
    ExpectVectorNear(e.ElemNodes[2].Pos, {6.0f, -3.0f, -20.0f}, 1e-4f);
}

TEST(ReverseElement, TwiceGivesBackOrderRolesAndRolls) {
    const element::ElementRecord before = ElementArriving(1, -1);
    element::ElementRecord e = before;
    ReverseElement(e);
    ReverseElement(e);
    // The original starts heading north at the origin, so the second reversal turns it back.
    for (std::size_t k = 0; k < 3; ++k) {
        ExpectVectorNear(e.ElemNodes[k].Pos, before.ElemNodes[k].Pos, 1e-4f);
        ExpectVectorNear(e.ElemNodes[k].CtrlIn, before.ElemNodes[k].CtrlIn, 1e-4f);
        ExpectVectorNear(e.ElemNodes[k].CtrlOut, before.ElemNodes[k].CtrlOut, 1e-4f);
        EXPECT_EQ(Bits(e.ElemNodes[k].Roll), Bits(before.ElemNodes[k].Roll)) << k;
        EXPECT_EQ(e.ElemNodes[k].Flag1, before.ElemNodes[k].Flag1);
    }
}

TEST(ReverseElement, SingleNodeStaysAtTheOrigin) {
    element::ElementRecord e;
    e.ElemNodes.push_back(testing::ElemNode({0, 0, 0}, {0, 0, 2}, {0, 0, -2}, 5.0f));
    ReverseElement(e);
    EXPECT_EQ(e.ElemNodes[0].Pos, (Vector3{0, 0, 0}));
    EXPECT_EQ(e.ElemNodes[0].Roll, -5.0f);
    ExpectVectorNear(e.ElemNodes[0].CtrlOut, {0, 0, -2}, 1e-5f);  // old CtrlIn, turned half round

    element::ElementRecord empty;
    ReverseElement(empty);
    EXPECT_TRUE(empty.ElemNodes.empty());
}

// An end with no horizontal direction (arriving straight down) keeps the fixed half turn.
TEST(ReverseElement, VerticalArrivalTurnsByHalfATurn) {
    element::ElementRecord e;
    e.ElemNodes.push_back(testing::ElemNode({0, 0, 0}, {0, 0, 2}, {0, 0, -2}, 0.0f));
    e.ElemNodes.push_back(testing::ElemNode({3, 10, -4}, {3, 12, -4}, {3, 8, -4}, 0.0f));
    e.ElemNodeCount = 1;
    ReverseElement(e);
    EXPECT_FALSE(std::isnan(e.ElemNodes[1].Pos.X));
    ExpectVectorNear(e.ElemNodes[1].Pos, {3.0f, -10.0f, -4.0f}, 1e-4f);
}

}  // namespace
}  // namespace railkit::tools

namespace railkit::tools {
namespace {

// Each node's kept record bytes go with the node to its new place; the header's and the
// trailing bytes stay. The old start, which ends no curve, brings zeros to the new end.
TEST(ReverseElementKeptBytes, MoveWithTheirNodes) {
    element::ElementRecord e = testing::ElementArriving(1.0f, 0.0f);
    e.ElemNodes.push_back(e.ElemNodes.back());
    e.ElemNodes.back().Pos.X += 10.0f;
    e.ElemNodes.back().CtrlIn.X += 10.0f;
    e.ElemNodeCount = static_cast<std::int32_t>(e.ElemNodes.size()) - 1;
    for (std::size_t k = 1; k < e.ElemNodes.size(); ++k) {
        e.ElemNodes[k].RecordExtra = {static_cast<std::uint8_t>(k),       0, 0, 0, 0, 0, 0,
                                      static_cast<std::uint8_t>(0xF0 + k)};
    }
    e.HeaderReserved[5] = 0x55;
    e.TrailingBytes = {1, 2, 3};
    const element::ElementRecord before = e;
    ReverseElement(e);
    const std::size_t n = e.ElemNodes.size();
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_EQ(e.ElemNodes[k].RecordExtra, before.ElemNodes[n - 1 - k].RecordExtra) << k;
    }
    EXPECT_EQ(e.ElemNodes[n - 1].RecordExtra, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(e.HeaderReserved, before.HeaderReserved);
    EXPECT_EQ(e.TrailingBytes, before.TrailingBytes);
}

}  // namespace
}  // namespace railkit::tools
