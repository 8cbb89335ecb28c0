#include "tools/track/shuttle_make.h"

#include <gtest/gtest.h>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Bits;

track::TrackRecord OpenFiveNodeTrack() {
    track::TrackRecord t;
    const float rolls[] = {0.0f, 10.0f, -20.0f, 30.5f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        track::TrackNode n = testing::NodeAt({10.0f * i, 2.0f + i, -3.0f * i}, rolls[i]);
        n.CtrlIn.Y -= 0.5f;  // makes In and Out tell apart in every coordinate
        n.Flag1 = i % 2 == 0;
        n.Flag2 = i == 3;
        n.Flag3 = i == 1;
        t.Nodes.push_back(n);
        track::TrackSegment s;
        s.SegType = i == 0 ? track::kSegStation : track::kSegLift;
        s.Tunnel = true;
        s.Lift.Num1 = 4.0f;
        t.Segments.push_back(s);
    }
    testing::SetCounts(t);
    return t;
}

TEST(MakeShuttle, FiveNodesBecomeTenDoubledBack) {
    const track::TrackRecord before = OpenFiveNodeTrack();
    track::TrackRecord t = before;
    MakeShuttle(t);
    ASSERT_EQ(t.NodeCount, 10);
    ASSERT_EQ(t.SegmentCount, 10);
    EXPECT_TRUE(t.CompleteCircuit);
    for (int k = 0; k < 5; ++k) {
        const track::TrackNode& original = before.Nodes[4 - k];
        const track::TrackNode& copy = t.Nodes[5 + k];
        EXPECT_EQ(copy.Pos, original.Pos) << k;
        EXPECT_EQ(copy.CtrlIn, original.CtrlOut) << k;
        EXPECT_EQ(copy.CtrlOut, original.CtrlIn) << k;
        EXPECT_EQ(Bits(copy.Roll), Bits(-original.Roll)) << k;
        EXPECT_EQ(copy.Flag1, original.Flag1);
        EXPECT_EQ(copy.Flag2, original.Flag2);
        EXPECT_EQ(copy.Flag3, original.Flag3);
        // The first half keeps everything.
        EXPECT_EQ(t.Nodes[k].Pos, before.Nodes[k].Pos);
        EXPECT_EQ(t.Nodes[k].CtrlIn, before.Nodes[k].CtrlIn);
        EXPECT_EQ(t.Segments[k].SegType, before.Segments[k].SegType);
        EXPECT_TRUE(t.Segments[k].Tunnel);
        // The returning half is normal track with default settings.
        EXPECT_EQ(t.Segments[5 + k].SegType, track::kSegNormal);
        EXPECT_FALSE(t.Segments[5 + k].Tunnel);
        EXPECT_EQ(t.Segments[5 + k].Lift.Num1, 0.0f);
    }
    EXPECT_EQ(Bits(t.Nodes[5].Roll), Bits(-0.0f));  // a roll of 0 becomes -0
    EXPECT_EQ(Bits(t.Nodes[9].Roll), Bits(-0.0f));
}

TEST(MakeShuttle, StaleRecordsBeyondTheCountsAreReplaced) {
    track::TrackRecord t = OpenFiveNodeTrack();
    t.NodeCount = 3;
    t.SegmentCount = 3;
    MakeShuttle(t);
    EXPECT_EQ(t.NodeCount, 6);
    EXPECT_EQ(t.Nodes[3].Pos, t.Nodes[2].Pos);
    EXPECT_EQ(t.Segments[3].SegType, track::kSegNormal);
    EXPECT_FALSE(t.Segments[4].Tunnel);
    EXPECT_EQ(t.Nodes.size(), 6u);
}

TEST(MakeShuttle, NoNodesStillClosesTheCircuit) {
    track::TrackRecord t;
    t.SegmentCount = 0;
    MakeShuttle(t);
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_EQ(t.SegmentCount, 0);
    EXPECT_TRUE(t.CompleteCircuit);
}

}  // namespace
}  // namespace railkit::tools
