/*
 * Turns small element records about one coordinate axis at a time and checks where the node
 * positions and their control points end up. The tests build a record, mostly from the shared
 * fixture, call RotateElement on it in place and compare it with an untouched copy or with
 * coordinates worked out by hand. The comparison is exact where the same float steps must give the
 * same result, and near where a sine or cosine leaves a remainder. The last test covers the bytes
 * that are not geometry.
 */
#include "tools/element/rotate_element.h"

#include <gtest/gtest.h>

#include "geometry/matrix3d.h"
#include "tests/tools/element/element_fixture.h"

namespace railkit::tools {
namespace {

using testing::ElementArriving;

// Equality is exact here: a zero angle has sine 0 and cosine 1, so no coordinate may change
// through rounding, whichever axis is used.
TEST(RotateElement, ZeroDegreesKeepsEveryCoordinate) {
    const element::ElementRecord before = ElementArriving(1, -1);
    for (std::int16_t axis : {kElementAxisX, kElementAxisZ, kElementAxisY}) {
        element::ElementRecord e = before;
        RotateElement(e, axis, 0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(e.ElemNodes[k].Pos, before.ElemNodes[k].Pos);
            EXPECT_EQ(e.ElemNodes[k].CtrlIn, before.ElemNodes[k].CtrlIn);
            EXPECT_EQ(e.ElemNodes[k].CtrlOut, before.ElemNodes[k].CtrlOut);
        }
    }
}

TEST(RotateElement, PlusNinetyAboutYTurnsAnEastStartNorth) {
    element::ElementRecord e;
    e.ElemNodes.push_back(testing::ElemNode({0, 0, 0}, {-2, 0, 0}, {2, 0, 0}, 3.0f));
    e.ElemNodes.push_back(testing::ElemNode({10, 1, 0}, {8, 1, 0}, {12, 1, 0}, 0.0f));
    // The stored count is 1 although two nodes are held, and node 1 is still expected to turn with
    // node 0.
    e.ElemNodeCount = 1;
    RotateElement(e, kElementAxisY, 90.0f);
    // The control point goes from (2, 0, 0) to (0, 0, -2). X gets a tolerance because the cosine
    // of 90 degrees need not come out as exactly 0 in floats.
    EXPECT_NEAR(e.ElemNodes[0].CtrlOut.X, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(e.ElemNodes[0].CtrlOut.Z, -2.0f);
    EXPECT_EQ(e.ElemNodes[0].Pos, (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(e.ElemNodes[1].Pos.Z, -10.0f);
    EXPECT_EQ(e.ElemNodes[1].Pos.Y, 1.0f);
    EXPECT_EQ(e.ElemNodes[0].Roll, 3.0f);
}

// Each button uses its own axis: index 0 X, 1 Z, 2 Y.
TEST(RotateElement, EachIndexUsesItsAxis) {
    struct Case {
        std::int16_t Axis;
        Matrix4 (*Builder)(float);
    };
    const Case cases[] = {{kElementAxisX, geometry::MatrixRotationX},
                          {kElementAxisZ, geometry::MatrixRotationZ},
                          {kElementAxisY, geometry::MatrixRotationY}};
    const element::ElementRecord before = ElementArriving(1, -1);
    for (const Case& c : cases) {
        element::ElementRecord e = before;
        RotateElement(e, c.Axis, -45.0f);
        // The expected points use the builder for this axis on the untouched copy, so a difference
        // in the last bit already fails.
        const Matrix4 m = c.Builder(-45.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(e.ElemNodes[k].Pos,
                      geometry::MatrixTransformPoint(m, before.ElemNodes[k].Pos));
            EXPECT_EQ(e.ElemNodes[k].CtrlIn,
                      geometry::MatrixTransformPoint(m, before.ElemNodes[k].CtrlIn));
            EXPECT_EQ(e.ElemNodes[k].CtrlOut,
                      geometry::MatrixTransformPoint(m, before.ElemNodes[k].CtrlOut));
        }
    }
}

TEST(RotateElement, OtherAxisChangesNothing) {
    const element::ElementRecord before = ElementArriving(1, 0);
    element::ElementRecord e = before;
    RotateElement(e, 3, 90.0f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(e.ElemNodes[k].Pos, before.ElemNodes[k].Pos);
}

}  // namespace
}  // namespace railkit::tools

namespace railkit::tools {
namespace {

// Rotating moves the points only: every kept byte stays where it was.
TEST(RotateElementKeptBytes, StayAsTheyWere) {
    element::ElementRecord e = testing::ElementArriving(0.0f, -1.0f);
    e.ElemNodes[1].RecordExtra = {1, 2, 3, 4, 5, 6, 7, 8};
    e.HeaderReserved[0] = 9;
    e.TrailingBytes = {7, 7};
    const element::ElementRecord before = e;
    RotateElement(e, 1, 30.0f);
    // Proves that the rotation took place; without it, a call that did nothing would pass the
    // equalities below.
    EXPECT_NE(e.ElemNodes[1].Pos, before.ElemNodes[1].Pos);
    EXPECT_EQ(e.ElemNodes[1].RecordExtra, before.ElemNodes[1].RecordExtra);
    EXPECT_EQ(e.HeaderReserved, before.HeaderReserved);
    EXPECT_EQ(e.TrailingBytes, before.TrailingBytes);
}

}  // namespace
}  // namespace railkit::tools
