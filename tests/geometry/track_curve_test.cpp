#include "geometry/track_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/track_builder.h"

namespace railkit::geometry {
namespace {

using track::TrackNode;
using track::TrackRecord;

// A node at pos whose control points lie on the straight lines to its neighbours.
TrackNode CurveNode(Vector3 pos, Vector3 in, Vector3 out) {
    TrackNode n;
    n.Pos = pos;
    n.CtrlIn = in;
    n.CtrlOut = out;
    return n;
}

// An open straight track from (0, 0, 0) to end, control points at its thirds.
TrackRecord StraightTo(Vector3 end) {
    TrackRecord t;
    const Vector3 third{end.X / 3, end.Y / 3, end.Z / 3};
    const Vector3 twoThirds{2 * end.X / 3, 2 * end.Y / 3, 2 * end.Z / 3};
    t.Nodes = {CurveNode({0, 0, 0}, {0, 0, 0}, third), CurveNode(end, twoThirds, end)};
    t.NodeCount = 2;
    return t;
}

double Horizontal(const Vector3& a, const Vector3& b) {
    return std::hypot(static_cast<double>(b.X) - a.X, static_cast<double>(b.Z) - a.Z);
}

void ExpectEmptyCurve(const TrackCurve& c) {
    ASSERT_EQ(c.CurvePoints.size(), 1u);
    EXPECT_EQ(c.CurvePoints[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(c.CurvePointSegment, std::vector<std::int32_t>{0});
    EXPECT_EQ(c.CurvePointLast, 0);
}

TEST(SampleTrackCurve, NoNodesGiveTheOriginAlone) {
    TrackRecord t;
    ExpectEmptyCurve(SampleTrackCurve(t));
    t.CompleteCircuit = true;
    ExpectEmptyCurve(SampleTrackCurve(t));
    ExpectEmptyCurve(TrackCurve{});
}

TEST(SampleTrackCurve, OpenTrackOfOneNodeHasNoSegment) {
    TrackRecord t;
    t.Nodes = {CurveNode({5, 6, 7}, {4, 6, 7}, {6, 6, 7})};
    t.NodeCount = 1;
    ExpectEmptyCurve(SampleTrackCurve(t));
}

TEST(SampleTrackCurve, ClosedTrackOfOneNodeLoopsBackToItself) {
    TrackRecord t;
    t.Nodes = {CurveNode({5, 6, 7}, {5, 6, 17}, {15, 6, 7})};
    t.NodeCount = 1;
    t.CompleteCircuit = true;
    const TrackCurve c = SampleTrackCurve(t);
    ASSERT_GT(c.CurvePoints.size(), 2u);
    EXPECT_EQ(c.CurvePoints.front(), (Vector3{5, 6, 7}));
    EXPECT_EQ(c.CurvePoints.back(), c.CurvePoints.front());
    EXPECT_EQ(c.CurvePointSegment.size(), c.CurvePoints.size() - 1);
}

TEST(SampleTrackCurve, StraightTrackIsSampledAboutHalfAMetreApart) {
    const TrackCurve c = SampleTrackCurve(StraightTo({10, 0, 0}));
    ASSERT_EQ(c.CurvePointLast, static_cast<std::int32_t>(c.CurvePoints.size()) - 1);
    ASSERT_EQ(c.CurvePointSegment.size(), c.CurvePoints.size());
    EXPECT_EQ(c.CurvePoints.front(), (Vector3{0, 0, 0}));
    for (std::size_t i = 1; i < c.CurvePoints.size(); ++i) {
        const double gap = Horizontal(c.CurvePoints[i - 1], c.CurvePoints[i]);
        // Never closer than 0.5 m, at most one 0.1 m step of t beyond it.
        EXPECT_GE(gap, 0.5 - 1e-5) << i;
        EXPECT_LE(gap, 0.6 + 1e-5) << i;
        EXPECT_EQ(c.CurvePointSegment[i], 0);
    }
    // The end node itself is never evaluated: the last point falls short of it by less than the
    // spacing.
    const Vector3 last = c.CurvePoints.back();
    EXPECT_LT(last.X, 10.0f);
    EXPECT_GT(last.X, 9.4f);
    EXPECT_GE(c.CurvePoints.size(), 17u);
    EXPECT_LE(c.CurvePoints.size(), 21u);
}

TEST(SampleTrackCurve, OnlyHorizontalDistanceCounts) {
    const TrackCurve flat = SampleTrackCurve(StraightTo({10, 0, 0}));
    const TrackCurve climb = SampleTrackCurve(StraightTo({10, 10, 0}));
    EXPECT_EQ(climb.CurvePoints.size(), flat.CurvePoints.size());
    for (std::size_t i = 0; i < flat.CurvePoints.size(); ++i) {
        EXPECT_FLOAT_EQ(climb.CurvePoints[i].X, flat.CurvePoints[i].X) << i;
    }
    // A purely vertical stretch adds no distance: only the always-kept first sample remains.
    const TrackCurve vertical = SampleTrackCurve(StraightTo({0, 30, 0}));
    ASSERT_EQ(vertical.CurvePoints.size(), 1u);
    EXPECT_EQ(vertical.CurvePointLast, 0);
}

TEST(SampleTrackCurve, DistanceRunsOnAcrossSegments) {
    // Three nodes 0.3 m apart on a line: no segment alone is 0.5 m long, but the running distance
    // carries over, so the second segment still yields a point.
    TrackRecord t;
    t.Nodes = {CurveNode({0, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}),
               CurveNode({0.3f, 0, 0}, {0.2f, 0, 0}, {0.4f, 0, 0}),
               CurveNode({0.6f, 0, 0}, {0.5f, 0, 0}, {0.6f, 0, 0})};
    t.NodeCount = 3;
    const TrackCurve c = SampleTrackCurve(t);
    ASSERT_EQ(c.CurvePoints.size(), 2u);
    EXPECT_EQ(c.CurvePointSegment, (std::vector<std::int32_t>{0, 1}));
    EXPECT_NEAR(c.CurvePoints[1].X, 0.5, 0.0031);
}

TEST(SampleTrackCurve, CircuitEndsWithACopyOfTheFirstPoint) {
    const TrackRecord t = testing::MakeSampleTrack();
    const TrackCurve c = SampleTrackCurve(t);
    ASSERT_GT(c.CurvePoints.size(), 100u);
    EXPECT_EQ(c.CurvePointLast, static_cast<std::int32_t>(c.CurvePoints.size()) - 1);
    EXPECT_EQ(c.CurvePoints[static_cast<std::size_t>(c.CurvePointLast)], c.CurvePoints[0]);
    EXPECT_EQ(c.CurvePoints[0], t.Nodes[0].Pos);
    ASSERT_EQ(c.CurvePointSegment.size(), c.CurvePoints.size() - 1);
    // Segments run in order and include the closing one, from the last node back to node 0.
    for (std::size_t i = 1; i < c.CurvePointSegment.size(); ++i) {
        EXPECT_LE(c.CurvePointSegment[i - 1], c.CurvePointSegment[i]);
    }
    EXPECT_EQ(c.CurvePointSegment.back(), t.NodeCount - 1);
}

TEST(SampleTrackCurve, OpenTrackStopsBeforeTheLastNode) {
    TrackRecord t = testing::MakeSampleTrack();
    t.CompleteCircuit = false;
    const TrackCurve c = SampleTrackCurve(t);
    EXPECT_EQ(c.CurvePointSegment.size(), c.CurvePoints.size());
    EXPECT_EQ(c.CurvePointSegment.back(), t.NodeCount - 2);
    EXPECT_LT(Horizontal(c.CurvePoints.back(), t.Nodes.back().Pos), 0.6);
}

TEST(SampleTrackCurve, CountLargerThanTheNodesHeldReadsOnlyThoseHeld) {
    TrackRecord t = StraightTo({10, 0, 0});
    t.NodeCount = 1000;
    const TrackCurve c = SampleTrackCurve(t);
    EXPECT_EQ(c.CurvePoints.size(), SampleTrackCurve(StraightTo({10, 0, 0})).CurvePoints.size());
}

}  // namespace
}  // namespace railkit::geometry
