#include "tools/overview/track_length.h"

#include <gtest/gtest.h>

namespace railkit::tools {
namespace {

using track::TrackNode;
using track::TrackRecord;

// Two nodes 10 m apart on the X axis with every control point on the line between them, so the
// curve out (0 -> 10) and the closing curve back (10 -> 0) are both straight.
TrackRecord TwoNodes(bool circuit) {
    TrackRecord t;
    TrackNode a, b;
    a.Pos = {0, 0, 0};
    a.CtrlOut = {10.0f / 3, 0, 0};
    a.CtrlIn = {10.0f / 3, 0, 0};
    b.Pos = {10, 0, 0};
    b.CtrlIn = {20.0f / 3, 0, 0};
    b.CtrlOut = {20.0f / 3, 0, 0};
    t.Nodes = {a, b};
    t.NodeCount = 2;
    t.CompleteCircuit = circuit;
    return t;
}

TEST(TrackLength, TwoNodesTenMetresApart) {
    const float length = TrackLength(TwoNodes(false));
    EXPECT_NEAR(length, 10.0, 1e-4);
    // The last t is a hair below 1, so the final 0.0000007 of the curve is not measured.
    EXPECT_LT(length, 10.0f);
}

TEST(TrackLength, CircuitAlsoMeasuresTheCurveBackToTheFirstNode) {
    EXPECT_NEAR(TrackLength(TwoNodes(true)), 20.0, 2e-4);
}

TEST(TrackLength, HeightCounts) {
    TrackRecord t = TwoNodes(false);
    for (auto* v : {&t.Nodes[1].Pos, &t.Nodes[1].CtrlIn, &t.Nodes[0].CtrlOut}) v->Y = v->X * 0.75f;
    EXPECT_NEAR(TrackLength(t), 12.5, 2e-4);  // a 3-4-5 triangle scaled by 2.5
}

TEST(TrackLength, FewerThanTwoNodesMeasureZero) {
    TrackRecord t = TwoNodes(true);
    t.NodeCount = 1;
    EXPECT_EQ(TrackLength(t), 0.0f);
    t.NodeCount = 0;
    EXPECT_EQ(TrackLength(t), 0.0f);
    t.NodeCount = -3;
    EXPECT_EQ(TrackLength(t), 0.0f);
}

TEST(TrackLength, CountBeyondTheNodesHeldMeasuresOnlyThoseHeld) {
    TrackRecord t = TwoNodes(false);
    t.NodeCount = 50;
    EXPECT_NEAR(TrackLength(t), 10.0, 1e-4);
}

}  // namespace
}  // namespace railkit::tools
