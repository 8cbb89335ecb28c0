// The curve sampling compared bit for bit with a plain transcription of its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/track_curve.h"
#include "tests/geometry/random_tracks.h"
#include "tests/support/track_builder.h"

namespace railkit::geometry {
namespace {

// One sample after another: t a float advanced by 0.01 while t <= 1, the horizontal distance in
// double added to a float running distance that starts at 0.5 and is not reset between segments.
TrackCurve ReferenceSampleTrackCurve(const track::TrackRecord& track) {
    const std::int64_t n =
        std::min<std::int64_t>(track.NodeCount, static_cast<std::int64_t>(track.Nodes.size()));
    TrackCurve curve;
    if (n < 1) return curve;
    const std::int64_t lastSegment = track.CompleteCircuit ? n - 1 : n - 2;
    std::vector<Vector3> points;
    std::vector<std::int32_t> segments;
    float distance = 0.5f;
    Vector3 previous{0, 0, 0};
    for (std::int64_t i = 0; i <= lastSegment; ++i) {
        const std::int64_t j = i + 1 < n ? i + 1 : 0;
        const track::TrackNode& a = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& b = track.Nodes[static_cast<std::size_t>(j)];
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const Vector3 c = testing::ReferenceBezierPoint(a.Pos, a.CtrlOut, b.CtrlIn, b.Pos, t);
            const double dx = static_cast<double>(c.X) - previous.X;
            const double dz = static_cast<double>(c.Z) - previous.Z;
            distance = static_cast<float>(distance + std::sqrt(dz * dz + dx * dx));
            if (distance >= 0.5f) {
                points.push_back(c);
                segments.push_back(static_cast<std::int32_t>(i));
                distance = 0.0f;
            }
            previous = c;
        }
    }
    // Nothing kept (no segment, or a first sample that is not a number): the empty-track curve.
    if (points.empty()) return curve;
    if (track.CompleteCircuit) points.push_back(points.front());
    curve.CurvePoints = points;
    curve.CurvePointSegment = segments;
    curve.CurvePointLast = static_cast<std::int32_t>(points.size()) - 1;
    return curve;
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Same points (every coordinate's bit pattern), same segments, same last index.
void ExpectSameCurve(const TrackCurve& actual, const TrackCurve& expected) {
    ASSERT_EQ(actual.CurvePointLast, expected.CurvePointLast);
    ASSERT_EQ(actual.CurvePoints.size(), expected.CurvePoints.size());
    ASSERT_EQ(actual.CurvePointSegment, expected.CurvePointSegment);
    for (std::size_t k = 0; k < expected.CurvePoints.size(); ++k) {
        const Vector3& a = actual.CurvePoints[k];
        const Vector3& e = expected.CurvePoints[k];
        ASSERT_EQ(Bits(a.X), Bits(e.X)) << "point " << k;
        ASSERT_EQ(Bits(a.Y), Bits(e.Y)) << "point " << k;
        ASSERT_EQ(Bits(a.Z), Bits(e.Z)) << "point " << k;
    }
}

TEST(SampleTrackCurveReference, RandomTracksMatchBitForBit) {
    std::size_t points = 0, circuits = 0;
    for (std::uint32_t i = 0; i < testing::kRandomTrackCount; ++i) {
        const track::TrackRecord t = testing::MakeRandomTrack(i);
        SCOPED_TRACE(::testing::Message() << "random track " << i << ", " << t.NodeCount
                                          << " nodes, circuit " << t.CompleteCircuit);
        const TrackCurve expected = ReferenceSampleTrackCurve(t);
        ExpectSameCurve(SampleTrackCurve(t), expected);
        if (HasFatalFailure()) return;
        points += expected.CurvePoints.size();
        circuits += t.CompleteCircuit ? 1 : 0;
    }
    // The set is not degenerate: many points, both kinds of track.
    EXPECT_GT(points, 20000u);
    EXPECT_GT(circuits, testing::kRandomTrackCount / 4);
    EXPECT_LT(circuits, testing::kRandomTrackCount * 3 / 4);
}

TEST(SampleTrackCurveReference, LargeTrackMatchesBitForBit) {
    const track::TrackRecord t = testing::MakeLargeTrack({5000, 0, 0, 0});
    ExpectSameCurve(SampleTrackCurve(t), ReferenceSampleTrackCurve(t));
}

// Long vertical and zero-length stretches: the running distance carries over many segments.
TEST(SampleTrackCurveReference, VerticalAndRepeatedNodesCarryTheDistance) {
    track::TrackRecord t;
    for (int i = 0; i < 40; ++i) {
        track::TrackNode n;
        const float x = i < 10 ? 0.1f * i : i < 20 ? 1.0f : 1.0f + 0.013f * (i - 20);
        const float y = i < 10 ? 0.0f : i < 20 ? 3.0f * (i - 10) : 30.0f;
        n.Pos = {x, y, 0.25f * x};
        n.CtrlIn = {x - 0.01f, y - 0.5f, 0.25f * x};
        n.CtrlOut = {x + 0.01f, y + 0.5f, 0.25f * x};
        t.Nodes.push_back(n);
        if (i % 7 == 0) t.Nodes.push_back(n);
    }
    t.NodeCount = static_cast<std::int32_t>(t.Nodes.size());
    for (bool circuit : {false, true}) {
        t.CompleteCircuit = circuit;
        ExpectSameCurve(SampleTrackCurve(t), ReferenceSampleTrackCurve(t));
    }
}

// A first sample that is not a number keeps nothing; the result is the empty-track curve, also
// for a circuit (which has no first point to copy).
TEST(SampleTrackCurveReference, UndefinedFirstSampleGivesTheEmptyCurve) {
    track::TrackRecord t;
    t.Nodes.resize(3);
    t.Nodes[1].Pos = {5, 0, 0};
    t.Nodes[2].Pos = {5, 0, 5};
    t.Nodes[0].Pos.X = NAN;
    t.NodeCount = 3;
    for (bool circuit : {false, true}) {
        t.CompleteCircuit = circuit;
        const TrackCurve c = SampleTrackCurve(t);
        ASSERT_EQ(c.CurvePoints.size(), 1u);
        EXPECT_EQ(c.CurvePoints[0], (Vector3{0, 0, 0}));
        EXPECT_EQ(c.CurvePointSegment, std::vector<std::int32_t>{0});
        EXPECT_EQ(c.CurvePointLast, 0);
    }
}

}  // namespace
}  // namespace railkit::geometry
