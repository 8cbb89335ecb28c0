#include "tools/track/scale_track.h"

#include <gtest/gtest.h>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Coordinates;

TEST(ScaleTrack, ZeroPercentPutsEveryPointAtTheOrigin) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    ScaleTrack(after, 0.0f, true);
    for (const Vector3* p : Coordinates(after)) {
        EXPECT_EQ(p->X, 0.0f);
        EXPECT_EQ(p->Y, 0.0f);
        EXPECT_EQ(p->Z, 0.0f);
    }
    EXPECT_TRUE(testing::OnlyCoordinatesChanged(before, after));
}

TEST(ScaleTrack, HundredPercentKeepsEveryBit) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    ScaleTrack(after, 1.0f, true);
    EXPECT_EQ(testing::Bytes(after), testing::Bytes(before));
}

// Scaling is about the world origin, heights included.
TEST(ScaleTrack, HalfScalesAboutTheOrigin) {
    track::TrackRecord t = testing::MakeTwoNodeTrack();
    ScaleTrack(t, 0.5f, true);
    EXPECT_EQ(t.Nodes[0].Pos, (Vector3{1.5f, 2.5f, -3.5f}));
    EXPECT_EQ(t.Nodes[1].CtrlOut, (Vector3{-5.75f, 4.0f, 10.875f}));
    EXPECT_EQ(t.FreeNodes[0], (Vector3{0.75f, 1.0f, -1.625f}));
    EXPECT_EQ(t.FundNodes[0].Pos, (Vector3{3.5f, 0.0f, -4.75f}));
}

TEST(ScaleTrack, ProductIsRoundedOnceFromDouble) {
    track::TrackRecord t;
    t.Nodes = {testing::NodeAt({1.1f, 3.3f, -7.7f})};
    t.NodeCount = 1;
    const float factor = static_cast<float>(1.2345);
    ScaleTrack(t, factor, true);
    EXPECT_EQ(t.Nodes[0].Pos.X, static_cast<float>(static_cast<double>(1.1f) * factor));
    EXPECT_EQ(t.Nodes[0].Pos.Z, static_cast<float>(static_cast<double>(-7.7f) * factor));
}

TEST(ScaleTrack, BoxClearedLeavesSupportsAlone) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    ScaleTrack(after, 2.0f, false);
    EXPECT_EQ(after.Nodes[0].Pos, (Vector3{6.0f, 10.0f, -14.0f}));
    EXPECT_EQ(after.FreeNodes, before.FreeNodes);
    EXPECT_EQ(after.FundNodes[0].Pos, before.FundNodes[0].Pos);
}

}  // namespace
}  // namespace railkit::tools
