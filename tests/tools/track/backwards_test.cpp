/*
 * Checks RebuildBackwards, which turns a track record round in place so that it runs the other
 * way. A helper builds a closed circuit of four nodes whose segments all differ in type, and the
 * tests on non-empty tracks start from it, comparing the result with an untouched copy or with
 * worked-out numbers. The rebuild reverses nodes and segments, converts the values inside each
 * segment according to its type, and sets the train count to 1. It goes by the record's counts,
 * not the vector sizes, so the helper sets the counts last.
 */
#include "tools/track/backwards.h"

#include <gtest/gtest.h>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Bits;

// Four nodes with four segments: station, lift, transport, brake (the closing segment).
track::TrackRecord FourKindsTrack() {
    track::TrackRecord t;
    for (int i = 0; i < 4; ++i) {
        // Rolls run 0, 15, 30, 45 and Flag2 is set on node 2 alone, so a node that ends up at the
        // wrong index is noticed.
        track::TrackNode n = testing::NodeAt({5.0f * i, 1.0f, 2.0f * i}, i == 0 ? 0.0f : 15.0f * i);
        n.CtrlIn.Y = 0.5f;
        n.Flag2 = i == 2;
        t.Nodes.push_back(n);
        track::PrefabNode p;
        p.SupportCount = 2;
        p.Supports.resize(2);
        t.PrefabNodes.push_back(p);
    }
    t.Segments.resize(4);
    t.Segments[0].SegType = track::kSegStation;
    t.Segments[0].Station = {.Num5 = 8.0f, .Num6 = 3.0f, .Num7 = 12.0f, .Num8 = 9.0f};
    t.Segments[1].SegType = track::kSegLift;
    t.Segments[1].Lift = {.Num1 = 5.0f, .Num2 = 1.0f, .Num3 = 2.0f};
    t.Segments[2].SegType = track::kSegTransport;
    t.Segments[2].Transport = {.Num1 = 10.0f, .Num2 = 4.0f, .Num3 = 6.0f};
    t.Segments[3].SegType = track::kSegBrake;
    t.Segments[3].Brake.Num4 = 20.0f;
    t.Segments[3].Brake.Num5 = 30.0f;
    t.Segments[3].Brake.Num6 = 40.0f;
    t.TrainCount = 3;
    t.CompleteCircuit = true;
    t.FreeNodes = {{1.0f, 2.0f, 3.0f}};
    testing::SetCounts(t);
    return t;
}

// Multiplies in double and narrows to float once, because the results are compared with EXPECT_EQ;
// a product formed in float could differ in the last bit. Neg(10.0f, 0.3) gives -3.0f.
float Neg(float x, double f) { return static_cast<float>(-static_cast<double>(x) * f); }

TEST(RebuildBackwards, ReversesNodesAndSegments) {
    const track::TrackRecord before = FourKindsTrack();
    track::TrackRecord t = before;
    RebuildBackwards(t);
    for (int j = 0; j < 4; ++j) {
        const track::TrackNode& old = before.Nodes[3 - j];
        EXPECT_EQ(t.Nodes[j].Pos, old.Pos) << j;
        // Running the other way, a train enters a node where it used to leave it, so the two
        // control points trade places.
        EXPECT_EQ(t.Nodes[j].CtrlIn, old.CtrlOut) << j;
        EXPECT_EQ(t.Nodes[j].CtrlOut, old.CtrlIn) << j;
        // Bits are compared because == treats 0.0 and -0.0 as equal: old node 0 has roll 0, so new
        // node 3 must hold -0.0.
        EXPECT_EQ(Bits(t.Nodes[j].Roll), Bits(-old.Roll)) << j;
        EXPECT_EQ(t.Nodes[j].Flag2, old.Flag2) << j;
        EXPECT_EQ(t.PrefabNodes[j].SupportCount, 0);
    }
    // Segment j is old segment 2 - j; the closing segment keeps its index.
    EXPECT_EQ(t.Segments[0].SegType, track::kSegTransport);
    EXPECT_EQ(t.Segments[1].SegType, track::kSegLift);
    EXPECT_EQ(t.Segments[2].SegType, track::kSegStation);
    EXPECT_EQ(t.Segments[3].SegType, track::kSegBrake);

    const auto& st = t.Segments[2].Station;
    EXPECT_EQ(st.Num7, -12.0f);
    EXPECT_EQ(st.Num6, Neg(3.0f, 0.05));
    EXPECT_EQ(st.Num5, 6.0f);  // scaled, sign kept
    EXPECT_EQ(st.Num8, 9.0f);
    const auto& lift = t.Segments[1].Lift;
    EXPECT_EQ(lift.Num1, Neg(5.0f, 1.7));
    EXPECT_EQ(lift.Num2, static_cast<float>(-78.5332));
    EXPECT_EQ(lift.Num3, static_cast<float>(-19.6333));
    const auto& tr = t.Segments[0].Transport;
    EXPECT_EQ(tr.Num1, Neg(10.0f, 0.3));
    EXPECT_EQ(tr.Num2, Neg(4.0f, 0.5));
    EXPECT_EQ(tr.Num3, 6.0f);
    const auto& brake = t.Segments[3].Brake;
    EXPECT_EQ(brake.Num4, Neg(20.0f, 0.1));
    EXPECT_EQ(brake.Num5, Neg(30.0f, 0.1));
    EXPECT_EQ(brake.Num6, 40.0f);

    EXPECT_EQ(t.TrainCount, 1);
    EXPECT_TRUE(t.CompleteCircuit);
    EXPECT_EQ(t.FreeNodes, before.FreeNodes);
}

TEST(RebuildBackwards, TwiceGivesBackNodesButScalesSegmentsAgain) {
    const track::TrackRecord before = FourKindsTrack();
    track::TrackRecord t = before;
    RebuildBackwards(t);
    RebuildBackwards(t);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.Nodes[i].Pos, before.Nodes[i].Pos);
        EXPECT_EQ(t.Nodes[i].CtrlIn, before.Nodes[i].CtrlIn);
        EXPECT_EQ(t.Nodes[i].CtrlOut, before.Nodes[i].CtrlOut);
        EXPECT_EQ(Bits(t.Nodes[i].Roll), Bits(before.Nodes[i].Roll));
        EXPECT_EQ(t.Segments[i].SegType, before.Segments[i].SegType);
    }
    // The signs cancel after two passes but the factors apply twice: 3 * 0.05 * 0.05 = 0.0075 here
    // and 5 * 1.7 * 1.7 = 14.45 for the lift. The tolerance absorbs the rounding to float in each
    // pass.
    EXPECT_NEAR(t.Segments[0].Station.Num6, 0.0025f * 3.0f, 1e-7f);
    EXPECT_NEAR(t.Segments[1].Lift.Num1, 2.89f * 5.0f, 1e-5f);
    EXPECT_EQ(t.Segments[0].Station.Num7, 12.0f);
}

TEST(RebuildBackwards, EmptyTrackOnlySetsTheTrainCount) {
    track::TrackRecord t;
    t.TrainCount = 4;
    RebuildBackwards(t);
    EXPECT_EQ(t.TrainCount, 1);
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_EQ(t.SegmentCount, 0);
}

TEST(RebuildBackwards, SingleSegmentKeepsItsIndex) {
    track::TrackRecord t = FourKindsTrack();
    // Only the count is cut; the vector still holds four segments. Segment 0 is now the closing
    // one, so it keeps its place, yet its values are still converted.
    t.SegmentCount = 1;
    RebuildBackwards(t);
    EXPECT_EQ(t.Segments[0].SegType, track::kSegStation);
    EXPECT_EQ(t.Segments[0].Station.Num7, -12.0f);
    EXPECT_EQ(t.Segments[1].Lift.Num1, 5.0f);  // beyond the count: untouched
}

}  // namespace
}  // namespace railkit::tools
