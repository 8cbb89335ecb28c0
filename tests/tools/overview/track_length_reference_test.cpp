// The track length compared bit for bit with a plain transcription of its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/track_curve.h"
#include "tests/geometry/random_tracks.h"
#include "tests/support/track_builder.h"
#include "tools/overview/track_length.h"

namespace railkit::tools {
namespace {

// Every curve at t = 0, 0.01, ... (t a float, while t <= 1); the distance from the previous
// point (starting at node 0) in double, added to a float length.
float ReferenceTrackLength(const track::TrackRecord& track) {
    const std::int64_t n =
        std::min<std::int64_t>(track.NodeCount, static_cast<std::int64_t>(track.Nodes.size()));
    if (n < 2) return 0.0f;
    const std::int64_t curves = track.CompleteCircuit ? n : n - 1;
    float length = 0.0f;
    Vector3 previous = track.Nodes[0].Pos;
    for (std::int64_t i = 0; i < curves; ++i) {
        const track::TrackNode& a = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& b = track.Nodes[static_cast<std::size_t>((i + 1) % n)];
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const Vector3 c =
                railkit::testing::ReferenceBezierPoint(a.Pos, a.CtrlOut, b.CtrlIn, b.Pos, t);
            const double dx = static_cast<double>(c.X) - previous.X;
            const double dy = static_cast<double>(c.Y) - previous.Y;
            const double dz = static_cast<double>(c.Z) - previous.Z;
            length = static_cast<float>(length + std::sqrt(dx * dx + dy * dy + dz * dz));
            previous = c;
        }
    }
    return length;
}

std::uint32_t LengthBits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(TrackLengthReference, RandomTracksMatchBitForBit) {
    int measured = 0;
    for (std::uint32_t i = 0; i < railkit::testing::kRandomTrackCount; ++i) {
        const track::TrackRecord t = railkit::testing::MakeRandomTrack(i);
        const float expected = ReferenceTrackLength(t);
        ASSERT_EQ(LengthBits(TrackLength(t)), LengthBits(expected))
            << "random track " << i << ", " << t.NodeCount << " nodes, circuit "
            << t.CompleteCircuit << ", length " << expected;
        measured += expected > 0.0f ? 1 : 0;
    }
    EXPECT_GT(measured, static_cast<int>(railkit::testing::kRandomTrackCount) * 3 / 4);
}

// Long tracks run the length through many powers of two, and far from the origin.
TEST(TrackLengthReference, LargeTracksMatchBitForBit) {
    for (std::int32_t nodes : {5000, 777, 20000}) {
        const track::TrackRecord t = railkit::testing::MakeLargeTrack({nodes, 0, 0, 0});
        EXPECT_EQ(LengthBits(TrackLength(t)), LengthBits(ReferenceTrackLength(t)))
            << nodes << " nodes";
    }
}

// Steps of zero (repeated nodes) and steps far larger than the length so far.
TEST(TrackLengthReference, ZeroAndHugeStepsMatch) {
    track::TrackRecord t;
    const float xs[] = {0, 0, 1e-3f, 1e-3f, 5e4f, 5e4f + 0.001f, -3e5f, -3e5f};
    for (float x : xs) {
        track::TrackNode n;
        n.Pos = n.CtrlIn = n.CtrlOut = {x, 0.5f * x, 0};
        t.Nodes.push_back(n);
    }
    t.NodeCount = static_cast<std::int32_t>(t.Nodes.size());
    for (bool circuit : {false, true}) {
        t.CompleteCircuit = circuit;
        EXPECT_EQ(LengthBits(TrackLength(t)), LengthBits(ReferenceTrackLength(t))) << circuit;
    }
}

// The sampling measures the length in the same walk: the same bits as the reference, also for a
// circuit of one node (points, but no length), a first sample that is not a number and tracks
// whose node count disagrees with the node vector.
TEST(TrackLengthReference, SamplingMeasuresTheSameLength) {
    std::vector<track::TrackRecord> tracks;
    for (std::uint32_t i = 0; i < railkit::testing::kRandomTrackCount; ++i) {
        tracks.push_back(railkit::testing::MakeRandomTrack(i));
    }
    tracks.push_back(railkit::testing::MakeLargeTrack({777, 0, 0, 0}));
    track::TrackRecord one;
    one.Nodes.resize(1);
    one.Nodes[0].Pos = {3, 4, 5};
    one.Nodes[0].CtrlOut = {9, 4, 5};
    one.Nodes[0].CtrlIn = {3, 4, -1};
    one.NodeCount = 1;
    one.CompleteCircuit = true;
    tracks.push_back(one);
    track::TrackRecord undefined = railkit::testing::MakeLargeTrack({20, 0, 0, 0});
    undefined.Nodes[0].CtrlOut.Z = NAN;
    tracks.push_back(undefined);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const float expected = ReferenceTrackLength(tracks[i]);
        EXPECT_EQ(LengthBits(geometry::SampleTrackCurve(tracks[i]).Length), LengthBits(expected))
            << "track " << i << ", " << tracks[i].NodeCount << " nodes, length " << expected;
    }
    EXPECT_GT(geometry::SampleTrackCurve(one).CurvePointLast, 0);
    EXPECT_EQ(geometry::SampleTrackCurve(one).Length, 0.0f);
    EXPECT_TRUE(std::isnan(geometry::SampleTrackCurve(undefined).Length));
}

}  // namespace
}  // namespace railkit::tools
