#include "tools/track/rotate_track.h"

#include <gtest/gtest.h>

#include "geometry/matrix3d.h"
#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Coordinates;

TEST(RotateTrack, PlusNinetyTurnsEastToNorth) {
    track::TrackRecord t;
    t.Nodes = {testing::NodeAt({10.0f, 4.0f, 0.0f})};
    t.NodeCount = 1;
    RotateTrack(t, 90.0f, true);
    EXPECT_NEAR(t.Nodes[0].Pos.X, 0.0f, 1e-5f);
    EXPECT_NE(t.Nodes[0].Pos.X, 0.0f);  // the angle is rounded to a float before its cosine
    EXPECT_EQ(t.Nodes[0].Pos.Y, 4.0f);
    EXPECT_FLOAT_EQ(t.Nodes[0].Pos.Z, -10.0f);
    // The control points turn with the node: "out" pointed east, now north.
    EXPECT_LT(t.Nodes[0].CtrlOut.Z, t.Nodes[0].Pos.Z);
}

TEST(RotateTrack, EveryPointGoesThroughTheSameMatrix) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    RotateTrack(after, 37.0f, true);
    const Matrix4 m = geometry::MatrixRotationY(37.0f);
    track::TrackRecord beforeCopy = before;
    const auto from = Coordinates(beforeCopy);
    const auto to = Coordinates(after);
    for (std::size_t i = 0; i < from.size(); ++i) {
        EXPECT_EQ(*to[i], geometry::MatrixTransformPoint(m, *from[i])) << i;
    }
    EXPECT_TRUE(testing::OnlyCoordinatesChanged(before, after));
}

TEST(RotateTrack, ZeroDegreesKeepsEveryBitAndFullTurnComesClose) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    RotateTrack(after, 0.0f, true);
    EXPECT_EQ(testing::Bytes(after), testing::Bytes(before));

    RotateTrack(after, 360.0f, true);
    track::TrackRecord beforeCopy = before;
    const auto from = Coordinates(beforeCopy);
    const auto to = Coordinates(after);
    for (std::size_t i = 0; i < from.size(); ++i) {
        EXPECT_NEAR(to[i]->X, from[i]->X, 1e-4f);
        EXPECT_NEAR(to[i]->Z, from[i]->Z, 1e-4f);
        EXPECT_EQ(to[i]->Y, from[i]->Y);
    }
}

TEST(RotateTrack, BoxClearedLeavesSupportsAlone) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    RotateTrack(after, 90.0f, false);
    EXPECT_NE(after.Nodes[0].Pos, before.Nodes[0].Pos);
    EXPECT_EQ(after.FreeNodes, before.FreeNodes);
    EXPECT_EQ(after.FundNodes[0].Pos, before.FundNodes[0].Pos);
}

}  // namespace
}  // namespace railkit::tools
